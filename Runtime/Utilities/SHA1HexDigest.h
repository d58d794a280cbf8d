// The SHA-1 digest (FIPS 180) of bytes as 40 lower-case hexadecimal digits: how download-cache
// entries are named.
#pragma once

#include <cstddef>

#include "Runtime/Utilities/EngineString.h"

core::string SHA1HexDigest(const void* bytes, size_t length);
