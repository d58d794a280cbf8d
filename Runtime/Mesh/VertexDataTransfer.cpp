// The stored form of VertexData: the channel mask, the vertex count, the channel records (eight;
// older files hold six or none) and the data block. Streams are rebuilt from the records. A
// block shorter than the layout needs for the stored vertex count is not read, so nothing reads
// past it later.
#include <cstring>

#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace vertexdatatransfer
{
// The record as stored, copied field by field to and from ChannelInfo. Its zero defaults describe
// an absent channel, because ReadChannels takes dimension 0 as not present.
struct StoredChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;

    static const char* GetTypeString() { return "ChannelInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Reading and writing share this method, so the names and order of the fields agree in
        // both directions; changing either changes the stored form.
        transfer.Transfer(stream, "stream");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(format, "format");
        transfer.Transfer(dimension, "dimension");
    }
};

// Old bit order: bits 0-4 keep their places, bit 5 (tangent) becomes bit 7.
uint32_t ConvertOldChannelMask(uint32_t mask)
{
    // 0x2B (bits 0, 1, 3 and 5) gives 0x0B | 0x80 = 0x8B. Bits 6 and up of the old mask are
    // dropped.
    return (mask & 0x1F) | ((mask & 0x20) != 0 ? (1u << kVertexChannelTangent) : 0);
}
} // namespace vertexdatatransfer

// Reads mask, count and records, then lets UpdateStreams rebuild the layout. That leaves in
// m_DataSize the bytes the layout needs, which Transfer compares with the block.
template<class TransferFunction>
void VertexData::ReadChannels(TransferFunction& transfer)
{
    using vertexdatatransfer::StoredChannelInfo;
    dynamic_array<StoredChannelInfo> stored(kMemTempAlloc);
    transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
    transfer.Transfer(m_VertexCount, "m_VertexCount");
    transfer.Transfer(stored, "m_Channels");

    m_Channels = {};
    if (stored.size() == kVertexChannelCount)
    {
        for (int32_t c = 0; c < kVertexChannelCount; ++c)
            m_Channels.channels[c] = ChannelInfo{stored[c].stream, stored[c].offset, stored[c].format, stored[c].dimension};
    }
    else if (stored.size() == 6)
    {
        // The sixth record is the tangent, as bit 5 is in the old mask; channels 5 and 6 stay
        // absent.
        static const int32_t kTargets[6] = {0, 1, 2, 3, 4, kVertexChannelTangent};
        for (int32_t i = 0; i < 6; ++i)
            m_Channels.channels[kTargets[i]] = ChannelInfo{stored[i].stream, stored[i].offset, stored[i].format, stored[i].dimension};
        // An 8-bit color counts as four components whatever dimension its record holds.
        ChannelInfo& color = m_Channels.channels[kVertexChannelColor];
        if (color.format == kFormatUNorm8)
            color.dimension = 4;
    }
    else if (stored.empty())
        m_CurrentChannels = vertexdatatransfer::ConvertOldChannelMask(m_CurrentChannels);
    else
    {
        // With no records taken over and an empty mask, the default path below builds a layout
        // without channels.
        ErrorString("Unknown shader channel count");
        m_CurrentChannels = 0;
    }

    uint32_t present = 0;
    VertexStreamMasks masks = {};
    for (int32_t c = 0; c < kVertexChannelCount; ++c)
    {
        const ChannelInfo& info = m_Channels.channels[c];
        if (info.dimension == 0)
            continue;
        present |= 1u << c;
        if (info.stream < kMaxVertexDataStreams)
            masks.masks[info.stream] |= 1u << c;
    }
    // Records describe the layout; without any, the mask chooses default formats in one stream.
    if (present != 0)
    {
        // Formats are taken while m_Channels still holds the records, which the next lines clear.
        // The stored offsets are not handed on, only streams and formats.
        const VertexChannelFormats formats = GetChannelFormats();
        m_CurrentChannels = 0;
        m_Channels = {};
        UpdateStreams(m_VertexCount, present, ~present, masks, formats);
    }
    else
    {
        const uint32_t mask = m_CurrentChannels;
        m_CurrentChannels = 0;
        UpdateStreams(m_VertexCount, mask, ~mask, kDefaultStreamLayout, kDefaultVertexChannelFormats);
    }
}

template<class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    if (!transfer.IsReading())
    {
        using vertexdatatransfer::StoredChannelInfo;
        dynamic_array<StoredChannelInfo> stored(kVertexChannelCount, kMemTempAlloc);
        for (int32_t c = 0; c < kVertexChannelCount; ++c)
        {
            const ChannelInfo& info = m_Channels.channels[c];
            stored[c] = StoredChannelInfo{info.stream, info.offset, info.format, info.dimension};
        }
        transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
        transfer.Transfer(m_VertexCount, "m_VertexCount");
        transfer.Transfer(stored, "m_Channels");
        // Without a block the header says 0 bytes, whatever m_DataSize holds.
        int32_t size = m_Data != nullptr ? int32_t(m_DataSize) : 0;
        transfer.TransferTypelessDataHeader(size, "m_DataSize");
        transfer.TransferTypelessData(uint32_t(size), m_Data);
        return;
    }

    // Must be taken before ReadChannels, which replaces m_DataSize with the new layout's need.
    const uint32_t blockSize = m_Data != nullptr ? m_DataSize : 0;
    ReadChannels(transfer);
    const uint32_t needed = m_DataSize;
    int32_t size = 0;
    transfer.TransferTypelessDataHeader(size, "m_DataSize");
    // Without stored bytes the block stays, as long as it covers the layout just read.
    if (!DidReadLastField(transfer))
    {
        // A block of 96 bytes is dropped when the layout needs 128; a block of 128 stays for a
        // need of 96, and m_DataSize goes back to 128.
        if (m_Data != nullptr && blockSize < needed)
            DropShortVertexData(blockSize, needed);
        else if (m_Data != nullptr)
            m_DataSize = blockSize;
        return;
    }
    FreeData();
    if (uint32_t(size) < needed)
    {
        // The stored bytes still pass through the transfer, with no destination, before the layout
        // is reset.
        transfer.TransferTypelessData(uint32_t(size), nullptr);
        DropShortVertexData(uint32_t(size), needed);
        return;
    }
    // AllocateBlock takes no size argument, so m_DataSize is set first. Stored bytes beyond the
    // need are kept.
    m_DataSize = uint32_t(size);
    AllocateBlock();
    transfer.TransferTypelessData(uint32_t(size), m_Data);
    if (transfer.ConvertEndianess())
        SwapEndianness();
}

void VertexData::DropShortVertexData(uint32_t size, uint32_t needed)
{
    // Logged before the reset below, while m_VertexCount still holds the stored count.
    ErrorStringMsg("The stored vertex data holds %u bytes but its layout needs %u for %u vertices; no vertex data is read",
                   size, needed, m_VertexCount);
    FreeData();
    m_Channels = {};
    m_CurrentChannels = 0;
    UpdateStreams(0, 0, kVertexChannelMaskAll, kDefaultStreamLayout, kDefaultVertexChannelFormats);
}

// The template bodies live in this source file, so each transfer type used elsewhere needs a line
// here or its callers fail to link.
template void VertexData::Transfer(BinaryWriteTransfer&);
template void VertexData::Transfer(BinaryReadTransfer&);
template void VertexData::Transfer(ReferenceRemapTransfer&);
template void VertexData::Transfer(TypeTreeBuildTransfer&);
template void VertexData::Transfer(SwappedBinaryReadTransfer&);
template void VertexData::Transfer(ConvertingReadTransfer&);
