#pragma once

#include <QByteArray>

#include <string>

// What a diagnostic line may tell of a body from the network: its length and a short
// beginning on one line, with our own secrets taken out. An error page (a proxy's, a
// firewall's) can repeat the request's headers, the API key among them.
std::string diagnosticExcerpt(const QByteArray &body);
