/*
 * Turns typed text into a 64-bit permit number, digit by digit, refusing non-digits and overflow.
 */
#include "screens/exam_list/components/permit_number.h"

#include <limits>

PermitNumber PermitNumber::read(const QString &typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return {};
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    std::int64_t number = 0;
    for (const char32_t c : text.toUcs4()) {
        const int digit = QChar::isDigit(c) ? QChar::digitValue(c) : -1;
        // Checked before multiplying, so number * 10 + digit never passes the int64 maximum.
        if (digit < 0 || number > (largest - digit) / 10) return {false, std::nullopt};
        number = number * 10 + digit;
    }
    return {true, number};
}
