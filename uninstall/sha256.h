// SHA-256 (FIPS 180-4), for the uninstall to tell whether a file still holds
// what the install wrote there: CMake's file(SHA256) wrote the digest into
// the install record, and the uninstall hashes the file it has open.
#ifndef UNINSTALL_SHA256_H
#define UNINSTALL_SHA256_H

#include <cstddef>
#include <cstdint>

struct Sha256 {
    std::uint32_t state[8];
    std::uint64_t length;          // bytes taken so far
    unsigned char block[64];       // the block being filled
    std::size_t filled;            // bytes of it filled
};

void sha256Begin(Sha256& hash);
void sha256Add(Sha256& hash, const unsigned char* bytes, std::size_t count);
// The digest, as 64 lower-case hexadecimal digits and a terminating 0.
void sha256End(Sha256& hash, char digest[65]);

#endif
