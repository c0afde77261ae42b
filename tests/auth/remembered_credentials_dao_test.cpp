/*
 * Tests the DAO that keeps the remembered sign-in pair: saving replaces the stored pair, reading
 * returns the row with the highest id, and clearing empties the table. storedRows and storeRaw go
 * around the DAO to look at rows or to plant rows as an older layout or a damaged file would leave
 * them. Each test gets its own working directory and key directory, and the password column must
 * hold protected text that only that key turns back into the password.
 */
#include "data/database/database_helper.h"
#include "data/database/remembered_credentials_dao.h"
#include "platform/exception.h"
#include "support/coroutine_runner.h"
#include "support/temp_key_directory.h"
#include "support/temp_workdir.h"

#include <gtest/gtest.h>

using test_support::await;

namespace {

using Credentials = RememberedCredentialsDao::Credentials;

class RememberedCredentials : public ::testing::Test {
protected:
    RememberedCredentialsDao &dao = RememberedCredentialsDao::instance();

    std::vector<Json> storedRows() {
        auto db = await(DatabaseHelper::instance().database());
        return await(db->query("SELECT * FROM remembered_credentials ORDER BY id"));
    }
    void storeRaw(const Json &username, const Json &password) {
        auto db = await(DatabaseHelper::instance().database());
        await(db->execute("INSERT INTO remembered_credentials (username, password) VALUES (?, ?)", {username, password}));
    }

    test_support::TempWorkdir workdir;
    test_support::TempKeyDirectory keys;
};

TEST_F(RememberedCredentials, ASavedPairReplacesTheLastUntilTheTableIsCleared) {
    // An empty table reads as nullopt, not as an error.
    EXPECT_EQ(await(dao.getCredentials()), std::nullopt);

    await(dao.saveCredentials("alice", "Alice-Pass 1"));
    await(dao.saveCredentials("bob", "Bob-Pass 2"));
    EXPECT_EQ(storedRows().size(), 1u) << "one pair at most";
    EXPECT_EQ(await(dao.getCredentials()), (Credentials{{"username", "bob"}, {"password", "Bob-Pass 2"}}));

    // An older version kept every pair: the latest is the one read back.
    storeRaw("carol", "Carol-Pass 3");
    // A raw row inserted after the DAO's row gets a higher id, and it is the one returned.
    EXPECT_EQ(await(dao.getCredentials()), (Credentials{{"username", "carol"}, {"password", "Carol-Pass 3"}}));

    await(dao.clearCredentials());
    EXPECT_TRUE(storedRows().empty());
    EXPECT_EQ(await(dao.getCredentials()), std::nullopt);
}

TEST_F(RememberedCredentials, ThePasswordIsStoredProtectedAndOnlyThisUsersKeyReadsIt) {
    await(dao.saveCredentials("alice", "Alice-Pass 1"));
    const std::string stored = storedRows().at(0)["password"];
    EXPECT_EQ(storedRows().at(0)["username"], "alice");
    // The stored text must not contain the plain password.
    EXPECT_EQ(stored.find("Alice-Pass"), std::string::npos);

    // Another user (or a copied database without the key) sees only the stored text.
    test_support::TempKeyDirectory otherUser;
    // While otherUser lives the key differs, and the DAO hands back the stored text unchanged
    // instead of failing.
    EXPECT_EQ(await(dao.getCredentials()), (Credentials{{"username", "alice"}, {"password", stored}}));
}

TEST_F(RememberedCredentials, AStoredPasswordThatIsNotProtectedLoadsUnchanged) {
    // Values that do not read as protected text, whether plain or looking encoded, come back
    // exactly as stored.
    for (const std::string legacy : {"hunter2", "c2VjcmV0", "p@ss word=="}) {
        await(dao.clearCredentials());
        storeRaw("alice", legacy);
        EXPECT_EQ(await(dao.getCredentials()), (Credentials{{"username", "alice"}, {"password", legacy}})) << legacy;
    }
}

TEST_F(RememberedCredentials, AStoredPairWithoutTextIsAnError) {
    // Empty text and SQL NULL in either column both make the read throw; the table is cleared
    // first each time, so only the damaged row is read.
    const std::pair<Json, Json> damaged[] = {{"alice", ""}, {"alice", nullptr}, {"", "hunter2"}, {nullptr, "hunter2"}};
    for (const auto &[username, password] : damaged) {
        await(dao.clearCredentials());
        storeRaw(username, password);
        EXPECT_THROW(await(dao.getCredentials()), Exception) << username << " / " << password;
    }
}

}  // namespace
