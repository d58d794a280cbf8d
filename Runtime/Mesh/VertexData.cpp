/*
 * Turns a channel mask, formats and stream masks into strides and offsets, and moves vertex values
 * between such layouts. UpdateStreams computes the layout without touching memory, so Resize saves
 * the old one first, then either reallocates in place or allocates a zeroed block and converts
 * into it. ConvertVertexChannels does the moving channel by channel: a plain strided copy for
 * equal formats, a typed conversion for supported pairs, a logged error otherwise. Blocks are
 * owned and freed by the record unless m_External marks them as the caller's memory. A failed
 * allocation leaves a layout with a null block, which the data methods check for.
 */
#include "Runtime/Mesh/VertexData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Math/HalfFloat.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

// In bytes these are 12, 12, 4, four times 8, and 16, so a vertex with all eight channels takes 76
// bytes.
const VertexChannelFormats kDefaultVertexChannelFormats = {
    {{kFormatFloat32, 3}, {kFormatFloat32, 3}, {kFormatUNorm8, 4}, {kFormatFloat32, 2}, {kFormatFloat32, 2},
     {kFormatFloat32, 2}, {kFormatFloat32, 2}, {kFormatFloat32, 4}}};
const VertexStreamMasks kDefaultStreamLayout = {{kVertexChannelMaskAll, 0, 0, 0}};
// 131 is bits 0, 1 and 7; 124 is bits 2 to 6. Together they cover each channel once. With the
// default formats stream 0 has a stride of 40 and stream 1 a stride of 36.
const VertexStreamMasks kSkinnedStreamLayout = {{131, 124, 0, 0}};

namespace vertexdata
{
constexpr uint32_t kBlockAlignment = 32;
// Extra zeroed bytes behind the last stream. They are added at allocation and are not counted in
// m_DataSize.
constexpr uint32_t kBlockPadding = 16;
constexpr uint32_t kStreamAlignment = 16;

// Returns null when the allocation fails. The sum is made in size_t so that a size near the 32-bit
// limit does not wrap when the padding is added.
uint8_t* AllocateZeroedBlock(uint32_t dataSize)
{
    uint8_t* block = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(kMemVertexData, size_t(dataSize) + kBlockPadding, kBlockAlignment));
    if (block != nullptr)
        std::memset(block, 0, size_t(dataSize) + kBlockPadding);
    return block;
}

// Clamps to 0..1 and rounds to nearest by adding a half before truncation: 0.5 gives 127.5 + 0.5 =
// 128, and exactly 1.0 gives 255.5, truncated to 255.
uint8_t FloatToUNorm8(float v)
{
    if (v <= 0.0f)
        return 0;
    if (v > 1.0f)
        return 255;
    return uint8_t(v * 255.0f + 0.5f);
}

// Clamps to -1..1 and maps to -127..127, so -128 is never written and the range stays symmetric.
int8_t FloatToSNorm8(float v)
{
    if (v < -1.0f)
        v = -1.0f;
    if (v > 1.0f)
        return 127;
    // Floor is needed for negative values, where a cast would round towards zero: -0.9 gives
    // -114.3 + 0.5 = -113.8, which floors to -114 but would truncate to -113.
    return int8_t(std::floor(v * 127.0f + 0.5f));
}

// Must list the same pairs as the switch in ConvertFormats: a pair accepted here without a case
// there would be skipped with no error. Every conversion has float32 on one side, and nothing
// converts to float16.
bool IsSupportedConversion(uint8_t from, uint8_t to)
{
    if (to == kFormatFloat32)
        return from == kFormatFloat16 || from == kFormatUNorm8 || from == kFormatSNorm8;
    return from == kFormatFloat32 && (to == kFormatUNorm8 || to == kFormatSNorm8);
}



// The size is a template argument so that memcpy gets a constant and can become a few plain moves
// instead of a call per vertex.
template<size_t kBytes>
void CopyFixed(const uint8_t* source, uint32_t sourceStride, uint8_t* destination, uint32_t destinationStride,
               uint32_t count)
{
    for (uint32_t v = 0; v < count; ++v)
        std::memcpy(destination + size_t(v) * destinationStride, source + size_t(v) * sourceStride, kBytes);
}

