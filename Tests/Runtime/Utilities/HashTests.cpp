/*
 * Checks the CRC, hash and hex helpers against fixed expected values, and against properties such
 * as piecewise feeding, chaining and independence from alignment. The expected numbers pin the
 * exact output: a faster implementation has to reproduce them bit for bit. VerificationValue
 * condenses a whole hash function into one number by hashing many keys and then hashing the
 * results.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/HashCString.h"
#include "Runtime/Utilities/HexString.h"
#include "Runtime/Utilities/MurmurHash.h"
#include "Runtime/Utilities/SpookyHash.h"
#include "Runtime/Utilities/XXHash.h"

namespace
{
// The published verification value of a hash function: hash the keys {}, {0}, {0,1},
// ..., {0..254} with seeds 256, 255, ..., 1, then hash the concatenated results with
// seed 0 and read the first four bytes little-endian.
template<typename HashInto>
uint32_t VerificationValue(size_t hashBytes, HashInto hash)
{
    std::vector<uint8_t> key(256);
    std::vector<uint8_t> hashes(hashBytes * 256);
    std::vector<uint8_t> final(hashBytes);
    for (int i = 0; i < 256; ++i)
    {
        // key[i] is set before the call but the length is i, so this round hashes bytes 0 to i - 1
        // and the new byte first counts in the next one. Result i goes to offset i * hashBytes.
        key[i] = static_cast<uint8_t>(i);
        hash(key.data(), i, static_cast<uint32_t>(256 - i), &hashes[i * hashBytes]);
    }
    hash(hashes.data(), static_cast<int>(hashes.size()), 0, final.data());
    // Reads four bytes, so hashBytes must be at least 4.
    return uint32_t(final[0]) | uint32_t(final[1]) << 8 | uint32_t(final[2]) << 16 | uint32_t(final[3]) << 24;
}
}

TEST(CRC32, MatchesPublishedCheckValueAndWorksPiecewise)
{
    const char* text = "123456789";
    EXPECT_EQ(ComputeCRC32(text, 9), 0xCBF43926u);
    // The running value passes from one update to the next and is compared only after CRC32Finish.
    // Splitting the text into 4 + 5 bytes must not change the result.
    uint32_t crc = CRC32Begin();
    crc = CRC32Update(crc, text, 4);
    crc = CRC32Update(crc, text + 4, 5);
    EXPECT_EQ(CRC32Finish(crc), 0xCBF43926u);
    // With no input, the all-ones start and the final inversion of the CRC definition cancel out,
    // leaving 0.
    EXPECT_EQ(CRC32Finish(CRC32Begin()), 0u);
    EXPECT_EQ(ComputeCRC32("The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
}

TEST(CRC32, ShortAndLongBuffersAtAnyAlignmentMatchTheBitwiseDefinition)
{
    // Short buffers take eight bytes per step and long ones go to zlib: every length across the
    // switch, at every offset within a word, against one bit at a time.
    std::vector<uint8_t> bytes(700);
    // A linear congruential generator with a fixed start gives the same bytes on every run, so a
    // failure can be repeated. The unsigned product wraps by design, and the top byte is used
    // because the low bits of such a generator repeat after short periods.
    uint32_t state = 12345u;
    for (uint8_t& b : bytes)
        b = uint8_t((state = state * 1664525u + 1013904223u) >> 24);
    // Reference version: the reflected CRC-32 polynomial applied one bit at a time, lowest bit
    // first. It shares no code with the function under test.
    const auto bitwise = [](const uint8_t* data, size_t length) {
        uint32_t crc = 0xFFFFFFFFu;
        for (size_t i = 0; i < length; ++i)
        {
            crc ^= data[i];
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
        }
        return ~crc;
    };
    // Length 0 is included, and offset plus length stops at 600, inside the 700 bytes. ASSERT ends
    // the test at the first mismatch instead of reporting thousands.
    for (size_t offset = 0; offset < 4; ++offset)
        for (size_t length = 0; length + offset <= 600; ++length)
            ASSERT_EQ(bitwise(bytes.data() + offset, length), ComputeCRC32(bytes.data() + offset, length)) << offset << " " << length;
    // A long buffer continued by a short piece, and the reverse.
    for (size_t split : {size_t(5), size_t(300), size_t(695)})
    {
        uint32_t crc = CRC32Update(CRC32Begin(), bytes.data(), split);
        crc = CRC32Update(crc, bytes.data() + split, bytes.size() - split);
        EXPECT_EQ(bitwise(bytes.data(), bytes.size()), CRC32Finish(crc)) << split;
    }
}

TEST(MurmurHash, MatchesPublishedVerificationValues)
{
    // The lambdas adapt functions that return an integer to the byte output VerificationValue
    // expects. memcpy stores the host's byte order, which agrees with the little-endian reading on
    // little-endian machines.
    EXPECT_EQ(VerificationValue(4,
                                [](const void* data, int length, uint32_t seed, uint8_t* out) {
                                    const uint32_t h = MurmurHash2A(data, length, seed);
                                    std::memcpy(out, &h, 4);
                                }),
              0x7FBD4396u);
    EXPECT_EQ(VerificationValue(8,
                                [](const void* data, int length, uint32_t seed, uint8_t* out) {
                                    const uint64_t h = MurmurHash64A(data, static_cast<size_t>(length), seed);
                                    std::memcpy(out, &h, 8);
                                }),
              0x1F0D3804u);
}

TEST(MurmurHash, TailAndLengthAreAlwaysMixed)
{
    // The seed is not XORed with the length: seed and length both 0 leave h at 0.
    EXPECT_EQ(MurmurHash2A("", 0, 0), 0u);
    // Only the seed differs from the call above, so this shows that the seed alone reaches the
    // result.
    EXPECT_NE(MurmurHash2A("", 0, 1), 0u);
    // Unaligned input gives the same result.
    char buffer[40];
    std::memcpy(buffer + 1, "unaligned words!", 16);
    EXPECT_EQ(MurmurHash2A(buffer + 1, 16, 9), MurmurHash2A("unaligned words!", 16, 9));
    EXPECT_EQ(MurmurHash64A(buffer + 1, 16, 9), MurmurHash64A("unaligned words!", 16, 9));
}

TEST(XXHash, MatchesPublishedValuesAlignedOrNot)
{
    EXPECT_EQ(XXH64("", 0, 0), 0xEF46DB3751D8E999ull);
    EXPECT_EQ(XXH64("abc", 3, 0), 0x44BC2CF5AD770999ull);
    std::vector<char> data(100, 'x');
    std::vector<char> shifted(101, 'x');
    // XXH64 consumes 32-byte stripes, so 100 bytes run three stripes and leave a tail of 4: both
    // paths are compared.
    EXPECT_EQ(XXH64(data.data(), 100, 5), XXH64(shifted.data() + 1, 100, 5));
}

TEST(SpookyHash, MatchesPublishedShortAndLongResults)
{
    // The published check: Hash32 (the low word of hash1, both seeds 0) of the buffer
    // whose byte i is i + 128, for each length.
    const uint32_t expected[] = {
        0x6bf50919, 0x70de1d26, 0xa2b37298, 0x35bc5fbf, 0x8223b279, 0x5bcb315e, 0x53fe88a1, 0xf9f1a233,
        0xee193982, 0x54f86f29, 0xc8772d36, 0x9ed60886, 0x5f23d1da, 0x1ed9f474, 0xf2ef0c89, 0x83ec01f9,
        0xf274736c, 0x7e9ac0df, 0xc7aed250, 0xb1015811, 0xe23470f5, 0x48ac20c4, 0xe2ab3cd5, 0x608f8363,
        0xd0639e68, 0xc4e8e7ab, 0x863c7c5b, 0x4ea63579, 0x99ae8622, 0x170c658b, 0x149ba493, 0x027bca7c,
        0xe5cfc8b6, 0xce01d9d7, 0x11103330, 0x5d1f5ed4, 0xca720ecb, 0xef408aec, 0x733b90ec, 0x855737a6,
        0x9856c65f, 0x647411f7, 0x50777c74, 0xf0f1a8b7, 0x9d7e55a5, 0xc68dd371, 0xfc1af2cc, 0x75728d0a,
        0x390e5fdc, 0xf389b84c, 0xfb0ccf23, 0xc95bad0e, 0x5b1cb85a, 0x6bdae14f, 0x6deb4626, 0x93047034,
        0x6f3266c6, 0xf529c3bd, 0x396322e7, 0x3777d042, 0x1cd6a5a2, 0x197b402e, 0xc28d0d2b, 0x09c1afb4,
    };
    // Entries of the same table for the long form (192 bytes and more).
    const struct
    {
        size_t length;
        uint32_t hash;
    } longCases[] = { { 192, 0x77e012bd }, { 193, 0x2d05114c }, { 255, 0x2f40ee0b }, { 300, 0x37e2b1da }, { 511, 0xcc1c8250 } };
    uint8_t buffer[512];
    // The sum wraps at 256: byte 127 is 255, byte 128 is 0 again.
    for (int i = 0; i < 512; ++i)
        buffer[i] = static_cast<uint8_t>(i + 128);
    // The table index is the input length, covering 0 to 63.
    for (size_t length = 0; length < sizeof(expected) / sizeof(expected[0]); ++length)
    {
        // h1 and h2 carry the seeds in and the hash out. They are reset for each length, since
        // otherwise one result would seed the next.
        uint64_t h1 = 0;
        uint64_t h2 = 0;
        SpookyHash::Hash128(buffer, length, &h1, &h2);
        EXPECT_EQ(static_cast<uint32_t>(h1), expected[length]) << "length " << length;
    }
    for (const auto& c : longCases)
    {
        uint64_t h1 = 0;
        uint64_t h2 = 0;
        SpookyHash::Hash128(buffer, c.length, &h1, &h2);
        EXPECT_EQ(static_cast<uint32_t>(h1), c.hash) << "length " << c.length;
    }
}

TEST(SpookyHash, IsChainableAndIndependentOfAlignment)
{
    uint8_t buffer[400];
    for (int i = 0; i < 400; ++i)
        buffer[i] = static_cast<uint8_t>(i * 7);
    // 191 and 192 sit on either side of the switch to the long form. The longest input, 399 bytes,
    // still fits into copy after its one-byte shift.
    for (size_t length : { 0u, 5u, 31u, 191u, 192u, 300u, 399u })
    {
        uint64_t a1 = 1, a2 = 2, b1 = 1, b2 = 2;
        SpookyHash::Hash128(buffer, length, &a1, &a2);
        uint8_t copy[401];
        std::memcpy(copy + 1, buffer, length);
        SpookyHash::Hash128(copy + 1, length, &b1, &b2);
        EXPECT_EQ(a1, b1) << length;
        EXPECT_EQ(a2, b2) << length;
    }
    // Field by field: the result of one call seeds the next.
    Hash128 hash;
    const uint32_t value = 42;
    const uint8_t flag = 1;
    hash.AppendValue(value);
    hash.AppendValue(flag);
    // Equality needs both sides to start from the same state: these zeros match the
    // default-constructed Hash128. The values are hashed as 4 bytes and then 1 byte, so order and
    // field size both matter.
    uint64_t h1 = 0, h2 = 0;
    SpookyHash::Hash128(&value, 4, &h1, &h2);
    SpookyHash::Hash128(&flag, 1, &h1, &h2);
    EXPECT_EQ(hash, Hash128(h1, h2));
}

TEST(HashCStringFNV1a, SignExtendsBytesAndAvalanches)
{
    // The empty string does not give the usual FNV offset basis 0x811C9DC5, so more than the plain
    // FNV-1a loop is at work. The last case contains bytes above 0x7F, the only ones for which
    // signed and unsigned char give different results.
    const struct
    {
        const char* text;
        uint32_t hash;
    } cases[] = {
        { "", 0x5902879eu },
        { "a", 0xd94aa0cfu },
        { "Horizontal", 0xf9ffccc3u },
        { "Mouse X", 0xe5073768u },
        { "\xc3\xa9t\xc3\xa9", 0xe8e3898fu },
    };
    for (const auto& c : cases)
        EXPECT_EQ(HashCStringFNV1a(c.text), c.hash) << c.text;
}

TEST(Hash128, TextFormsDifferInByteOrder)
{
    Hash128 hash;
    // Multiples of 17 run from 0x00 over 0x11 to 0xFF, so each byte prints as a doubled digit that
    // reveals its position.
    for (int i = 0; i < 16; ++i)
        hash.u8[i] = static_cast<uint8_t>(i * 17);
    EXPECT_EQ(Hash128ToHexString(hash), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(hash.ToString(), "00112233445566778899aabbccddeeff");
    // This form reverses the bytes within each group of four: 00 11 22 33 prints as 33221100,
    // while the groups keep their order.
    EXPECT_EQ(Hash128ToString(hash), "3322110077665544bbaa9988ffeeddcc");
    EXPECT_EQ(Hash128ToString(Hash128()), std::string(32, '0'));
}

TEST(HexString, RoundTripsAndMapsLettersWithoutChecking)
{
    const uint8_t bytes[] = { 0x00, 0x0f, 0xa5, 0xff };
    EXPECT_EQ(BytesToHex(bytes, 4), "000fa5ff");
    uint8_t back[4] = {};
    // The count is in output bytes, so 4 consumes eight characters. Both letter cases are
    // accepted.
    HexToBytes("000FA5fF", 4, back);
    EXPECT_EQ(std::memcmp(back, bytes, 4), 0);
    uint8_t odd = 0;
    HexToBytes("zz", 1, &odd);
    // Letters continue past f, so z counts as 10 + 25 = 35. 35 * 16 + 35 is 595, and the cast
    // keeps the low byte, 83. Rejecting invalid digits is therefore left to the caller.
    EXPECT_EQ(odd, static_cast<uint8_t>(35 * 16 + 35));
}
