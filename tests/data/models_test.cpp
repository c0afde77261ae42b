/*
 * Tests the JSON conversion layer of the data models: json_fields::parseInteger and the field
 * readers, then every model's fromJson/toJson pair. kModels lists each model's keys in stored
 * order and the conversion rule each key follows. Parameterised tests build records from that
 * table and check round trips, numeric text, sparse input and non-object input. kValues gives the
 * expected outcome of each kind of input value under each rule. The last tests cover fields that
 * live only in memory, answer records shared between copies, and model equality.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/models/class_list_model.h"
#include "data/models/class_list_student_model.h"
#include "data/models/exam_item_model.h"
#include "data/models/exam_model.h"
#include "data/models/json_fields.h"
#include "data/models/responses_log.h"
#include "data/models/school_period_model.h"
#include "data/models/school_year_model.h"
#include "data/models/student_credential_model.h"
#include "data/models/student_model.h"
#include "data/models/user_model.h"
#include "platform/exception.h"

namespace {

// ---------------------------------------------------------------------------
// Reading an integer from a value

struct ParseCase {
    const char *label;
    Json value;
    // Holds the integer parseInteger must return; nullopt means the value must be rejected.
    std::optional<std::int64_t> expected;
};

// The int64 bounds are accepted exactly, as text or as a number; one past either bound must yield
// nullopt.
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

// Accepted forms are JSON integers, signed or unsigned, and decimal text with at most one leading
// sign and any leading zeros. Whole floats, whitespace, exponents, hex, non-ASCII digits,
// booleans, null, lists and objects are all rejected.
TEST(JsonFields, ParseIntegerAcceptsOnlyWholeDecimalIntegersWithin64Bits) {
    const std::vector<ParseCase> cases = {
        {"number", Json(12), 12},
        {"decoded positive number (unsigned)", Json::parse("12"), 12},
        {"negative number", Json(-4), -4},
        {"text", Json("12"), 12},
        {"text with plus", Json("+12"), 12},
        {"negative text", Json("-12"), -12},
        {"leading zeros", Json("007"), 7},
        {"largest as text", Json("9223372036854775807"), kMax},
        {"smallest as text", Json("-9223372036854775808"), kMin},
        {"largest as unsigned number", Json(static_cast<std::uint64_t>(kMax)), kMax},
        {"smallest as number", Json(kMin), kMin},
        {"text beyond largest", Json("9223372036854775808"), std::nullopt},
        {"text beyond smallest", Json("-9223372036854775809"), std::nullopt},
        {"unsigned beyond largest", Json(std::numeric_limits<std::uint64_t>::max()), std::nullopt},
        {"fraction", Json(7.5), std::nullopt},
        {"whole float", Json(12.0), std::nullopt},
        {"fraction text", Json("1.0"), std::nullopt},
        {"exponent text", Json("1e3"), std::nullopt},
        {"hex text", Json("0x1A"), std::nullopt},
        {"leading space", Json(" 12"), std::nullopt},
        {"trailing space", Json("12 "), std::nullopt},
        {"trailing letters", Json("12abc"), std::nullopt},
        {"double sign", Json("+-12"), std::nullopt},
        {"minus then plus", Json("-+12"), std::nullopt},
        {"sign only", Json("-"), std::nullopt},
        {"plus only", Json("+"), std::nullopt},
        {"empty text", Json(""), std::nullopt},
        {"non-ASCII digits", Json("\u0661\u0662"), std::nullopt},
        {"word", Json("abc"), std::nullopt},
        {"boolean", Json(true), std::nullopt},
        {"null", Json(nullptr), std::nullopt},
        {"list", Json::array({1}), std::nullopt},
        {"object", Json::object({{"a", 1}}), std::nullopt},
    };
    for (const auto &c : cases) {
        // Labels any failing expectation with its row, so one test can report exactly which case
        // broke.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(json_fields::parseInteger(c.value), c.expected);
    }
}

// Each reader failure must carry a what() text that starts with the exception kind and quotes the
// key. A kind mismatch must also name the kind it found.
TEST(JsonFields, FailuresNameTheKeyAndTheKind) {
    // Returns the thrown message, or a marker text when the reader does not throw, so a missing
    // failure fails the prefix check below.
    const auto messageOf = [](auto read) -> std::string {
        try {
            read();
        } catch (const std::exception &e) {
            return e.what();
        }
        return "(no failure)";
    };
    using namespace json_fields;
    // "id" holds unparsable text, "term" holds a number, "is_active" holds a boolean, and
    // "user_id" is absent.
    const Json row = {{"id", "abc"}, {"term", 5}, {"is_active", true}};

    const std::string unreadable = messageOf([&] { requiredInteger(row, "id"); });
    // rfind(prefix, 0) can only match at position 0, so this checks that the message begins with
    // the prefix.
    EXPECT_EQ(unreadable.rfind("FormatException: ", 0), 0u) << unreadable;
    EXPECT_NE(unreadable.find("'id'"), std::string::npos) << unreadable;

    const std::string missing = messageOf([&] { requiredInteger(row, "user_id"); });
    EXPECT_EQ(missing.rfind("FormatException: ", 0), 0u) << missing;
    EXPECT_NE(missing.find("'user_id'"), std::string::npos) << missing;

    // A boolean under the strict reader is a format failure, not a null result.
    const std::string strict = messageOf([&] { optionalStrictInteger(row, "is_active"); });
    EXPECT_EQ(strict.rfind("FormatException: ", 0), 0u) << strict;
    EXPECT_NE(strict.find("'is_active'"), std::string::npos) << strict;

    // Text requested from a number is a kind mismatch, reported as TypeError rather than
    // FormatException.
    const std::string wrongKind = messageOf([&] { optionalText(row, "term"); });
    EXPECT_EQ(wrongKind.rfind("TypeError: ", 0), 0u) << wrongKind;
    EXPECT_NE(wrongKind.find("'term'"), std::string::npos) << wrongKind;
    EXPECT_NE(wrongKind.find("number"), std::string::npos) << wrongKind;
}

// ---------------------------------------------------------------------------
// Every model, field by field, against the conversion rule its key follows

enum Rule { OptionalInteger, RequiredInteger, OptionalText, IntegerOrZero, StrictInteger, RuleCount };

// One key of a model and the rule its value is converted by.
struct Field {
    const char *key;
    Rule rule;
};

struct ModelCase {
    const char *name;
    std::vector<Field> fields; // in the stored key order
    // Runs fromJson then toJson, so every parameterised test sees a model only through its JSON
    // output.
    Json (*convert)(const Json &);
};

// Names the model in failure output instead of dumping the struct's bytes.
void PrintTo(const ModelCase &model, std::ostream *os) { *os << model.name; }

template <class Model>
Json convert(const Json &json) {
    return Model::fromJson(json).toJson();
}

// Six audit keys that end most models' key lists.
const std::vector<Field> kAudit = {{"created_by", OptionalInteger}, {"created_at", OptionalText},
                                   {"updated_by", OptionalInteger}, {"updated_at", OptionalText},
                                   {"deleted_by", OptionalInteger}, {"deleted_at", OptionalText}};

// head is taken by value and appended to, so nested joins never modify the shared constant lists.
std::vector<Field> join(std::vector<Field> head, const std::vector<Field> &tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// School years and school periods share this exact key list and rules.
const std::vector<Field> kSchoolCalendar = join(
    {{"id", RequiredInteger}, {"code", OptionalText}, {"name", OptionalText}, {"is_active", OptionalInteger}},
    kAudit);

// Order within each list matters, because the round-trip test compares ordered objects key by key.
// ExamModel's id reads as zero when unreadable, and ExamItemModel's response comes after its audit
// keys. ResponsesLogModel has neither an id nor audit keys, and only UserModel reads is_active
// strictly.
const std::vector<ModelCase> kModels = {
    {"ExamModel",
     join({{"id", IntegerOrZero},
           {"classlist_id", OptionalInteger},
           {"school_year_id", OptionalInteger},
           {"term", OptionalText},
           {"start_date_time", OptionalText},
           {"end_date_time", OptionalText},
           {"time_limit", OptionalInteger},
           {"minutes_used", OptionalInteger},
           {"reopen_password", OptionalText},
           {"score", OptionalInteger},
           {"time_limit_extension", OptionalInteger},
           {"extension_password", OptionalText},
           {"exam_password", OptionalText},
           {"exam_status_id", OptionalInteger},
           {"transmission_status_id", OptionalInteger}},
          kAudit),
     convert<ExamModel>},
    {"ExamItemModel",
     join(join({{"id", RequiredInteger},
                {"exam_id", OptionalInteger},
                {"description", OptionalText},
                {"points", OptionalInteger}},
               kAudit),
          {{"response", OptionalText}}),
     convert<ExamItemModel>},
    {"ClassListModel",
     join({{"id", OptionalInteger},
           {"name", OptionalText},
           {"code", OptionalText},
           {"school_year_id", OptionalInteger},
           {"school_period_id", OptionalInteger},
           {"teacher_employee_id", OptionalInteger}},
          kAudit),
     convert<ClassListModel>},
    {"ClassListStudentModel",
     join({{"id", OptionalInteger}, {"class_list_id", OptionalInteger}, {"student_id", OptionalInteger}}, kAudit),
     convert<ClassListStudentModel>},
    {"ResponsesLogModel",
     {{"user_id", OptionalInteger},
      {"classlist_id", OptionalInteger},
      {"exam_id", OptionalInteger},
      {"exam_item_id", OptionalInteger},
      {"permit_number", OptionalInteger},
      {"responses", OptionalText}},
     convert<ResponsesLogModel>},
    {"SchoolYearModel", kSchoolCalendar, convert<SchoolYearModel>},
    {"SchoolPeriodModel", kSchoolCalendar, convert<SchoolPeriodModel>},
    {"StudentCredentialModel",
     join({{"id", RequiredInteger},
           {"student_id", OptionalInteger},
           {"school_year_id", OptionalInteger},
           {"educational_level_id", OptionalInteger},
           {"department_id", OptionalInteger},
           {"course_id", OptionalInteger},
           {"year_level_id", OptionalInteger},
           {"student_section_id", OptionalInteger},
           {"is_active", OptionalInteger}},
          kAudit),
     convert<StudentCredentialModel>},
    {"StudentModel",
     join({{"id", RequiredInteger},
           {"user_id", RequiredInteger},
           {"prefix", OptionalText},
           {"suffix", OptionalText},
           {"first_name", OptionalText},
           {"middle_name", OptionalText},
           {"last_name", OptionalText},
           {"user_code", OptionalText}},
          kAudit),
     convert<StudentModel>},
    {"UserModel",
     join({{"id", RequiredInteger},
           {"user_code", OptionalText},
           {"username", OptionalText},
           {"password", OptionalText},
           {"email_address", OptionalText},
           {"is_active", StrictInteger}},
          kAudit),
     convert<UserModel>},
};

// A record with every field set to a distinct value, integers as numbers or as
// numeric text, keys in the stored order.
Json fullRecord(const ModelCase &model, bool integersAsText) {
    // Text fields get the key plus non-ASCII characters, so encoding also round trips. n advances
    // for every field, so an integer field holds 100 plus its position. For ResponsesLogModel,
    // user_id is 101 and permit_number is 105.
    Json json = Json::object();
    std::int64_t n = 100;
    for (const Field &field : model.fields) {
        ++n;
        if (field.rule == OptionalText)
            json[field.key] = std::string(field.key) + " \u00fc\u20ac";
        else
            json[field.key] = integersAsText ? Json(std::to_string(n)) : Json(n);
    }
    return json;
}

// Keys come back in the object's own order, which is what the key-order checks compare.
std::vector<std::string> keysOf(const Json &json) {
    std::vector<std::string> keys;
    for (const auto &item : json.items()) keys.push_back(item.key());
    return keys;
}

// Each TEST_P below runs once for every model in kModels.
class ModelConversion : public testing::TestWithParam<ModelCase> {};

TEST_P(ModelConversion, FullRecordRoundTripsWithEveryKeyInOrder) {
    const ModelCase &model = GetParam();
    const Json full = fullRecord(model, false);

    // ordered_json compares objects key by key in order, so this checks the key
    // order as well as every value.
    const Json once = model.convert(full);
    EXPECT_EQ(once, full);
    // Converting an already converted record must change nothing.
    EXPECT_EQ(model.convert(once), full);

    // A decoded server object with an unknown key reads the same.
    Json decoded = Json::parse(full.dump());
    // Re-parsing the dump gives integers in decoded form, as a server response would. The extra
    // key must then be dropped from the output.
    decoded["unknown_column"] = "ignored";
    EXPECT_EQ(model.convert(decoded), full);
}

TEST_P(ModelConversion, IntegersAsNumericTextGiveTheSameRecord) {
    const ModelCase &model = GetParam();
    // Numeric text must read into the same numbers, so the output equals the number-valued record.
    EXPECT_EQ(model.convert(fullRecord(model, true)), fullRecord(model, false));
}

// Only required integers are supplied, each as 5, yet the output must still hold every key in
// stored order. For ExamModel the input is empty, so its id comes out as 0 and every other field
// as null.
TEST_P(ModelConversion, SparseRecordHoldsEveryKeyWithNull) {
    const ModelCase &model = GetParam();
    Json required = Json::object();
    for (const Field &field : model.fields)
        if (field.rule == RequiredInteger) required[field.key] = 5;

    const Json out = model.convert(required);

    std::vector<std::string> expectedKeys;
    for (const Field &field : model.fields) expectedKeys.push_back(field.key);
    EXPECT_EQ(keysOf(out), expectedKeys);
    for (const Field &field : model.fields) {
        SCOPED_TRACE(field.key);
        const Json expected = field.rule == RequiredInteger ? Json(5)
                              : field.rule == IntegerOrZero ? Json(0)
                                                            : Json(nullptr);
        EXPECT_EQ(out.at(field.key), expected);
    }
}

TEST_P(ModelConversion, NonObjectIsATypeError) {
    // An array is rejected as a TypeError even for models with no required keys.
    EXPECT_THROW(GetParam().convert(Json::array()), TypeError);
}

// What one field's value turns into under each rule.
struct Outcome {
    // Value means conversion succeeds with value in the field; the other kinds name which
    // exception must be thrown.
    enum Kind { Value, FormatFails, TypeFails } kind = Value;
    Json value = nullptr;
};
const Outcome kNull{Outcome::Value, nullptr};
const Outcome kFormat{Outcome::FormatFails, nullptr};
const Outcome kType{Outcome::TypeFails, nullptr};
// Builds a success outcome expecting the given JSON value in the field.
Outcome is(Json value) { return {Outcome::Value, std::move(value)}; }

struct ValueCase {
    const char *label;
    std::optional<Json> value; // none: the key is missing
    // Indexed by Rule, so its entries must stay in the enum's order.
    Outcome byRule[RuleCount]; // OptionalInteger, RequiredInteger, OptionalText, IntegerOrZero, StrictInteger
};

// OptionalInteger turns anything unreadable into null, while RequiredInteger throws FormatError
// for anything missing or unreadable. OptionalText keeps any text, gives null for missing or null,
// and throws TypeError for every other kind. IntegerOrZero never fails and reads unreadable values
// as 0. StrictInteger gives null only for missing or null.
const std::vector<ValueCase> kValues = {
    {"missing", std::nullopt, {kNull, kFormat, kNull, is(0), kNull}},
    {"null", Json(nullptr), {kNull, kFormat, kNull, is(0), kNull}},
    {"number", Json(12), {is(12), is(12), kType, is(12), is(12)}},
    {"numeric text", Json("12"), {is(12), is(12), is("12"), is(12), is(12)}},
    {"negative text", Json("-3"), {is(-3), is(-3), is("-3"), is(-3), is(-3)}},
    {"word", Json("abc"), {kNull, kFormat, is("abc"), is(0), kFormat}},
    {"empty text", Json(""), {kNull, kFormat, is(""), is(0), kFormat}},
    {"fraction", Json(7.5), {kNull, kFormat, kType, is(0), kFormat}},
    {"whole float", Json(12.0), {kNull, kFormat, kType, is(0), kFormat}},
    {"boolean", Json(true), {kNull, kFormat, kType, is(0), kFormat}},
    {"list", Json::array({1}), {kNull, kFormat, kType, is(0), kFormat}},
    {"object", Json::object({{"a", 1}}), {kNull, kFormat, kType, is(0), kFormat}},
};

// For every field of every model, each row of kValues replaces that one field in an otherwise full
// record.
TEST_P(ModelConversion, EachFieldFollowsItsRule) {
    const ModelCase &model = GetParam();
    const Json full = fullRecord(model, false);
    for (const Field &field : model.fields) {
        for (const ValueCase &c : kValues) {
            SCOPED_TRACE(std::string(field.key) + " as " + c.label);
            // Starts from the full record each time, so one case's change never leaks into the
            // next; the missing case erases the key instead.
            Json input = full;
            if (c.value)
                input[field.key] = *c.value;
            else
                input.erase(field.key);

            // The outcome is chosen by this field's rule. For example, "word" on UserModel's
            // is_active selects kFormat.
            const Outcome &outcome = c.byRule[field.rule];
            switch (outcome.kind) {
            case Outcome::Value: {
                // Only this field changes; its key keeps its place.
                Json expected = full;
                expected[field.key] = outcome.value;
                EXPECT_EQ(model.convert(input), expected);
                break;
            }
            case Outcome::FormatFails: EXPECT_THROW(model.convert(input), FormatError); break;
            case Outcome::TypeFails: EXPECT_THROW(model.convert(input), TypeError); break;
            }
        }
    }
}

// The name generator makes each instance's name the model name, which gtest accepts because the
// names contain only identifier characters.
INSTANTIATE_TEST_SUITE_P(AllModels, ModelConversion, testing::ValuesIn(kModels),
                         [](const testing::TestParamInfo<ModelCase> &info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Model-specific behaviour

TEST(ResponsesLogModelTest, IgnoresTheRowId) {
    // The row includes an "id" that the model must drop.
    const Json row = {{"id", 42},         {"user_id", 1},       {"classlist_id", 2}, {"exam_id", 3},
                      {"exam_item_id", 4}, {"permit_number", 5}, {"responses", "an answer"}};
    const Json out = ResponsesLogModel::fromJson(row).toJson();
    EXPECT_FALSE(out.contains("id"));
    // The output keeps exactly the six remaining keys in stored order.
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"user_id", "classlist_id", "exam_id", "exam_item_id",
                                                      "permit_number", "responses"}));
}

// Nested objects and item lists are never read from JSON, and setting them afterwards leaves
// toJson's output unchanged.
TEST(InMemoryFields, AreNeitherReadNorWritten) {
    const Json classRow = {{"id", 3}, {"name", "Grade 7"}};
    const Json studentRow = {{"id", 4}, {"user_id", 9}};

    ExamModel exam = ExamModel::fromJson({{"id", 1}, {"class_list", classRow}, {"exam_items", Json::array()}});
    EXPECT_FALSE(exam.class_list.has_value());
    EXPECT_TRUE(exam.exam_items.empty());
    // The output is captured before the in-memory fields are set, so equality afterwards shows
    // they are not written.
    const Json examBare = exam.toJson();
    exam.class_list = ClassListModel::fromJson(classRow);
    exam.exam_items.push_back(ExamItemModel::fromJson({{"id", 2}}));
    EXPECT_EQ(exam.toJson(), examBare);

    ExamItemModel item = ExamItemModel::fromJson({{"id", 2}, {"response_log", {{"responses", "x"}}}});
    // response_log is a shared pointer and stays null after reading.
    EXPECT_EQ(item.response_log, nullptr);
    const Json itemBare = item.toJson();
    item.response_log = std::make_shared<ResponsesLogModel>();
    EXPECT_EQ(item.toJson(), itemBare);

    ClassListStudentModel membership = ClassListStudentModel::fromJson({{"id", 5}, {"class_list", classRow}});
    EXPECT_FALSE(membership.class_list.has_value());
    const Json membershipBare = membership.toJson();
    membership.class_list = ClassListModel::fromJson(classRow);
    EXPECT_EQ(membership.toJson(), membershipBare);

    UserModel user = UserModel::fromJson({{"id", 9}, {"student", studentRow}});
    EXPECT_FALSE(user.student.has_value());
    const Json userBare = user.toJson();
    user.student = StudentModel::fromJson(studentRow);
    EXPECT_EQ(user.toJson(), userBare);
}

// response_log is a shared_ptr, so copying an exam copies its items but leaves both copies
// pointing at one answer record.
TEST(ExamItemModelTest, CopiesOfAnExamShareTheAnswerRecords) {
    ExamModel exam = ExamModel::fromJson({{"id", 1}});
    ExamItemModel item = ExamItemModel::fromJson({{"id", 2}});
    item.response_log = std::make_shared<ResponsesLogModel>();
    exam.exam_items.push_back(item);

    // The form types into its copy; the save step reads the original.
    ExamModel formCopy = exam;
    formCopy.exam_items[0].response_log->responses = "typed answer";
    EXPECT_EQ(exam.exam_items[0].response_log->responses, "typed answer");
}

TEST(ModelEquality, ComparesStoredFieldsAndAnswersByContent) {
    // An integer read from text and one read from a number compare equal.
    EXPECT_EQ(StudentModel::fromJson({{"id", 7}, {"user_id", "9"}}),
              StudentModel::fromJson({{"id", "7"}, {"user_id", 9}}));
    EXPECT_NE(SchoolYearModel::fromJson({{"id", 1}, {"code", "a"}}),
              SchoolYearModel::fromJson({{"id", 1}, {"code", "b"}}));

    ExamItemModel a = ExamItemModel::fromJson({{"id", 2}});
    ExamItemModel b = a;
    a.response_log = std::make_shared<ResponsesLogModel>(ResponsesLogModel::fromJson({{"responses", "x"}}));
    b.response_log = std::make_shared<ResponsesLogModel>(ResponsesLogModel::fromJson({{"responses", "x"}}));
    // Distinct pointers to equal contents compare equal, so answers are compared by content rather
    // than identity.
    EXPECT_EQ(a, b);
    b.response_log->responses = "y";
    EXPECT_NE(a, b);
    b.response_log.reset();
    // A null answer record differs from a set one.
    EXPECT_NE(a, b);
    // Both items now share one record, so only the changed points can make them unequal.
    b.response_log = a.response_log;
    b.points = 3;
    EXPECT_NE(a, b);
}

} // namespace
