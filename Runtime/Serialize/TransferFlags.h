// Transfer flags carried by every transfer object and the field meta flags this module acts on.
#pragma once

#include <cstdint>

#include "Runtime/Core/ObjectTransfer.h"

enum : uint32_t
{
    kMetaFlagNone = 0,
    kMetaFlagHideInEditor = 0x1,
    kMetaFlagCollectReferences = 0x40,
    kMetaFlagOmitIndex = 0x1000,
    kMetaFlagAlignBytes = 0x4000,
    kMetaFlagAnyChildAligns = 0x8000,
};
