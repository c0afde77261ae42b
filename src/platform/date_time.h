#pragma once

#include <QDateTime>

#include <functional>
#include <optional>
#include <string>

// Date-time texts as the server sends them: ISO 8601 with 'T' or a space between date
// and time; a text without a zone is local time.
std::optional<QDateTime> parseDateTime(const std::string &text);

// The local-time text this application writes, which parseDateTime reads back to
// the same local date and time.
std::string formatLocalDateTime(const QDateTime &moment);

// Whole minutes from `from` to `to`, the fraction dropped toward zero.
long long wholeMinutesBetween(const QDateTime &from, const QDateTime &to);

// "Now", which tests can set.
struct Clock {
    static QDateTime now();
    static void set(std::function<QDateTime()> source);  // an empty function restores the real clock
};
