#include "data/api/table_body_parser.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A value's text together with the kind of every number in it: the full parser tells
// unsigned, signed and fractional numbers apart, and the quick one must do the same.
// (Only an integer zero may be either: the full parser makes -0 a signed zero, which no
// reader of a record can tell from 0.)
std::string described(const Json &value) {
    std::string kinds;
    const auto walk = [&kinds](const auto &self, const Json &v) -> void {
        if (v.is_number_integer() && v == 0) kinds += 'z';
        else if (v.is_number_unsigned()) kinds += 'u';
        else if (v.is_number_integer()) kinds += 'i';
        else if (v.is_number_float()) kinds += 'f';
        for (const Json &child : v) {
            if (v.is_structured()) self(self, child);
        }
    };
    walk(walk, value);
    return value.dump() + " " + kinds;
}

struct Outcome {
    bool accepted = false;
    bool expectCalled = false;
    std::size_t expected = 0;
    std::vector<std::string> objects;
};

Outcome quickly(const QByteArray &text) {
    Outcome outcome;
    outcome.accepted = table_body_parser::forEachObjectQuickly(
        text,
        [&](std::size_t count) {
            outcome.expectCalled = true;
            outcome.expected = count;
        },
        [&](Json &object) { outcome.objects.push_back(described(object)); });
    return outcome;
}

std::vector<std::string> fully(const QByteArray &text) {
    std::vector<std::string> objects;
    table_body_parser::forEachObjectFully(text, [&](Json &object) { objects.push_back(described(object)); });
    return objects;
}

// A body as it arrives from the network: with room after its end, so it is read in place.
QByteArray received(const std::string &body) {
    QByteArray text;
    text.reserve(static_cast<qsizetype>(body.size()) + 64);
    text.append(body.data(), static_cast<qsizetype>(body.size()));
    return text;
}

TEST(TableBodyParser, TheQuickParserReadsEveryWellFormedTableExactlyAsTheFullOne) {
    const std::string bodies[] = {
        "[]",
        R"([{"id":1,"name":"Zoë Łukasz Nguyễn","created_at":"2024-01-01 08:00:00","deleted_at":null}])",
        R"([{"question":"Line one\nLine two\t\"quoted\" \\ \/ \u00e9 \ud83d\ude00 \u0000 end"}])",
        // Numbers: unsigned, negative, the largest of 64 bits, zero with a sign, fractions, exponents.
        R"([{"a":0,"b":7,"c":-7,"d":9223372036854775807,"e":18446744073709551615,"f":-9223372036854775808,"g":-0,"h":1.5,"i":-0.0,"j":1e3,"k":2E-2,"l":1e-400}])",
        R"([{"flag":true,"other":false,"nothing":null,"list":[1,"two",[3],{"four":4}],"inner":{"x":{"y":[]}}}])",
        // A repeated key keeps its first place and its last value.
        R"([{"id":1,"name":"first","id":2}])",
        " \r\n\t[ {\"id\" : 1} ,\n {\"id\" : 2} ] \n",
        R"([{},{},{}])",
        // Records of one table whose keys, kinds and lengths change from one to the next.
        R"([{"id":1,"name":"a name longer than any short string"},{"id":"2","name":null},{"name":"x","id":3},)"
        R"({"id":4},{"id":5,"name":"b","extra":[1]},{"id":6,"name":"c","extra":{"x":1}},{"id":7,"name":7,"extra":[]}])",
    };
    for (const std::string &body : bodies) {
        SCOPED_TRACE(body);
        const Outcome quick = quickly(received(body));
        ASSERT_TRUE(quick.accepted);
        EXPECT_TRUE(quick.expectCalled);
        EXPECT_EQ(quick.expected, quick.objects.size());
        EXPECT_EQ(quick.objects, fully(received(body)));
        // A body without room after its end (a decoded Latin-1 body) reads the same.
        EXPECT_EQ(quickly(QByteArray::fromStdString(body)).objects, quick.objects);
    }
}

TEST(TableBodyParser, TheQuickParserLeavesToTheFullOneEveryBodyItCannotVouchFor) {
    const std::string bodies[] = {
        "",
        "\xEF\xBB\xBF[{\"id\":1}]",  // a byte-order mark, which the full parser accepts
        R"({"data":[]})",
        R"([{"id":1},null])",
        R"([{"id":1},[]])",
        R"([{"id":1},)",
        R"([{"id":1}] trailing)",
        R"([{"id":18446744073709551616}])",  // beyond 64 bits: the full parser reads it as a fraction
        R"([{"id":1e400}])",
        "[{\"text\":\"raw\nline\"}]",
        R"([{"text":"\ud800"}])",
        "[{\"a\":" + std::string(40, '[') + std::string(40, ']') + "}]",
    };
    for (const std::string &body : bodies) {
        SCOPED_TRACE(body);
        const QByteArray text = received(body);
        bool called = false;
        EXPECT_FALSE(table_body_parser::forEachObjectQuickly(
            text, [&](std::size_t) { called = true; }, [&](Json &) { called = true; }));
        EXPECT_FALSE(called) << "a fault in the first slice is found before anything is handed out";
    }
    // The full parser still reads the ones that are tables.
    EXPECT_EQ(fully(received("\xEF\xBB\xBF[{\"id\":1}]")).size(), 1u);
    EXPECT_EQ(fully(received(R"([{"id":18446744073709551616}])")), std::vector<std::string>{R"({"id":1.8446744073709552e+19} f)"});
}

TEST(TableBodyParser, TheQuickParserStopsAtTheFirstFailureOfTake) {
    const QByteArray text = received(R"([{"id":1},{"id":2},{"id":3}])");
    int taken = 0;
    EXPECT_THROW(table_body_parser::forEachObjectQuickly(text, {},
                                                         [&](Json &object) {
                                                             ++taken;
                                                             if (object["id"] == 2) throw TypeError("bad record");
                                                         }),
                 TypeError);
    EXPECT_EQ(taken, 2);
}

// A large table is read a slice at a time: the walk that cuts the slices must follow
// strings (brackets, braces, commas, escaped quotes and backslashes inside them) and
// nested values, or a record would be cut in two.
std::string manyRecords(std::size_t count, const std::string &last) {
    std::string body = "[";
    for (std::size_t i = 0; i < count; ++i) {
        body += "{\"id\":" + std::to_string(i) + R"(,"text":"a } ] , { [ \" \\ \\\" }","list":[{"x":"]"},[]],"n":null})";
        body += i + 1 < count ? ",\n" : "";
    }
    return body + last + "]";
}

TEST(TableBodyParser, ATableOfManySlicesReadsExactlyAsTheFullParserReadsIt) {
    const std::string body = manyRecords(30000, "");
    ASSERT_GT(body.size(), 2u << 20) << "several slices";
    const Outcome quick = quickly(received(body));
    ASSERT_TRUE(quick.accepted);
    EXPECT_EQ(quick.expected, 30000u);
    EXPECT_EQ(quick.objects, fully(received(body)));
}

TEST(TableBodyParser, AFaultInALaterSliceDeclinesAfterTheRecordsBeforeIt) {
    const Outcome quick = quickly(received(manyRecords(30000, R"(,{"id":1e400})")));
    EXPECT_FALSE(quick.accepted);
    EXPECT_TRUE(quick.expectCalled);
    EXPECT_EQ(quick.expected, 30001u);
    EXPECT_GT(quick.objects.size(), 0u) << "the first slices were handed out";
    EXPECT_LT(quick.objects.size(), 30000u) << "the faulty slice was not";
}

}  // namespace
