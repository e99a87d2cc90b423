#pragma once
// Sha256: the SHA-256 digest (FIPS 180-4), used to store tokens only as hashes.
// Stateless and thread-safe; no dependency beyond the standard library.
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
