/*
 * Computes SHA-256 digests of files and byte strings, and makes and checks ed25519 signatures with
 * libsodium. Each public function gets the library initialised before using it, directly or
 * through the seed expansion that signing and public-key derivation share. Digests and public keys
 * leave as lower-case hex, while signatures stay raw bytes.
 */
#include "platform/remote/content_crypto.h"

#include <sodium.h>

#include <array>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace Quillon::Platform {

namespace {

// Concurrent first callers wait for one initialisation. If it throws, the flag stays unset and the
// next call tries again. sodium_init returns 1 when already initialised, so only a negative result
// is a failure.
void InitSodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
    });
}

std::string Hex(const unsigned char* bytes, size_t size) {
    // sodium_bin2hex also writes a terminating zero: a 32-byte digest needs 65 characters, and
    // pop_back leaves 64.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

// Exactly `N` bytes from hex text (white space around it ignored), or false.
template <size_t N>
bool FromHex(std::string_view hex, std::array<unsigned char, N>& out) {
    while (!hex.empty() && std::isspace(static_cast<unsigned char>(hex.back()))) hex.remove_suffix(1);
    while (!hex.empty() && std::isspace(static_cast<unsigned char>(hex.front()))) hex.remove_prefix(1);
    if (hex.size() != N * 2) return false;
    size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, sodium_hex2bin stops at a bad digit without reporting failure, so the
    // length and end checks are what reject it.
    return sodium_hex2bin(out.data(), N, hex.data(), hex.size(), nullptr, &length, &end) == 0 && length == N &&
           end == hex.data() + hex.size();
}

struct KeyPair {
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey;
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey;
    ~KeyPair() { sodium_memzero(secretKey.data(), secretKey.size()); }
};

// Fills the caller's object in place; its destructor then wipes the secret key, also when Sign
// leaves by an exception.
void KeyPairOfSeed(std::string_view seedHex, KeyPair& keys) {
    InitSodium();
    std::array<unsigned char, crypto_sign_SEEDBYTES> seed;
    if (!FromHex(seedHex, seed)) throw std::invalid_argument("the signing key is not a seed of 64 hex digits");
    crypto_sign_seed_keypair(keys.publicKey.data(), keys.secretKey.data(), seed.data());
    sodium_memzero(seed.data(), seed.size());
}

}  // namespace

std::string Sha256OfFile(const std::filesystem::path& file) {
    InitSodium();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    std::vector<char> block(1 << 20);
    // The last, short read sets the fail state but its bytes still count: 2.5 MiB takes reads of
    // 1, 1 and 0.5 MiB.
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = in.gcount();
        if (got > 0) crypto_hash_sha256_update(&state, reinterpret_cast<const unsigned char*>(block.data()), static_cast<unsigned long long>(got));
    }
    // End of file does not set bad(), so this catches real read errors that would otherwise yield
    // the hash of a truncated file.
    if (in.bad()) throw std::runtime_error(file.string() + ": read failed");
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest;
    crypto_hash_sha256_final(&state, digest.data());
    return Hex(digest.data(), digest.size());
}

std::string Sha256OfBytes(std::string_view bytes) {
    InitSodium();
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest;
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return Hex(digest.data(), digest.size());
}

bool VerifySignature(std::string_view message, std::string_view signature, std::string_view publicKeyHex) {
    InitSodium();
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key;
    // The length is checked first because libsodium reads a fixed 64 bytes from the signature
    // pointer.
    if (signature.size() != crypto_sign_BYTES || !FromHex(publicKeyHex, key)) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(message.data()), message.size(), key.data()) == 0;
}

std::string Sign(std::string_view message, std::string_view seedHex) {
    KeyPair keys;
    KeyPairOfSeed(seedHex, keys);
    std::string signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.data()), message.size(), keys.secretKey.data());
    return signature;
}

std::string PublicKeyOfSeed(std::string_view seedHex) {
    KeyPair keys;
    KeyPairOfSeed(seedHex, keys);
    return Hex(keys.publicKey.data(), keys.publicKey.size());
}

}  // namespace Quillon::Platform
