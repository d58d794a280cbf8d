// A serialized reference to a byte range of another file.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

// Names a source and a byte range within it; one templated Transfer passes the three fields to
// whichever transfer function it is given.
struct StreamedResource
{
    core::string m_Source;
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;

    static const char* GetTypeString() { return "StreamedResource"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Source, "m_Source");
        transfer.Transfer(m_Offset, "m_Offset");
        transfer.Transfer(m_Size, "m_Size");
    }

    // All three fields must match, so the same range under a differently spelled source compares
    // unequal.
    bool operator==(const StreamedResource& other) const
    {
        return m_Source == other.m_Source && m_Offset == other.m_Offset && m_Size == other.m_Size;
    }
    bool operator!=(const StreamedResource& other) const { return !(*this == other); }
};
