#pragma once
// SecureRandom: bytes from libsodium's cryptographic source (the kernel's
// getrandom underneath), for login ids, tokens and public ids. Never seeded,
// so never reproducible, on purpose: the game generator (Rng) is the one that
// a seed makes repeatable.
#include <cstddef>
#include <string>

namespace server {

class SecureRandom {
public:
    // Starts libsodium once; every user of it calls this first. Throws
    // std::runtime_error if it cannot start (no entropy source).
    static void Init();
    static std::string Bytes(size_t count);
    // `count` random bytes written as unpadded base64url: letters, digits, '-' and '_'.
    static std::string UrlSafeId(size_t count);
    static std::string Base64Url(const std::string& bytes);
    static bool IsUrlSafe(char c);
};

}  // namespace server
