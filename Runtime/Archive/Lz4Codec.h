// LZ4 block compression (types 2 and 3 decode alike); no stream support.
#pragma once
#include "Runtime/Archive/Compression.h"

// Keeps no state between calls: each Compress call makes one complete block. An output buffer of
// GetMaxCompressedSize bytes is large enough for input that does not shrink. The level is accepted
// but has no effect.
class Lz4Compressor : public ICompressor
{
public:
    uint32_t GetCompressionType() override { return kCompressionLZ4; }
    uint64_t GetMaxCompressedSize(uint64_t size) override;
    bool Compress(const void* input, uint64_t inputLength, void* output, uint64_t* outputLength, uint32_t level) override;
    bool CreateStreamState(void**, uint32_t) override { return false; }
    void DestroyStreamState(void*) override {}
    bool CompressStream(void*, const void*, uint64_t*, void*, uint64_t*, bool) override { return false; }
};

class Lz4Decompressor : public IDecompressor
{
public:
    // Reports LZ4 even when the decoder was created for type 3.
    uint32_t GetCompressionType() override { return kCompressionLZ4; }
    // Takes the input as exactly one whole block, so *inputLength is left as it was; *outputLength
    // goes from capacity to bytes produced.
    bool Decompress(const void* input, uint64_t* inputLength, void* output, uint64_t* outputLength) override;
    bool CreateStreamState(void**) override { return false; }
    void DestroyStreamState(void*) override {}
    bool DecompressStream(void*, const void*, uint64_t*, void*, uint64_t*, bool) override { return false; }
};
