#include "Runtime/Utilities/SHA1HexDigest.h"

#include <openssl/sha.h>

core::string SHA1HexDigest(const void* bytes, size_t length)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(static_cast<const unsigned char*>(bytes), length, digest);
    static const char kDigits[] = "0123456789abcdef";
    char text[SHA_DIGEST_LENGTH * 2];
    for (int i = 0; i < SHA_DIGEST_LENGTH; ++i)
    {
        text[2 * i] = kDigits[digest[i] >> 4];
        text[2 * i + 1] = kDigits[digest[i] & 15];
    }
    return core::string(text, sizeof(text));
}
