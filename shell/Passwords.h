#pragma once
// The one place where passwords are hashed and checked. Only salted hashes are
// stored; an empty stored value is "no password" and never matches.
#include <string>
#include <string_view>

// A salted hash of the password, for storing. Throws std::runtime_error when
// the hashing fails (out of memory).
std::string HashPassword(std::string_view password);
// True when the typed text is the password of the stored hash.
bool PasswordMatches(std::string_view storedHash, std::string_view typed);

// Tests only: the cheapest hashing limits, so that a suite hashing many
// passwords stays fast. The stored form remains a valid hash.
void UseFastPasswordHashing(bool fast);

// The built-in super user: not a row of UserMst; its password hash is UsPass of
// ZQCompSettings in the installation database.
inline constexpr std::string_view kSuperUserName = "wq";
