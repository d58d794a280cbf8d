// New random (version 4) UUIDs.
#pragma once

#include <cstdint>

// Fills 16 bytes with a new UUID from the system's random source; false (after an
// error, with the bytes zeroed) when no random bytes can be had.
bool CreateGUID(uint8_t out[16]);
