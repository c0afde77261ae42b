#pragma once

#include "platform/http_client.h"
#include "platform/json.h"

#include <QCoroTask>

#include <string>
#include <vector>

// What every request to the school's server shares: the address, the key and the time limit.
namespace api_client {

struct Endpoint {
    const char *suffix;          // appended to the base address; starts with "//apis/"
    const char *failureMessage;  // raised for any status but 200
};

// The request URL: the base address followed directly by the suffix, doubled slash kept.
QString urlOf(const Endpoint &endpoint);
HttpClient::Headers keyHeader();
HttpClient newClient();

// Fetches a whole table: status 200 only, the body decoded by its charset, parsed
// as a JSON array of objects. Decoding and parsing run off the calling thread.
QCoro::Task<std::vector<Json>> fetchObjects(Endpoint endpoint);

// Decodes and parses a body into the table's objects (exposed for the fuzz target).
std::vector<Json> parseObjects(const QByteArray &body, const QByteArray &contentType);

// Fetches a table and converts each object, in order; the first failure ends the fetch.
template <class Model>
QCoro::Task<std::vector<Model>> fetchRecords(Endpoint endpoint) {
    const std::vector<Json> objects = co_await fetchObjects(endpoint);
    std::vector<Model> records;
    records.reserve(objects.size());
    for (const Json &object : objects) records.push_back(Model::fromJson(object));
    co_return records;
}

}  // namespace api_client
