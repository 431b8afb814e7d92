/*
 * Hashes and checks passwords with libsodium. Both directions first go through SodiumReady, but
 * HashPassword throws on failure while PasswordMatches answers false.
 */
#include "shell/Passwords.h"

#include <sodium.h>

#include <stdexcept>

namespace {

bool& Fast() {
    static bool fast = false;
    return fast;
}

bool SodiumReady() {
    // sodium_init gives 0 the first time, 1 when already initialised and -1 on failure.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

}  // namespace

void UseFastPasswordHashing(bool fast) { Fast() = fast; }

std::string HashPassword(std::string_view password) {
    if (!SodiumReady()) throw std::runtime_error("The password library cannot be initialised.");
    const unsigned long long ops = Fast() ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = Fast() ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), ops, mem) != 0)
        throw std::runtime_error("The password could not be hashed.");
    return out;
}

bool PasswordMatches(std::string_view storedHash, std::string_view typed) {
    // STRBYTES counts the terminating zero, so a text of that length cannot be a hash.
    if (storedHash.empty() || storedHash.size() >= crypto_pwhash_STRBYTES) return false;
    if (!SodiumReady()) return false;
    // The library wants a terminated string.
    const std::string stored(storedHash);
    // Salt and limits are read from the stored hash, so the Fast() setting does not matter here.
    return crypto_pwhash_str_verify(stored.c_str(), typed.data(), typed.size()) == 0;
}
