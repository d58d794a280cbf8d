// The common-string block: 100 zero-terminated texts back to back in one constant block
// of 1,043 bytes. A text's offset is its position in the block; type trees refer to these
// texts by offset (written with the top bit set). The table hashes the texts (ELF hash,
// 19 buckets) so equal texts elsewhere can be mapped to the shared copy.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

enum : uint32_t
{
    kCommonStringBlockSize = 1043,
    kCommonStringCount = 100,
    kCommonStringEmptyOffset = 1042,
    kCommonStringBucketCount = 19,
};

const char* GetCommonStringBlock();
// True when the pointer lies inside the block.
bool IsCommonString(const char* text);
// The text starting at offset, or null when offset is not the start of a text.
const char* GetCommonStringAtOffset(uint32_t offset);
// The offset of the common text equal to text, or -1 when there is none.
int32_t GetCommonStringOffset(const char* text);

class CommonStringTable
{
public:
    CommonStringTable();

    // Null stays null; a pointer into the block comes back unchanged; otherwise the
    // common copy of an equal text, or null.
    const char* Lookup(const char* text) const;

    // ELF hash over sign-extended bytes.
    static uint32_t Hash(const char* text);

private:
    struct Entry
    {
        uint32_t hash;
        const char* text;
    };
    dynamic_array<Entry> m_Buckets[kCommonStringBucketCount];
};

// The table; null before the init/clean-up pairs have run and after clean-up.
CommonStringTable* GetCommonStringTable();
