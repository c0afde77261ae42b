#pragma once

#include "data/api/api_client.h"
#include "data/api/table_body_parser.h"
#include "data/database/batch_insert.h"
#include "data/repositories/row_pipe.h"
#include "platform/background.h"
#include "platform/exception.h"
#include "platform/text_decoding.h"

#include <QCoroTask>

#include <memory>
#include <string>
#include <vector>

// One synchronisation step: fetch a table from the server, then store it. Any failure
// comes back as `prefix` followed by the failure's text form.
template <class Model, class Fetch, class Store>
QCoro::Task<> fetchAndStore(std::string prefix, Fetch fetch, Store store) {
    try {
        std::vector<Model> records = co_await fetch();
        // The store reads the list in place, which lives here until the store is done.
        co_await store(records);
        releaseInBackground(std::move(records));
    } catch (const std::exception &e) {
        throw Exception::wrap(prefix, e);
    }
}

// The same step for a table stored as it is read: the records are converted, and made
// into rows, by the quick parser's thread on the shared pool, and go to the database's
// worker a batch at a time, inside the one transaction of the table's write; so the
// table is never held whole, and reading and writing run at once. When the quick
// parser cannot vouch for the body, or a record does not convert, that write is rolled
// back and the step reads the body again as a whole list with the full parser, which
// names what is wrong in its order (or, for a body only it reads, stores it). `store`
// takes a RecordSource<Model>.
template <class Model, class Store>
QCoro::Task<> fetchAndStoreAsRead(std::string prefix, api_client::Endpoint endpoint, Store store) {
    try {
        HttpResponse response = co_await api_client::fetchBody(endpoint);
        const auto text = std::make_shared<const QByteArray>(co_await runInBackground(
            [&response] { return decodeBody(std::move(response.body), response.contentType); }));

        struct WriteStopped {};
        auto pipe = std::make_shared<RowPipe>();
        auto reading = runInBackground([text, pipe] {
            try {
                const bool read = table_body_parser::forEachObjectQuickly(*text, {}, [&pipe](Json &object) {
                    if (!pipe->push(Model::fromJson(object).toJson())) throw WriteStopped{};
                });
                if (read) pipe->finish();
                else pipe->fail(std::make_exception_ptr(std::runtime_error("the quick parser declined the body")));
            } catch (const WriteStopped &) {
                // The write failed on its own; it reports why.
            } catch (...) {
                pipe->fail(std::current_exception());
            }
        });
        std::exception_ptr writeFailure;
        try {
            co_await store(RecordSource<Model>::madeRows([pipe] { return pipe->next(); }));
        } catch (...) {
            writeFailure = std::current_exception();
            pipe->abandon();
        }
        co_await std::move(reading);
        if (!writeFailure) co_return;
        if (!pipe->readerFailed()) std::rethrow_exception(writeFailure);

        std::vector<Model> records = co_await runInBackground([text] {
            std::vector<Model> all;
            table_body_parser::forEachObjectFully(*text,
                                                  [&all](Json &object) { all.push_back(Model::fromJson(object)); });
            return all;
        });
        co_await store(records);
        releaseInBackground(std::move(records));
    } catch (const std::exception &e) {
        throw Exception::wrap(prefix, e);
    }
}
