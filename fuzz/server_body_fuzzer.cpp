// A server body on its way into the local database: decoded by its charset, parsed,
// converted into each table's records and turned back into the rows that get stored.
// The body is also read by both table parsers on their own: whatever the quick parser
// accepts, the full parser must read without failure into the same objects.
//
// Input: one byte choosing the table, the Content-Type up to the first newline,
// then the body.

#include "data/api/api_client.h"
#include "data/api/table_body_parser.h"
#include "data/models/class_list_model.h"
#include "data/models/class_list_student_model.h"
#include "data/models/exam_item_model.h"
#include "data/models/exam_model.h"
#include "data/models/school_period_model.h"
#include "data/models/school_year_model.h"
#include "data/models/student_credential_model.h"
#include "data/models/student_model.h"
#include "data/models/user_model.h"
#include "platform/exception.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each object is converted as the fetch converts it, and the record must read back
// from its stored row unchanged: the database holds exactly what the server sent.
template <class Model>
void convertAndStore(const Json &object) {
    const Model record = Model::fromJson(object);
    const Json row = record.toJson();
    if (!(Model::fromJson(row) == record)) {
        std::fprintf(stderr, "a record changed on its way through its row: %s\n", row.dump().c_str());
        std::abort();
    }
}

using Conversion = void (*)(const Json &);

void compareParsers(const QByteArray &body) {
    std::vector<std::string> quick;
    if (!table_body_parser::forEachObjectQuickly(body, {}, [&quick](Json &object) { quick.push_back(object.dump()); }))
        return;
    std::vector<std::string> full;
    try {
        table_body_parser::forEachObjectFully(body, [&full](Json &object) { full.push_back(object.dump()); });
    } catch (const std::exception &e) {
        std::fprintf(stderr, "the quick parser accepted a body the full one refuses: %s\n", e.what());
        std::abort();
    }
    if (quick != full) {
        std::fprintf(stderr, "the two parsers read the same body differently\n");
        std::abort();
    }
}

constexpr Conversion conversions[] = {
    convertAndStore<UserModel>,          convertAndStore<StudentModel>,
    convertAndStore<ClassListModel>,     convertAndStore<ClassListStudentModel>,
    convertAndStore<ExamModel>,          convertAndStore<ExamItemModel>,
    convertAndStore<SchoolYearModel>,    convertAndStore<SchoolPeriodModel>,
    convertAndStore<StudentCredentialModel>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) return 0;
    const Conversion convert = conversions[data[0] % std::size(conversions)];
    const char *rest = reinterpret_cast<const char *>(data + 1);
    const std::size_t restSize = size - 1;
    const void *newline = std::memchr(rest, '\n', restSize);
    const std::size_t typeSize = newline ? static_cast<const char *>(newline) - rest : restSize;
    const QByteArray contentType(rest, static_cast<qsizetype>(typeSize));
    const QByteArray body = newline ? QByteArray(rest + typeSize + 1, static_cast<qsizetype>(restSize - typeSize - 1))
                                    : QByteArray();
    compareParsers(body);
    // A bad body fails the synchronisation with one of the app's own failures; any
    // other exception escapes and ends the run as a finding.
    try {
        api_client::forEachObject(body, contentType, [convert](const Json &object) { convert(object); });
    } catch (const FormatError &) {
    } catch (const TypeError &) {
    } catch (const Exception &) {
    }
    return 0;
}