void CopySameFormat(const uint8_t* source, uint32_t sourceStride, uint32_t sourceBytes, uint8_t* destination,
                    uint32_t destinationStride, uint32_t destinationBytes, uint32_t count)
{
    // A destination with fewer components takes the leading ones and drops the rest; float3 into
    // float2 copies 8 of the 12 bytes.
    if (destinationBytes <= sourceBytes)
    {
        switch (destinationBytes)
        {
            case 4: CopyFixed<4>(source, sourceStride, destination, destinationStride, count); return;
            case 8: CopyFixed<8>(source, sourceStride, destination, destinationStride, count); return;
            case 12: CopyFixed<12>(source, sourceStride, destination, destinationStride, count); return;
            default: break;
        }
        for (uint32_t v = 0; v < count; ++v)
            std::memcpy(destination + size_t(v) * destinationStride, source + size_t(v) * sourceStride, destinationBytes);
        return;
    }
    for (uint32_t v = 0; v < count; ++v)
    {
        uint8_t* d = destination + size_t(v) * destinationStride;
        std::memcpy(d, source + size_t(v) * sourceStride, sourceBytes);
        // Zero goes into every added component, also the fourth one of a position; the format
        // conversions below put one there instead.
        std::memset(d + sourceBytes, 0, destinationBytes - sourceBytes);
    }
}

// One converted component; the reader and writer are inlined per format pair.
struct ReadFloat32
{
    // Read through memcpy because a float may lie at an address that is not a multiple of 4, for
    // example behind a channel of two bytes.
    static float Read(const uint8_t* value, uint32_t i)
    {
        float out;
        std::memcpy(&out, value + 4 * i, 4);
        return out;
    }
};
struct ReadFloat16
{
    static float Read(const uint8_t* value, uint32_t i)
    {
        uint16_t half;
        std::memcpy(&half, value + 2 * i, 2);
        return HalfToFloat(half);
    }
};
struct ReadUNorm8
{
    static float Read(const uint8_t* value, uint32_t i) { return float(value[i]) / 255.0f; }
};
// The factor is about 1/127, the inverse of FloatToSNorm8: 127 reads as roughly 1. The cast to
// int8_t restores the sign of the stored byte.
struct ReadSNorm8
{
    static float Read(const uint8_t* value, uint32_t i) { return float(int8_t(value[i])) * 0.007874016f; }
};

// Components the source lacks become 0, except the fourth of a position, which becomes 1. A
// two-component position widened to four therefore ends as (x, y, 0, 1). The caller keeps shared
// and dimension at 4 or less, the size of the local array.
template<class Reader>
void ConvertToFloat32(int32_t channel, uint32_t shared, uint32_t dimension, const uint8_t* source, uint32_t sourceStride,
                      uint8_t* destination, uint32_t destinationStride, uint32_t count)
{
    for (uint32_t v = 0; v < count; ++v)
    {
        const uint8_t* s = source + size_t(v) * sourceStride;
        float out[4] = {0.0f, 0.0f, 0.0f, channel == kVertexChannelPosition ? 1.0f : 0.0f};
        for (uint32_t i = 0; i < shared; ++i)
            out[i] = Reader::Read(s, i);
        std::memcpy(destination + size_t(v) * destinationStride, out, 4 * dimension);
    }
}

// kOne is the packed form of 1.0 for the target format, 255 or 127, and fills a missing fourth
// position component. The writer is a template argument, so each format gets its own loop without
// an indirect call.
template<uint8_t (*kWrite)(float), uint8_t kOne>
void ConvertFromFloat32(int32_t channel, uint32_t shared, uint32_t dimension, const uint8_t* source, uint32_t sourceStride,
                        uint8_t* destination, uint32_t destinationStride, uint32_t count)
{
    // A channel packed on its own on both sides (a colour stream, say) converts as one flat run of
    // components, which the compiler turns into vector code.
    if (shared == dimension && sourceStride == 4 * shared && destinationStride == dimension)
    {
        const size_t components = size_t(count) * dimension;
        for (size_t i = 0; i < components; ++i)
        {
            float in;
            std::memcpy(&in, source + 4 * i, 4);
            destination[i] = kWrite(in);
        }
        return;
    }
    for (uint32_t v = 0; v < count; ++v)
    {
        float in[4];
        std::memcpy(in, source + size_t(v) * sourceStride, 4 * shared);
        uint8_t out[4] = {0, 0, 0, channel == kVertexChannelPosition ? kOne : uint8_t(0)};
        for (uint32_t i = 0; i < shared; ++i)
            out[i] = kWrite(in[i]);
        std::memcpy(destination + size_t(v) * destinationStride, out, dimension);
    }
}

