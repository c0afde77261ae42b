/*
 * Parses and formats date-time text and supplies a current time that tests can set.
 */
#include "platform/date_time.h"

std::optional<QDateTime> parseDateTime(const std::string &text) {
    QString iso = QString::fromStdString(text).trimmed();
    // A space at index 10, where date and time meet, becomes 'T' so Qt's ISO parsers accept it.
    if (iso.size() > 10 && iso[10] == ' ') iso[10] = 'T';
    QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    // The form with milliseconds is tried first, then plain ISO.
    if (!parsed.isValid()) parsed = QDateTime::fromString(iso, Qt::ISODate);
    if (!parsed.isValid()) return std::nullopt;
    return parsed;
}

std::string formatLocalDateTime(const QDateTime &moment) {
    return moment.toLocalTime().toString("yyyy-MM-dd HH:mm:ss").toStdString();
}

long long wholeMinutesBetween(const QDateTime &from, const QDateTime &to) {
    // For example 119999 ms gives 1 and -90000 ms gives -1.
    return from.msecsTo(to) / 60000;  // integer division drops the fraction toward zero
}

namespace {
std::function<QDateTime()> &clockSource() {
    static std::function<QDateTime()> source;
    return source;
}
}  // namespace

QDateTime Clock::now() { return clockSource() ? clockSource()() : QDateTime::currentDateTime(); }

void Clock::set(std::function<QDateTime()> source) { clockSource() = std::move(source); }
