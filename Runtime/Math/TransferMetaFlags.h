// Field meta flags the math types' field lists pass to the transfer kinds (the same values the
// serialization layer defines; this module sits below it).
#pragma once

#include <cstdint>

enum : uint32_t
{
    kMathMetaFlagNone = 0,
    // The field is not shown by inspectors.
    kMathMetaFlagHideInEditor = 0x1,
    // A vector or rotation value that text writers keep on one line.
    kMathMetaFlagCompactValue = 0x200000,
};
