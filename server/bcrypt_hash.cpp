/*
 * Produces a bcrypt hash through libxcrypt: it first generates a $2b$ setting with a random salt,
 * then hashes the password against that setting with crypt_rn.
 */
#include "bcrypt_hash.h"

#include <crypt.h>

#include <memory>
#include <stdexcept>

namespace marevo::demo {

std::string bcryptHash(std::string_view password, unsigned long cost) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // A null random source lets libxcrypt draw the salt from the system.
    if (crypt_gensalt_rn("$2b$", cost, nullptr, 0, setting, sizeof setting) == nullptr) {
        throw std::runtime_error("cannot create a bcrypt salt");
    }
    auto data = std::make_unique<crypt_data>();
    const std::string phrase(password);
    const char *hash = crypt_rn(phrase.c_str(), setting, data.get(), sizeof *data);
    // A result that starts with '*' is crypt's failure token, so it is treated as an error rather
    // than returned as a hash.
    if (hash == nullptr || hash[0] == '*') {
        throw std::runtime_error("cannot compute a bcrypt hash");
    }
    return hash;
}

}  // namespace marevo::demo
