/*
 * Computes SHA-256 through libsodium, which it starts first, as raw bytes or as lowercase hex.
 */
#include "server/Sha256.hpp"

#include <sodium.h>

#include "server/SecureRandom.hpp"

namespace server {

Sha256::Digest Sha256::Hash(std::string_view data) {
    SecureRandom::Init();
    Digest digest;
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(data.data()),
                       data.size());
    return digest;
}

std::string Sha256::HexHash(std::string_view data) {
    Digest digest = Hash(data);
    // sodium_bin2hex also writes a closing NUL, so 32 bytes need 65 characters; pop_back leaves
    // 64.
    std::string hex(digest.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    hex.pop_back();
    return hex;
}

}  // namespace server
