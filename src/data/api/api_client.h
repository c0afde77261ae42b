#pragma once

#include "platform/background.h"
#include "platform/http_client.h"
#include "platform/json.h"
#include "platform/memory_pages.h"

#include <QCoroTask>

#include <cstddef>
#include <functional>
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

// Fetches a whole table's body: status 200 only, else the endpoint's failure message.
QCoro::Task<HttpResponse> fetchBody(Endpoint endpoint);

// Decodes and parses a body, handing each of the table's objects to `take`. Each reading
// of the body begins with `start(n)`: what `take` was given before is to be forgotten, and
// n records follow when the parser knows it (0 otherwise). Failures come in this order: a
// body that does not parse, an element that is not an object, then the first failure of
// `take` (which is not called again after it).
void forEachObject(QByteArray body, const QByteArray &contentType, const std::function<void(Json &)> &take,
                   const std::function<void(std::size_t)> &start = {});

// Fetches a table and converts each object, in order; the first failure ends the fetch.
// Decoding, parsing and converting run off the calling thread: a large school's tables
// take a while, and the window must not wait for them.
template <class Model>
QCoro::Task<std::vector<Model>> fetchRecords(Endpoint endpoint) {
    HttpResponse response = co_await fetchBody(endpoint);
    co_return co_await runInBackground(
        [body = std::move(response.body), contentType = std::move(response.contentType)]() mutable {
            std::vector<Model> records;
            forEachObject(
                std::move(body), contentType,
                [&records](const Json &object) { records.push_back(Model::fromJson(object)); },
                [&records](std::size_t count) {
                    records.clear();
                    records.reserve(count);
                    preferHugePages(records.data(), count * sizeof(Model));
                });
            return records;
        });
}

}  // namespace api_client
