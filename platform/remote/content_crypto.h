// The checks that make downloaded content trustworthy: SHA-256 of bundle files and the ed25519
// signature of the content manifest (libsodium), plus the signing side used by the content tool.
// Keys and signatures travel as hex text in settings and key files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Quillon::Platform {

// Lower-case hex of the SHA-256 of the file's bytes, read in large blocks. Throws
// std::runtime_error when the file cannot be read.
std::string Sha256OfFile(const std::filesystem::path& file);
std::string Sha256OfBytes(std::string_view bytes);

// True when `signature` (64 raw bytes) is the ed25519 signature of exactly `message` under the
// public key (64 hex digits). A malformed key or signature is simply not valid.
bool VerifySignature(std::string_view message, std::string_view signature, std::string_view publicKeyHex);

// The 64-byte detached signature of `message` with the key made from a 32-byte seed (64 hex
// digits, surrounding white space allowed: key files end with a newline). Throws
// std::invalid_argument for a malformed seed.
std::string Sign(std::string_view message, std::string_view seedHex);
// The public key (64 hex digits) that belongs to the seed.
std::string PublicKeyOfSeed(std::string_view seedHex);

}  // namespace Quillon::Platform
