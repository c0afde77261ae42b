/*
 * Builds nested failure messages: wrap prefixes the caught failure's full text.
 */
#include "platform/exception.h"

Exception::Exception(std::string message)
    : message_(std::move(message)), text_("Exception: " + message_) {}

Exception Exception::wrap(std::string_view prefix, const std::exception &caught) {
    return Exception(std::string(prefix) + errorText(caught));
}
