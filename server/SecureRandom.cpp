/*
 * Draws bytes from libsodium and encodes them as unpadded base64url text; UrlSafeId chains the
 * two, and drawing starts the library first while encoding needs no start.
 */
#include "server/SecureRandom.hpp"

#include <sodium.h>

#include <stdexcept>

namespace server {

void SecureRandom::Init() {
    // Safe to call from many threads at once and again after it succeeded.
    static const int started = sodium_init();
    // The result is kept, so after a failed start each later call throws as well.
    if (started < 0) throw std::runtime_error("libsodium could not start");
}

std::string SecureRandom::Bytes(size_t count) {
    Init();
    std::string bytes(count, '\0');
    randombytes_buf(bytes.data(), count);
    return bytes;
}

std::string SecureRandom::Base64Url(const std::string& bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char byte : bytes) {
        // Old bits fall off the top harmlessly: at most 4 are still unread here, so 12 are live
        // after a byte.
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text += kAlphabet[(buffer >> bits) & 63];
        }
    }
    // Leftover bits are filled up with zeros on the right: the single byte 0xFF gives "_w".
    if (bits > 0) text += kAlphabet[(buffer << (6 - bits)) & 63];
    return text;
}

std::string SecureRandom::UrlSafeId(size_t count) {
    return Base64Url(Bytes(count));
}

bool SecureRandom::IsUrlSafe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

}  // namespace server
