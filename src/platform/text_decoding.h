#pragma once

#include <QByteArray>

// Turns a response body into UTF-8 text by the charset of its Content-Type: UTF-8 is
// checked strictly (malformed bytes throw FormatError); no charset, or one we do not
// know, is read as Latin-1. A body that is UTF-8 already comes back as it is, uncopied.
QByteArray decodeBody(QByteArray body, const QByteArray &contentType);
