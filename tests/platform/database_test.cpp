#include "platform/database.h"
#include "platform/exception.h"
#include "support/coroutine_runner.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

using test_support::await;

namespace {

QCoro::Task<std::shared_ptr<Database>> openPlain(std::string path) {
    co_return co_await Database::open(
        path, 1, [](SqliteConnection &c, int) { c.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)"); },
        [](SqliteConnection &, int, int) {});
}

class DatabaseTest : public ::testing::Test {
protected:
    void TearDown() override { Database::release(path); }
    QTemporaryDir dir;
    std::string path = dir.filePath("nested/dir/test.db").toStdString();
};

TEST_F(DatabaseTest, BoundValuesAreStoredAsDataAndRowsComeBackKeyedByColumn) {
    auto db = await(openPlain(path));
    const std::string hostile = "x'); DROP TABLE t; --";
    EXPECT_EQ(await(db->execute("INSERT INTO t (id, name) VALUES (?, ?)", {7, hostile})), 1);
    EXPECT_EQ(await(db->execute("INSERT INTO t (id, name) VALUES (?, ?)", {8, nullptr})), 1);

    const auto rows = await(db->query("SELECT * FROM t ORDER BY id"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Json{{"id", 7}, {"name", hostile}}));
    EXPECT_TRUE(rows[1]["name"].is_null());
    EXPECT_EQ(await(db->execute("UPDATE t SET name = ?", {"n"})), 2);
}

TEST_F(DatabaseTest, ABatchIsAllOrNothing) {
    auto db = await(openPlain(path));
    EXPECT_THROW(await(db->batch({{"INSERT INTO t (id) VALUES (?)", {1}},
                                  {"INSERT INTO t (id) VALUES (?)", {2}},
                                  {"INSERT INTO t (id) VALUES (?)", {1}}})),  // duplicate key
                 Exception);
    EXPECT_TRUE(await(db->query("SELECT * FROM t")).empty());

    await(db->batch({{"INSERT INTO t (id) VALUES (?)", {1}}, {"INSERT INTO t (id) VALUES (?)", {2}}}));
    EXPECT_EQ(await(db->query("SELECT * FROM t")).size(), 2u);
}

TEST_F(DatabaseTest, ATransactionReadsThenWritesWithNothingInBetween) {
    auto db = await(openPlain(path));
    // Many concurrent read-then-insert transactions: each sees the others' rows.
    std::vector<QCoro::Task<std::int64_t>> tasks;
    for (int i = 0; i < 20; ++i) {
        tasks.push_back(db->transaction<std::int64_t>([](SqliteConnection &c) {
            const auto next = c.query("SELECT COUNT(*) AS n FROM t").at(0)["n"].get<std::int64_t>() + 1;
            c.execute("INSERT INTO t (id) VALUES (?)", {next});
            return next;
        }));
    }
    for (auto &task : tasks) await(std::move(task));
    EXPECT_EQ(await(db->query("SELECT COUNT(*) AS n FROM t"))[0]["n"], 20);

    EXPECT_THROW(await(db->transaction<int>([](SqliteConnection &c) -> int {
                     c.execute("INSERT INTO t (id) VALUES (?)", {100});
                     throw Exception("changed my mind");
                 })),
                 Exception);
    EXPECT_TRUE(await(db->query("SELECT * FROM t WHERE id = ?", {100})).empty());
}

TEST_F(DatabaseTest, ConcurrentOpenersShareOneDatabase) {
    auto first = openPlain(path);
    auto second = openPlain(path);
    EXPECT_EQ(await(std::move(first)).get(), await(std::move(second)).get());
}

TEST_F(DatabaseTest, AFileThatIsNotADatabaseFailsAndIsLeftAsItWas) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::string garbage(4096, '\x5a');
    std::ofstream(path, std::ios::binary) << garbage;

    EXPECT_THROW(await(openPlain(path)), Exception);
    EXPECT_THROW(await(openPlain(path)), Exception) << "a failed open is tried again";

    std::ifstream in(path, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(after, garbage);
}

TEST_F(DatabaseTest, FailuresNameTheStatement) {
    auto db = await(openPlain(path));
    try {
        await(db->query("SELECT nope FROM t"));
        FAIL() << "expected a failure";
    } catch (const Exception &e) {
        EXPECT_NE(std::string(e.what()).find("no such column: nope"), std::string::npos) << e.what();
    }
}

}  // namespace