// Gives the signed writer the uint8_t signature that ConvertFromFloat32 takes. The bits are kept:
// -127 is stored as 129, and ReadSNorm8 turns it back.
uint8_t FloatToSNorm8Byte(float v)
{
    return uint8_t(FloatToSNorm8(v));
}

// Expects a pair accepted by IsSupportedConversion; for others the default case writes nothing.
void ConvertFormats(int32_t channel, const ChannelInfo& from, const uint8_t* source, uint32_t sourceStride,
                    const ChannelInfo& to, uint8_t* destination, uint32_t destinationStride, uint32_t count)
{
    // Components present on both sides are converted; the remaining ones up to the destination's
    // dimension are filled. The limit of 4 protects the four-element arrays of the converters.
    const uint32_t shared = std::min<uint32_t>(std::min(from.dimension, to.dimension), 4);
    const uint32_t dimension = std::min<uint32_t>(to.dimension, 4);
    // Formats are below 8, so this key is unique per pair: UNorm8 to float32 is 2 * 8 + 0 = 16,
    // float32 to SNorm8 is 0 * 8 + 3 = 3.
    switch (from.format * 8 + to.format)
    {
        case kFormatFloat16 * 8 + kFormatFloat32:
            ConvertToFloat32<ReadFloat16>(channel, shared, dimension, source, sourceStride, destination, destinationStride, count);
            break;
        case kFormatUNorm8 * 8 + kFormatFloat32:
            ConvertToFloat32<ReadUNorm8>(channel, shared, dimension, source, sourceStride, destination, destinationStride, count);
            break;
        case kFormatSNorm8 * 8 + kFormatFloat32:
            ConvertToFloat32<ReadSNorm8>(channel, shared, dimension, source, sourceStride, destination, destinationStride, count);
            break;
        case kFormatFloat32 * 8 + kFormatUNorm8:
            ConvertFromFloat32<&FloatToUNorm8, 255>(channel, shared, dimension, source, sourceStride, destination,
                                                    destinationStride, count);
            break;
        case kFormatFloat32 * 8 + kFormatSNorm8:
            ConvertFromFloat32<&FloatToSNorm8Byte, 127>(channel, shared, dimension, source, sourceStride, destination,
                                                        destinationStride, count);
            break;
        default: break;
    }
}
} // namespace vertexdata

// Bytes of one component, indexed by VertexChannelFormat. An unknown format gives 0, so such a
// channel takes no room in a stride.
uint32_t GetVertexFormatSize(uint8_t format)
{
    static const uint8_t kSizes[] = {4, 2, 1, 1, 4};
    return format < sizeof(kSizes) ? kSizes[format] : 0;
}

// Entries of offsets outside the mask are not written. With all default channels the offsets are
// 0, 12, 24, 28, 36, 44, 52 and 60.
uint32_t GetVertexStreamStrides(uint32_t mask, const VertexChannelFormats& formats, uint8_t* offsets)
{
    uint32_t stride = 0;
    for (int32_t c = 0; c < kVertexChannelCount; ++c)
    {
        if ((mask & (1u << c)) == 0)
            continue;
        if (offsets != nullptr)
            offsets[c] = uint8_t(stride);
        stride += GetVertexFormatSize(formats.channels[c].format) * formats.channels[c].dimension;
    }
    return stride;
}

