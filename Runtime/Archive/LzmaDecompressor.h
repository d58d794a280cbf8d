// Raw LZMA1 decoding: 5 property bytes, then the coded data (no length field).
#pragma once
#include "Runtime/Archive/Compression.h"

class LzmaDecompressor : public IDecompressor
{
public:
    uint32_t GetCompressionType() override { return kCompressionLZMA; }
    bool Decompress(const void* input, uint64_t* inputLength, void* output, uint64_t* outputLength) override;
    bool CreateStreamState(void** state) override;
    void DestroyStreamState(void* state) override;
    bool DecompressStream(void* state, const void* input, uint64_t* inputLength, void* output, uint64_t* outputLength,
                          bool last) override;
};

// Raw LZMA1 encoding in the form the decoder reads (for content tools); false when the
// output does not fit. level 0-9.
bool LzmaEncodeRaw(const void* input, uint64_t inputLength, void* output, uint64_t* outputLength, uint32_t level);
