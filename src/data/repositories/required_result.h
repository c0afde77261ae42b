#pragma once

#include "platform/exception.h"

#include <optional>

// A data-access read that came back absent has failed; its cause went to the diagnostic output.
template <class T>
T requiredResult(std::optional<T> result) {
    if (!result) throw Exception("the local database could not be read");
    return std::move(*result);
}
