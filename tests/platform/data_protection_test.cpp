#include "platform/data_protection.h"
#include "platform/exception.h"
#include "support/temp_key_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using test_support::TempKeyDirectory;

namespace {

std::string keyFile(const std::string &directory) { return directory + "/data-protection.key"; }

std::string contents(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

mode_t permissions(const std::string &path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(DataProtection, ValuesComeBackUnchangedAndAreSealedAfreshEachTime) {
    TempKeyDirectory keys;
    for (const std::string &plain : {std::string(), std::string("pässwörd €"), std::string("a\0b", 3), std::string(5000, 'x')}) {
        const std::string sealed = data_protection::protect(plain);
        EXPECT_EQ(sealed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos)
            << "standard Base64";
        EXPECT_EQ(data_protection::unprotect(sealed), plain);
        EXPECT_NE(data_protection::protect(plain), sealed) << "a fresh nonce per value";
    }
}

TEST(DataProtection, TheKeyIsPrivateAndMadeOnlyOnce) {
    TempKeyDirectory keys;
    const std::string directory = keys.path() + "/nested/profile";
    TempKeyDirectory::use(directory);
    const std::string sealed = data_protection::protect("secret");

    EXPECT_EQ(permissions(keys.path()), 0700u);
    EXPECT_EQ(permissions(directory), 0700u);
    EXPECT_EQ(permissions(keyFile(directory)), 0600u);
    const std::string key = contents(keyFile(directory));
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1) << "no temporary file is left";

    TempKeyDirectory::use(directory);  // forgets the key held in memory: the next use reads the file
    data_protection::protect("other");
    EXPECT_EQ(contents(keyFile(directory)), key);
    EXPECT_EQ(data_protection::unprotect(sealed), "secret");
}

TEST(DataProtection, TextThatIsNotSealedWithThisUsersKeyIsRefused) {
    TempKeyDirectory keys;
    const std::string sealed = data_protection::protect("secret");

    std::string tampered = sealed;
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
    for (const std::string &text : {std::string("hunter2"), std::string("not base64!"), std::string("c2VjcmV0"),
                                   std::string(), tampered, sealed.substr(0, sealed.size() - 4), " " + sealed}) {
        EXPECT_EQ(data_protection::unprotect(text), std::nullopt) << text;
    }

    const std::string otherUser = keys.path() + "-other";
    TempKeyDirectory::use(otherUser);
    EXPECT_EQ(data_protection::unprotect(sealed), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(keyFile(otherUser))) << "reading makes no key";
    data_protection::protect("theirs");
    EXPECT_EQ(data_protection::unprotect(sealed), std::nullopt) << "another user's key";
    std::filesystem::remove_all(otherUser);
}

TEST(DataProtection, ADamagedKeyIsNeitherUsedNorReplaced) {
    TempKeyDirectory keys;
    const std::string sealed = data_protection::protect("secret");
    std::filesystem::resize_file(keyFile(keys.path()), 31);
    TempKeyDirectory::use(keys.path());

    EXPECT_THROW(data_protection::protect("secret"), Exception);
    EXPECT_EQ(data_protection::unprotect(sealed), std::nullopt);
    EXPECT_EQ(std::filesystem::file_size(keyFile(keys.path())), 31u);
}

}  // namespace
