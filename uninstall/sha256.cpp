/*
 * Turns a byte stream of any chunking into a hex digest while holding only one 64-byte block of
 * it. A hash runs through sha256Begin, any number of sha256Add calls, then one sha256End; the
 * Sha256 struct carries all state between them. Each block that fills is folded into the eight
 * state words by compress. sha256End pads through sha256Add itself, so it changes the struct,
 * which needs sha256Begin again before another hash.
 */
#include "sha256.h"

namespace {

const std::uint32_t roundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must be 1 to 31: at 0 the left shift would be by 32, which is undefined for a 32-bit value.
std::uint32_t rotateRight(std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// One 64-byte block into the state.
void compress(std::uint32_t state[8], const unsigned char* block)
{
    std::uint32_t w[64];
    for (int t = 0; t < 16; ++t) {
        // Big-endian whatever the host's byte order. The casts come before the shifts because a
        // byte promotes to signed int, where 0x80 << 24 would not fit.
        w[t] = static_cast<std::uint32_t>(block[4 * t]) << 24 |
               static_cast<std::uint32_t>(block[4 * t + 1]) << 16 |
               static_cast<std::uint32_t>(block[4 * t + 2]) << 8 | block[4 * t + 3];
    }
    for (int t = 16; t < 64; ++t) {
        const std::uint32_t s0 =
            rotateRight(w[t - 15], 7) ^ rotateRight(w[t - 15], 18) ^ (w[t - 15] >> 3);
        const std::uint32_t s1 =
            rotateRight(w[t - 2], 17) ^ rotateRight(w[t - 2], 19) ^ (w[t - 2] >> 10);
        w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int t = 0; t < 64; ++t) {
        const std::uint32_t s1 = rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choice + roundConstants[t] + w[t];
        const std::uint32_t s0 = rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        // Runs from h down to a so that each word takes its neighbour's old value; e needs d
        // before d is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // Added to the old state, not assigned, so that each block's result depends on all blocks
    // before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

}  // namespace

void sha256Begin(Sha256& hash)
{
    const std::uint32_t initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    for (int i = 0; i < 8; ++i) {
        hash.state[i] = initial[i];
    }
    hash.length = 0;
    hash.filled = 0;
}

void sha256Add(Sha256& hash, const unsigned char* bytes, std::size_t count)
{
    hash.length += count;
    for (std::size_t i = 0; i < count; ++i) {
        hash.block[hash.filled++] = bytes[i];
        // Emptied as soon as it is full, so filled is 0 to 63 between calls.
        if (hash.filled == sizeof hash.block) {
            compress(hash.state, hash.block);
            hash.filled = 0;
        }
    }
}

void sha256End(Sha256& hash, char digest[65])
{
    // A 1 bit, zeros up to 8 bytes short of a block's end, then the length
    // in bits, big-endian.
    const std::uint64_t bits = hash.length * 8;
    const unsigned char one = 0x80;
    const unsigned char zero = 0;
    sha256Add(hash, &one, 1);
    // After 3 bytes, the 0x80 makes 4 and 52 zeros follow. After 60, it makes 61: 3 zeros complete
    // that block and 56 more start another.
    while (hash.filled != 56) {
        sha256Add(hash, &zero, 1);
    }
    unsigned char length[8];
    for (int i = 0; i < 8; ++i) {
        length[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    }
    // These 8 bytes bring filled from 56 to 64, so the last block is compressed here and state is
    // final.
    sha256Add(hash, length, sizeof length);
    const char digits[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) {
        // Highest byte of each word first: i = 5 takes state[1] >> 16.
        const unsigned byte = (hash.state[i / 4] >> (24 - 8 * (i % 4))) & 0xff;
        digest[2 * i] = digits[byte >> 4];
        digest[2 * i + 1] = digits[byte & 0xf];
    }
    digest[64] = 0;
}
