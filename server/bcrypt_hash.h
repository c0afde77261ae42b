#pragma once

#include <string>
#include <string_view>

namespace marevo::demo {

// Hashes a password as a bcrypt "$2b$" hash with a fresh random salt.
// Throws std::runtime_error when the hash cannot be computed.
std::string bcryptHash(std::string_view password, unsigned long cost);

}  // namespace marevo::demo
