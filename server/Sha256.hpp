#pragma once
// Sha256: the SHA-256 digest, used to store tokens only as hashes. libsodium's
// crypto_hash_sha256, so stored hashes stay the plain SHA-256 of the token:
// tokens are 256 random bits, which no one reverses from their digest, so a
// server key would add nothing a stolen database gives away. Stateless and
// thread-safe.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    static Digest Hash(std::string_view data);
    static std::string HexHash(std::string_view data);
};

}  // namespace server