// Channels of the mask should exist on both sides, and both blocks must hold vertexCount vertices,
// as no size is checked here. The blocks must not overlap, since values are moved with memcpy.
void ConvertVertexChannels(uint32_t vertexCount, uint32_t channelMask, const VertexStreamInfo* sourceStreams,
                           const ChannelInfo* sourceChannels, const uint8_t* sourceData,
                           const VertexStreamInfo* destinationStreams, const ChannelInfo* destinationChannels,
                           uint8_t* destinationData)
{
    for (int32_t c = 0; c < kVertexChannelCount; ++c)
    {
        if ((channelMask & (1u << c)) == 0)
            continue;
        const ChannelInfo& from = sourceChannels[c];
        const ChannelInfo& to = destinationChannels[c];
        const VertexStreamInfo& fromStream = sourceStreams[from.stream];
        const VertexStreamInfo& toStream = destinationStreams[to.stream];
        // A channel's first value lies at its stream's offset in the block plus its own offset
        // inside the vertex; the stream's stride leads to the next vertex.
        const uint8_t* source = sourceData + fromStream.offset + from.offset;
        uint8_t* destination = destinationData + toStream.offset + to.offset;
        if (from.format == to.format)
        {
            const uint32_t size = GetVertexFormatSize(from.format);
            vertexdata::CopySameFormat(source, fromStream.stride, size * from.dimension, destination, toStream.stride,
                                       size * to.dimension, vertexCount);
        }
        else if (vertexdata::IsSupportedConversion(from.format, to.format))
            vertexdata::ConvertFormats(c, from, source, fromStream.stride, to, destination, toStream.stride, vertexCount);
        else
            ErrorString("Unsupported conversion of vertex formats");
    }
}

VertexData::~VertexData()
{
    FreeData();
}

// m_External is not copied and stays false: a copy of an external record gets its own block and
// frees it. A source without a block gives a copy with the layout alone.
VertexData::VertexData(const VertexData& other)
    : m_Channels(other.m_Channels), m_VertexSize(other.m_VertexSize), m_CurrentChannels(other.m_CurrentChannels),
      m_VertexCount(other.m_VertexCount), m_DataSize(other.m_DataSize), m_Batchable(other.m_Batchable)
{
    std::memcpy(m_Streams, other.m_Streams, sizeof(m_Streams));
    if (other.m_Data != nullptr)
    {
        AllocateBlock();
        if (m_Data != nullptr)
            std::memcpy(m_Data, other.m_Data, m_DataSize);
    }
}

uint32_t VertexData::BuildChannelsFromMask(uint32_t mask, const VertexChannelFormats& formats, VertexChannelLayout& layout)
{
    uint32_t stride = 0;
    for (int32_t c = 0; c < kVertexChannelCount; ++c)
    {
        if ((mask & (1u << c)) == 0)
            continue;
        const VertexChannelFormat2& f = formats.channels[c];
        layout.channels[c] = ChannelInfo{0, uint8_t(stride), f.format, f.dimension};
        stride += GetVertexFormatSize(f.format) * f.dimension;
    }
    return stride;
}

// A channel in both masks takes A's format. The merged table starts as B's and is overwritten
// where A has the channel, then laid out in one pass.
uint32_t VertexData::CopyChannelsFromLayout(uint32_t maskA, const VertexChannelFormats& formatsA, uint32_t maskB,
                                            const VertexChannelFormats& formatsB, VertexChannelLayout& layout)
{
    VertexChannelFormats merged = formatsB;
    for (int32_t c = 0; c < kVertexChannelCount; ++c)
        if ((maskA & (1u << c)) != 0)
            merged.channels[c] = formatsA.channels[c];
    return BuildChannelsFromMask(maskA | maskB, merged, layout);
}

// Any owned block is freed before the pointer is replaced. Three floats for 100 vertices give a
// stride of 12 and a data size of 1200, with no padding counted or required. The array must
// outlive its use through this record.
void VertexData::InitExternalChannel(void* data, uint32_t vertexCount, int32_t channel, VertexChannelFormat2 format)
{
    FreeData();
    m_Channels = {};
    std::memset(m_Streams, 0, sizeof(m_Streams));
    const uint32_t stride = GetVertexFormatSize(format.format) * format.dimension;
    m_Channels.channels[channel] = ChannelInfo{0, 0, format.format, format.dimension};
    m_Streams[0] = VertexStreamInfo{1u << channel, 0, uint8_t(stride)};
    m_VertexSize = stride;
    m_VertexCount = vertexCount;
    m_DataSize = vertexCount * stride;
    m_CurrentChannels = 1u << channel;
    m_Data = static_cast<uint8_t*>(data);
    m_External = true;
}

