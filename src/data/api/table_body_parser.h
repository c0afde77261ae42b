#pragma once

#include "platform/json.h"

#include <QByteArray>

#include <cstddef>
#include <functional>

// The two parsers of a table's body (a JSON list of records), which hand each record
// to `take` as a JSON object, in order.
namespace table_body_parser {

// The quick parser (simdjson) reads a well-formed list of objects several times faster
// than the full one and in one piece, so it calls `take` only once it has read the
// whole body. It declines, having called nothing, any body it cannot vouch for
// (malformed, not a list of objects, deeply nested, a byte-order mark, numbers beyond
// 64 bits): the full parser then reads it and names what is wrong. Once the body is
// read it is let go (`text` becomes empty), before the records are converted; `expect`
// is told the number of records first. The object handed to `take` is reused for the
// next record: it is the record's only during the call.
bool forEachObjectQuickly(QByteArray &text, const std::function<void(std::size_t)> &expect,
                          const std::function<void(Json &)> &take);

// The full parser (nlohmann) reads any body and hands each record over as soon as it
// is complete, dropping it from the tree. Failures come in this order: a body that does
// not parse, an element that is not an object, then the first failure of `take` (which
// is not called again after it).
void forEachObjectFully(const QByteArray &text, const std::function<void(Json &)> &take);

}  // namespace table_body_parser
