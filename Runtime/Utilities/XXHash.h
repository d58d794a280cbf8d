// xxHash64 comes from libxxhash: XXH64 (data, length, seed).
#pragma once

#include <xxhash.h>
