// The engine's block of per-vertex data: up to eight channels, each stored in one of four
// streams with a component format and count, all streams in one zero-padded memory block.
// Streams start at multiples of 16 bytes; inside a stream the channels lie in channel order,
// tightly packed, and vertices are interleaved.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/VertexInputBindings.h"

enum VertexChannelFormat : uint8_t
{
    kFormatFloat32 = 0,
    kFormatFloat16 = 1,
    kFormatUNorm8 = 2,
    kFormatSNorm8 = 3,
    // Copied only: no conversion to or from it exists.
    kFormatRaw32 = 4,
};

enum : uint32_t
{
    kMaxVertexDataStreams = 4,
    kVertexChannelMaskAll = 0xFF,
};

// (format, dimension) per channel, in channel order: the input of every layout operation.
struct VertexChannelFormat2
{
    uint8_t format;
    uint8_t dimension;
};
struct VertexChannelFormats
{
    VertexChannelFormat2 channels[kVertexChannelCount];
};

struct VertexStreamInfo
{
    uint32_t channelMask;
    uint32_t offset;
    uint8_t stride;
};

// Stream channel masks of the four streams.
struct VertexStreamMasks
{
    uint32_t masks[kMaxVertexDataStreams];
};

extern const VertexChannelFormats kDefaultVertexChannelFormats;
// All channels in stream 0.
extern const VertexStreamMasks kDefaultStreamLayout;
// Skinned and blend-shaped meshes: positions, normals and tangents in stream 0, the rest in 1.
extern const VertexStreamMasks kSkinnedStreamLayout;

uint32_t GetVertexFormatSize(uint8_t format);
// Sum of the byte sizes of the channels in the mask; offsets[c] gets the running sum before c.
uint32_t GetVertexStreamStrides(uint32_t mask, const VertexChannelFormats& formats, uint8_t* offsets = nullptr);

namespace vertexdata
{
// Copies count items of one channel format between strides; a shorter source item is padded
// with zeros.
void CopySameFormat(const uint8_t* source, uint32_t sourceStride, uint32_t sourceBytes, uint8_t* destination,
                    uint32_t destinationStride, uint32_t destinationBytes, uint32_t count);
}

// Copies or converts the channels of the mask for the first count vertices. A format pair
// without a conversion logs an error and leaves that destination channel unchanged.
void ConvertVertexChannels(uint32_t vertexCount, uint32_t channelMask, const VertexStreamInfo* sourceStreams,
                           const ChannelInfo* sourceChannels, const uint8_t* sourceData,
                           const VertexStreamInfo* destinationStreams, const ChannelInfo* destinationChannels,
                           uint8_t* destinationData);

class VertexData
{
public:
    VertexData() = default;
    ~VertexData();
    // A deep copy: same layout and block bytes.
    VertexData(const VertexData& other);
    VertexData& operator=(const VertexData&) = delete;

    // Writes {stream 0, running offset, format, dimension} for each channel of the mask;
    // other records are left alone. Returns the stride.
    static uint32_t BuildChannelsFromMask(uint32_t mask, const VertexChannelFormats& formats, VertexChannelLayout& layout);
    // The same over a | b, each channel's format from A when it is in mask A, else from B.
    static uint32_t CopyChannelsFromLayout(uint32_t maskA, const VertexChannelFormats& formatsA, uint32_t maskB,
                                           const VertexChannelFormats& formatsB, VertexChannelLayout& layout);

    // Describes a caller-owned array of one channel (not owned, never freed through this record).
    void InitExternalChannel(void* data, uint32_t vertexCount, int32_t channel, VertexChannelFormat2 format);
    // The layout algorithm; does not touch the data block.
    void UpdateStreams(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
                       const VertexStreamMasks& streamMasks, const VertexChannelFormats& formats);
    // New layout and count, keeping the values of the channels that stay; new values are zero.
    void Resize(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
                const VertexStreamMasks& streamMasks, const VertexChannelFormats& formats);
    // This record becomes a copy of the source holding only the channels of the mask.
    void CopyWithChannels(const VertexData& source, uint32_t channelMask);
    void ConvertChannels(uint32_t vertexCount, uint32_t channelMask, VertexData& destination) const;
    // 0xFF bytes for the colour channel, zero for every other channel.
    void FillDefaults(uint32_t firstVertex, uint32_t count, uint32_t channelMask);
    // Byte-swaps every float32 and float16 component in place.
    void SwapEndianness();
    void Swap(VertexData& other);
    // Frees the block; the layout and the vertex count stay.
    void FreeData();

    VertexChannelFormats GetChannelFormats() const;
    VertexStreamMasks GetStreamMasks() const;

    const VertexChannelLayout& GetLayout() const { return m_Channels; }
    const ChannelInfo& GetChannel(int32_t channel) const { return m_Channels.channels[channel]; }
    const VertexStreamInfo& GetStream(int32_t stream) const { return m_Streams[stream]; }
    const VertexStreamInfo* GetStreams() const { return m_Streams; }
    bool HasChannel(int32_t channel) const { return m_Channels.channels[channel].dimension != 0; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetDataSize() const { return m_Data != nullptr ? m_DataSize : 0; }
    uint64_t GetVertexSize() const { return m_VertexSize; }
    uint8_t* GetData() { return m_Data; }
    const uint8_t* GetData() const { return m_Data; }
    bool IsBatchable() const { return m_Batchable; }
    // Float positions, normals and tangents and texture coordinates filling whole 4-byte
    // words: what the batch's vector kernels take.
    static bool CanUseVectorKernels(const VertexChannelLayout& layout);
    // First byte of channel c of vertex 0, null without a block or channel.
    uint8_t* GetChannelPointer(int32_t channel);
    const uint8_t* GetChannelPointer(int32_t channel) const;
    uint32_t GetChannelStride(int32_t channel) const { return m_Streams[m_Channels.channels[channel].stream].stride; }

    // Every transfer kind over the stored form (mask, count, channel records, the block).
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "VertexData"; }

private:
    void AllocateBlock();
    void RecomputeBatchable();
    template<class TransferFunction>
    void ReadChannels(TransferFunction& transfer);
    // A block shorter than the layout needs is never kept: no channels, no vertices.
    void DropShortVertexData(uint32_t size, uint32_t needed);

    VertexChannelLayout m_Channels = {};
    VertexStreamInfo m_Streams[kMaxVertexDataStreams] = {};
    uint64_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
    bool m_Batchable = true;
    // InitExternalChannel records describe memory they do not own.
    bool m_External = false;
};
