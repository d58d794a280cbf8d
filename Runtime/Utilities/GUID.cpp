/*
 * Fills the buffer from the system's random source, then fixes six bits of it, which leaves 122
 * random ones.
 */
#include "Runtime/Utilities/GUID.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

#include "Runtime/Utilities/Logging.h"

bool CreateGUID(uint8_t out[16])
{
    size_t filled = 0;
    while (filled < 16)
    {
        // A call may deliver fewer bytes than asked for, so each pass requests only the rest.
        const ssize_t got = getrandom(out + filled, 16 - filled, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            std::memset(out, 0, 16);
            ErrorString("CreateGUID: no random bytes available");
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    out[6] = static_cast<uint8_t>((out[6] & 0x0F) | 0x40); // version 4
    out[8] = static_cast<uint8_t>((out[8] & 0x3F) | 0x80); // RFC 4122 variant
    return true;
}
