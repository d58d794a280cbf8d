// Block codecs of archives and caches, chosen by compression type. In/out lengths carry
// the capacity (or available input) in and the bytes produced (or consumed) out.
#pragma once
#include <cstdint>
#include "Runtime/Memory/MemoryLabels.h"

enum CompressionType : uint32_t
{
    kCompressionNone = 0,
    kCompressionLZMA = 1,
    kCompressionLZ4 = 2,
    kCompressionLZ4HC = 3,
    kCompressionTypeCount = 5,
};

class ICompressor
{
public:
    virtual ~ICompressor() = default;
    virtual uint32_t GetCompressionType() = 0;
    virtual uint64_t GetMaxCompressedSize(uint64_t size) = 0;
    virtual bool Compress(const void* input, uint64_t inputLength, void* output, uint64_t* outputLength, uint32_t level) = 0;
    virtual bool CreateStreamState(void** state, uint32_t level) = 0;
    virtual void DestroyStreamState(void* state) = 0;
    virtual bool CompressStream(void* state, const void* input, uint64_t* inputLength, void* output, uint64_t* outputLength,
                                bool last) = 0;
};

class IDecompressor
{
public:
    virtual ~IDecompressor() = default;
    virtual uint32_t GetCompressionType() = 0;
    virtual bool Decompress(const void* input, uint64_t* inputLength, void* output, uint64_t* outputLength) = 0;
    // Allocates a state when *state is null, else resets it for reuse.
    virtual bool CreateStreamState(void** state) = 0;
    virtual void DestroyStreamState(void* state) = 0;
    virtual bool DecompressStream(void* state, const void* input, uint64_t* inputLength, void* output,
                                  uint64_t* outputLength, bool last) = 0;
};

// Null for types without a codec. Free the answer with VORNA_DELETE under the same label.
ICompressor* CreateCompressor(uint32_t type, MemoryLabel label);
IDecompressor* CreateDecompressor(uint32_t type, MemoryLabel label);