// Kept channels retain their format and dimension; added ones take theirs from formats. The stream
// masks must not share a channel, or the later stream would take over its record while the earlier
// one still counts its bytes.
void VertexData::UpdateStreams(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
                               const VertexStreamMasks& streamMasks, const VertexChannelFormats& formats)
{
    const uint32_t old = m_CurrentChannels;
    m_CurrentChannels = 0;
    m_VertexCount = vertexCount;
    m_VertexSize = 0;
    uint32_t offset = 0;
    for (uint32_t s = 0; s < kMaxVertexDataStreams; ++s)
    {
        m_Streams[s] = VertexStreamInfo{};
        // A channel in both the add and remove masks stays, with the new format. A channel that no
        // stream mask contains is dropped, even when it was asked for.
        const uint32_t mask = (addChannels | (old & ~removeChannels)) & streamMasks.masks[s];
        if (mask == 0)
            continue;
        m_CurrentChannels |= mask;
        uint32_t stride = 0;
        for (int32_t c = 0; c < kVertexChannelCount; ++c)
        {
            if ((mask & (1u << c)) == 0)
                continue;
            ChannelInfo& info = m_Channels.channels[c];
            info.stream = uint8_t(s);
            info.offset = uint8_t(stride);
            if ((addChannels & (1u << c)) != 0)
            {
                info.format = formats.channels[c].format;
                info.dimension = formats.channels[c].dimension;
            }
            stride += GetVertexFormatSize(info.format) * info.dimension;
        }
        // Rounds up to the next multiple of 16; the end of the last stream is not rounded. Three
        // vertices in the skinned layout fill 120 bytes of stream 0, stream 1 starts at 128, and
        // the data size is 128 + 108 = 236.
        offset = (offset + vertexdata::kStreamAlignment - 1) & ~(vertexdata::kStreamAlignment - 1);
        m_Streams[s] = VertexStreamInfo{mask, offset, uint8_t(stride)};
        m_VertexSize += stride;
        offset += vertexCount * stride;
    }
    // Absent channels must have cleared records: HasChannel tests the dimension, and Resize
    // compares whole records to detect an unchanged layout.
    for (int32_t c = 0; c < kVertexChannelCount; ++c)
        if ((m_CurrentChannels & (1u << c)) == 0)
            m_Channels.channels[c] = ChannelInfo{};
    m_DataSize = offset;
    RecomputeBatchable();
}

void VertexData::Resize(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
                        const VertexStreamMasks& streamMasks, const VertexChannelFormats& formats)
{
    // UpdateStreams overwrites all of this in place, yet the old values can be found only through
    // the old layout.
    const VertexChannelLayout oldChannels = m_Channels;
    VertexStreamInfo oldStreams[kMaxVertexDataStreams];
    std::memcpy(oldStreams, m_Streams, sizeof(oldStreams));
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    const uint32_t oldSize = m_DataSize;
    // An external block is neither freed nor read here, so its values are not carried over and the
    // new block starts as zeros.
    uint8_t* oldData = m_External ? nullptr : m_Data;
    // Cleared so that AllocateBlock, which frees the current block first, does not free the old
    // one before its values are converted.
    m_Data = nullptr;
    m_External = false;

    UpdateStreams(vertexCount, addChannels, removeChannels, streamMasks, formats);
    // With no vertices the record keeps the new layout but has no block.
    if (vertexCount == 0)
    {
        if (oldData != nullptr)
            VORNA_FREE(kMemVertexData, oldData);
        return;
    }
    // Field by field: a stream record's padding bytes are not part of its value.
    bool sameLayout = std::memcmp(&oldChannels, &m_Channels, sizeof(m_Channels)) == 0;
    // Stream offsets depend on the vertex count. A single stream always starts at 0, so a change
    // of count alone keeps the layout, while a second stream usually moves and forces the
    // conversion path.
    for (uint32_t s = 0; s < kMaxVertexDataStreams && sameLayout; ++s)
        sameLayout = oldStreams[s].channelMask == m_Streams[s].channelMask && oldStreams[s].offset == m_Streams[s].offset &&
                     oldStreams[s].stride == m_Streams[s].stride;
    if (oldData != nullptr && sameLayout)
    {
        m_Data = static_cast<uint8_t*>(VORNA_REALLOC_ALIGNED(kMemVertexData, oldData, size_t(m_DataSize) + vertexdata::kBlockPadding,
                                                             vertexdata::kBlockAlignment));
        // Zeroes the new vertices and the padding, which realloc leaves undefined. Growing from
        // 100 to 150 vertices of 76 bytes clears 11400 + 16 - 7600 = 3816 bytes from offset 7600.
        if (m_Data != nullptr && oldSize < m_DataSize + vertexdata::kBlockPadding)
            std::memset(m_Data + oldSize, 0, m_DataSize + vertexdata::kBlockPadding - oldSize);
        return;
    }
    AllocateBlock();
    if (oldData != nullptr)
    {
        // Channels in both layouts are carried over, converted if their format changed, for as
        // many vertices as both counts allow. Added channels and vertices keep the zeros of the
        // new block.
        if (m_Data != nullptr)
            ConvertVertexChannels(std::min(vertexCount, oldCount), oldMask & m_CurrentChannels, oldStreams,
                                  oldChannels.channels, oldData, m_Streams, m_Channels.channels, m_Data);
        VORNA_FREE(kMemVertexData, oldData);
    }
}

