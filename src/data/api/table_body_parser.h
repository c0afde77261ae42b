#pragma once

#include "platform/json.h"

#include <QByteArray>

#include <cstddef>
#include <functional>

// The two parsers of a table's body (a JSON list of records), which hand each record
// to `take` as a JSON object, in order.
namespace table_body_parser {

// The quick parser (simdjson) reads a well-formed list of objects several times faster
// than the full one. A walk over the text first finds the records; then it reads them a
// slice of about a megabyte at a time, handing each record to `take` as it goes, so that
// it never holds more than one slice's tree besides the text. `start` is told the number
// of records once the first slice has read. It declines (returns false) a body it cannot
// vouch for (malformed, not a list of objects, deeply nested, a byte-order mark, numbers
// beyond 64 bits): without calling anything when the fault is at the top level or in the
// first slice, else after handing out the records before the faulty slice, which the
// caller then discards; the full parser then reads the body and names what is wrong.
// The object handed to `take` is reused for the next record: it is the record's only
// during the call.
bool forEachObjectQuickly(const QByteArray &text, const std::function<void(std::size_t)> &start,
                          const std::function<void(Json &)> &take);

// The full parser (nlohmann) reads any body and hands each record over as soon as it
// is complete, dropping it from the tree. Failures come in this order: a body that does
// not parse, an element that is not an object, then the first failure of `take` (which
// is not called again after it).
void forEachObjectFully(const QByteArray &text, const std::function<void(Json &)> &take);

}  // namespace table_body_parser
