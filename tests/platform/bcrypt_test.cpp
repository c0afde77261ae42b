#include "platform/bcrypt.h"
#include "platform/exception.h"
#include "support/coroutine_runner.h"

#include <gtest/gtest.h>

namespace {

// Made with an independent implementation (Perl's Crypt::Eksblowfish::Bcrypt).
struct Fixture {
    const char *password;
    const char *hash;
};
const Fixture fixtures[] = {
    {"Exam-2ré!", "$2$05$CCCCCCCCCCCCCCCCCCCCC.ZKKKag1Dg0gHWiKGtqPIrjgGIblp.fq"},
    {"Exam-2ré!", "$2a$05$CCCCCCCCCCCCCCCCCCCCC.0VDEqBhzQNkKTJZd64b1MfmJ5qV.yea"},
    {"short", "$2$05$CCCCCCCCCCCCCCCCCCCCC.vXYM51qbX4S5Eprcs57YVzb3JP/QDvW"},
    {"short", "$2a$05$CCCCCCCCCCCCCCCCCCCCC.w/pGC.JnlwZ0Y9YDVlWPBW.KxgK5zty"},
    {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
     "$2$05$CCCCCCCCCCCCCCCCCCCCC.ODcEJfYFxKziEakDsjep8mcF3zSCvHq"},
};

TEST(Bcrypt, ChecksHashesOfEveryAcceptedRevision) {
    for (const auto &f : fixtures) {
        EXPECT_TRUE(bcrypt::check(f.password, f.hash)) << f.hash;
        if (std::string(f.password).size() < 72) {  // bcrypt reads no further than 72 bytes
            EXPECT_FALSE(bcrypt::check(std::string(f.password) + " ", f.hash)) << "a trailing blank matters: " << f.hash;
        }
        EXPECT_FALSE(bcrypt::check("Short", f.hash)) << f.hash;
    }
    const std::string made = bcrypt::hash("Geheim ß", 4);
    EXPECT_TRUE(made.starts_with("$2b$04$"));
    for (const char *revision : {"$2a$", "$2b$", "$2y$"}) {
        const std::string revised = revision + made.substr(4);
        EXPECT_TRUE(bcrypt::check("Geheim ß", revised)) << revised;
        EXPECT_FALSE(bcrypt::check("geheim ß", revised)) << revised;
    }
}

TEST(Bcrypt, FreshSaltsMakeDifferentHashesOfOnePassword) {
    EXPECT_NE(bcrypt::hash("same", 4), bcrypt::hash("same", 4));
}

TEST(Bcrypt, ValuesThatAreNotBcryptHashesAreErrors) {
    for (const std::string stored : {"", "plain text password", "$2b$10$tooshort", "$2x$05$CCCCCCCCCCCCCCCCCCCCC.w/pGC.JnlwZ0Y9YDVlWPBW.KxgK5zty",
                                     "$1$abcdefgh$abcdefghijklmnopqrstuv", "$2b$99$CCCCCCCCCCCCCCCCCCCCC.w/pGC.JnlwZ0Y9YDVlWPBW.KxgK5zty"}) {
        EXPECT_THROW(bcrypt::check("password", stored), Exception) << stored;
    }
}

TEST(Bcrypt, ANulCharacterNeverCutsAPasswordShort) {
    const std::string stored = bcrypt::hash("abc", 4);
    EXPECT_FALSE(bcrypt::check(std::string("abc\0def", 7), stored));
    EXPECT_THROW(bcrypt::hash(std::string("abc\0def", 7), 4), Exception);
}

TEST(Bcrypt, HashesManyPasswordsOffTheCallingThreadAndReportsProgress) {
    int lastProgress = 0;
    const auto hashes = test_support::await(
        bcrypt::hashAllAsync({"one", "two", "three"}, 4, [&](int done) { lastProgress = done; }));
    ASSERT_EQ(hashes.size(), 3u);
    EXPECT_TRUE(bcrypt::check("two", hashes[1]));
    EXPECT_EQ(lastProgress, 3);
    EXPECT_TRUE(test_support::await(bcrypt::checkAsync("three", hashes[2])));
}

}  // namespace