// The source must be another record, because this one's block and channels are cleared before the
// source is read. Stream placement follows the source, so a stream that loses all its channels
// stays as an empty slot. Channels the source lacks are ignored.
void VertexData::CopyWithChannels(const VertexData& source, uint32_t channelMask)
{
    FreeData();
    m_Channels = {};
    m_CurrentChannels = 0;
    UpdateStreams(source.m_VertexCount, channelMask & source.m_CurrentChannels, 0, source.GetStreamMasks(),
                  source.GetChannelFormats());
    AllocateBlock();
    if (m_Data == nullptr || source.m_Data == nullptr)
        return;
    if (m_DataSize == source.m_DataSize)
        std::memcpy(m_Data, source.m_Data, m_DataSize);
    else
        source.ConvertChannels(m_VertexCount, m_CurrentChannels, *this);
}

// Does nothing when either side has no block. The destination must already have its layout and
// room for vertexCount vertices.
void VertexData::ConvertChannels(uint32_t vertexCount, uint32_t channelMask, VertexData& destination) const
{
    if (m_Data == nullptr || destination.m_Data == nullptr)
        return;
    ConvertVertexChannels(vertexCount, channelMask, m_Streams, m_Channels.channels, m_Data, destination.m_Streams,
                          destination.m_Channels.channels, destination.m_Data);
}

// Channels that are absent are skipped, and the range is cut at the vertex count.
void VertexData::FillDefaults(uint32_t firstVertex, uint32_t count, uint32_t channelMask)
{
    if (m_Data == nullptr)
        return;
    for (int32_t c = 0; c < kVertexChannelCount; ++c)
    {
        if ((channelMask & (1u << c)) == 0 || !HasChannel(c))
            continue;
        const ChannelInfo& info = m_Channels.channels[c];
        const VertexStreamInfo& stream = m_Streams[info.stream];
        const uint32_t bytes = GetVertexFormatSize(info.format) * info.dimension;
        // In the default colour format, four UNorm8 components, these bytes read as 1.0 each:
        // opaque white.
        const uint8_t value = c == kVertexChannelColor ? 0xFF : 0;
        for (uint32_t v = firstVertex; v < firstVertex + count && v < m_VertexCount; ++v)
            std::memset(m_Data + stream.offset + size_t(v) * stream.stride + info.offset, value, bytes);
    }
}

