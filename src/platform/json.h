#pragma once

#include <nlohmann/json.hpp>

// Ordered, so that a model's toJson keeps its key order on the wire and in SQL.
// Database rows come back as objects of this type too, so one fromJson reads both.
using Json = nlohmann::ordered_json;
