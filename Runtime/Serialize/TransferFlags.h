// Transfer flags carried by every transfer object and the field meta flags this module acts on.
#pragma once

#include <cstdint>

enum : uint32_t
{
    kTransferMapPersistentIDs = 0x1,
    kTransferOmitFlaggedIndices = 0x20,
    kTransferFromSerializedFile = 0x100,
    kTransferSwapEndian = 0x200,
    kTransferSkipOwnerReference = 0x4000,
    kTransferOnLoadingThread = 0x800000,
    kTransferBuiltinResources = 0x1000000,
};

enum : uint32_t
{
    kMetaFlagNone = 0,
    kMetaFlagHideInEditor = 0x1,
    kMetaFlagCollectReferences = 0x40,
    kMetaFlagOmitIndex = 0x1000,
    kMetaFlagAlignBytes = 0x4000,
    kMetaFlagAnyChildAligns = 0x8000,
};
