#pragma once

#include <optional>
#include <string>
#include <string_view>

// Per-user protection of small secrets (a remembered password). A random key in the
// user's private data directory seals each value with XChaCha20-Poly1305 and a fresh
// nonce; the result is standard Base64 of nonce‖ciphertext. Another user, or a copy
// of the database without the key file, cannot read it. Safe to call from any thread.
namespace data_protection {

// Seals `plain`. The first call of a user creates the key (mode 0600, in a 0700
// directory). Throws Exception when the key cannot be made or read.
std::string protect(std::string_view plain);

// The bytes sealed in `text`, or nullopt when `text` is not standard Base64 or the
// user's key does not open it (another key, damaged text, no key at all).
std::optional<std::string> unprotect(std::string_view text);

// Keeps the key in `directory` instead of the user's application data directory
// (empty: back to that default). Lets tests stand in for another user.
void setKeyDirectory(std::string directory);

}  // namespace data_protection
