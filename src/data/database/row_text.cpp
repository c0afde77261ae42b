/*
 * Reads one required text column from a JSON row. A missing, non-string or empty value is rejected
 * with an Exception that names only the column.
 */
#include "data/database/row_text.h"

#include "platform/exception.h"

std::string nonEmptyText(const Json &row, std::string_view column) {
    const auto found = row.find(column);
    if (found == row.end() || !found->is_string()) throw Exception("the " + std::string(column) + " value is not text");
    std::string text = found->get<std::string>();
    if (text.empty()) throw Exception("the " + std::string(column) + " value is empty");
    return text;
}