// Applying it twice restores the data. In between, the float components cannot be read as values
// on this machine.
void VertexData::SwapEndianness()
{
    if (m_Data == nullptr)
        return;
    for (uint32_t s = 0; s < kMaxVertexDataStreams; ++s)
    {
        const VertexStreamInfo& stream = m_Streams[s];
        if (stream.stride == 0 || m_VertexCount == 0)
            continue;
        for (uint32_t v = 0; v < m_VertexCount; ++v)
        {
            uint8_t* vertex = m_Data + stream.offset + size_t(v) * stream.stride;
            // The position is summed up from the channel sizes instead of taken from the records,
            // which relies on the channels being packed tightly in channel order, as UpdateStreams
            // lays them out.
            uint32_t offset = 0;
            for (int32_t c = 0; c < kVertexChannelCount; ++c)
            {
                if ((stream.channelMask & (1u << c)) == 0)
                    continue;
                const ChannelInfo& info = m_Channels.channels[c];
                const uint32_t size = GetVertexFormatSize(info.format);
                // Reverses each component on its own: a float3 swaps bytes 0-3, 4-7 and 8-11
                // separately. Other formats are left as they are but still advance the offset.
                if (info.format == kFormatFloat32 || info.format == kFormatFloat16)
                    for (uint32_t i = 0; i < info.dimension; ++i)
                        std::reverse(vertex + offset + i * size, vertex + offset + (i + 1) * size);
                offset += size * info.dimension;
            }
        }
    }
}

// Exchanges pointers without copying vertices. m_External has to travel with m_Data, or one record
// would free memory it does not own and the other would leak its block.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_Batchable, other.m_Batchable);
    std::swap(m_External, other.m_External);
}

// m_DataSize keeps its value, but GetDataSize reports 0 once the pointer is null. Resetting
// m_External makes the next allocated block an owned one. Calling it again is harmless.
void VertexData::FreeData()
{
    if (m_Data != nullptr && !m_External)
        VORNA_FREE(kMemVertexData, m_Data);
    m_Data = nullptr;
    m_External = false;
}

// Absent channels come out with dimension 0, so the result should be used as a format source just
// for channels this record has.
VertexChannelFormats VertexData::GetChannelFormats() const
{
    VertexChannelFormats formats;
    for (int32_t c = 0; c < kVertexChannelCount; ++c)
        formats.channels[c] = VertexChannelFormat2{m_Channels.channels[c].format, m_Channels.channels[c].dimension};
    return formats;
}

// Passing the result back to UpdateStreams or Resize keeps each channel in its stream. A channel
// to be added must first be put into one of these masks, or it is dropped.
VertexStreamMasks VertexData::GetStreamMasks() const
{
    VertexStreamMasks masks;
    for (uint32_t s = 0; s < kMaxVertexDataStreams; ++s)
        masks.masks[s] = m_Streams[s].channelMask;
    return masks;
}

// Step from one vertex to the next with GetChannelStride. The pointer becomes invalid once the
// block is freed, resized or swapped away.
uint8_t* VertexData::GetChannelPointer(int32_t channel)
{
    if (m_Data == nullptr || !HasChannel(channel))
        return nullptr;
    const ChannelInfo& info = m_Channels.channels[channel];
    return m_Data + m_Streams[info.stream].offset + info.offset;
}

const uint8_t* VertexData::GetChannelPointer(int32_t channel) const
{
    return const_cast<VertexData*>(this)->GetChannelPointer(channel);
}

// m_DataSize must be set beforehand, normally by UpdateStreams. A size of 0 still allocates the
// padding, so the pointer can be non-null for an empty record.
void VertexData::AllocateBlock()
{
    FreeData();
    m_Data = vertexdata::AllocateZeroedBlock(m_DataSize);
}

// Absent channels pass, and the colour format is not looked at.
bool VertexData::CanUseVectorKernels(const VertexChannelLayout& layout)
{
    for (int32_t c : {int32_t(kVertexChannelPosition), int32_t(kVertexChannelNormal), int32_t(kVertexChannelTangent)})
        if (layout.channels[c].dimension != 0 && layout.channels[c].format != kFormatFloat32)
            return false;
    // The sum over all four sets counts, not each set: two sets of one float16 give 4 bytes and
    // pass, while a single one gives 2 and fails. Wrapping at 256 would not change the remainder
    // by 4.
    uint8_t texCoordBytes = 0;
    for (int32_t c = kVertexChannelTexCoord0; c <= kVertexChannelTexCoord3; ++c)
        texCoordBytes = uint8_t(texCoordBytes + GetVertexFormatSize(layout.channels[c].format) * layout.channels[c].dimension);
    return texCoordBytes % 4 == 0;
}

// Caches the answer for IsBatchable; UpdateStreams calls it last, when the records of absent
// channels are already cleared.
void VertexData::RecomputeBatchable()
{
    m_Batchable = CanUseVectorKernels(m_Channels);
}
