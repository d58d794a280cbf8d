/*
 * Decodes and encodes raw LZMA1 data through liblzma, with five property bytes in front.
 * Decompress handles a whole buffer in one call, while the stream functions keep a decoder in a
 * state object between calls. Both set up the decoder with InitDecoder and move data with
 * DecodeSteps. A stream state is created or reset first, reads the properties on its first piece
 * of data, and must be destroyed at the end to release the decoder's memory.
 */
#include "Runtime/Archive/LzmaDecompressor.h"

#include <cstring>
#include <lzma.h>

#include "Runtime/Memory/Allocation.h"

namespace
{
    void* LzmaAlloc(void*, size_t count, size_t size)
    {
        // The product is formed in 64 bits, so it does not wrap where size_t is 32 bits wide.
        return VORNA_MALLOC_ALIGNED(kMemFile, uint64_t(count) * size, 16);
    }

    void LzmaFree(void*, void* pointer)
    {
        if (pointer != nullptr)
            VORNA_FREE(kMemFile, pointer);
    }

    // Streams keep a pointer to this table and free through it in lzma_end, so it has to outlive
    // them.
    const lzma_allocator s_Allocator = { LzmaAlloc, LzmaFree, nullptr };

    // Allocated as raw memory and zeroed, with no constructor or destructor run, so its members
    // must stay plain data.
    struct LzmaStreamState
    {
        lzma_stream stream;
        // Set while stream holds decoder memory that lzma_end has to release.
        bool initialised;
        bool propertiesRead;
    };

    enum : uint32_t
    {
        kPropertiesSize = 5,
    };

    // The property bytes come from outside and may ask for a dictionary of up to 4 GiB.
    // Matches never reach further back than the output already produced, so a dictionary
    // of the output size decodes the same; a stream of unknown length gets at most the
    // largest dictionary an encoder preset uses.
    const uint64_t kMaxStreamDictionary = 64u << 20;

    // Needs five readable bytes at properties. outputLimit caps the dictionary and so the memory
    // the decoder asks for.
    bool InitDecoder(lzma_stream& stream, const uint8_t* properties, uint64_t outputLimit)
    {
        lzma_filter filters[2] = {};
        filters[0].id = LZMA_FILTER_LZMA1;
        // This id marks the end of the filter chain.
        filters[1].id = LZMA_VLI_UNKNOWN;
        if (lzma_properties_decode(&filters[0], &s_Allocator, properties, kPropertiesSize) != LZMA_OK)
            return false;
        lzma_options_lzma* options = static_cast<lzma_options_lzma*>(filters[0].options);
        // The limit never drops below liblzma's minimum of 4096: for 1000 bytes of output an 8 MiB
        // dictionary becomes 4096, for 1 MiB of output it becomes 1 MiB. The cast below cannot
        // lose bits, since the limit is then smaller than a 32-bit value.
        uint64_t limit = outputLimit < LZMA_DICT_SIZE_MIN ? uint64_t(LZMA_DICT_SIZE_MIN) : outputLimit;
        if (options->dict_size > limit)
            options->dict_size = uint32_t(limit);
        stream = LZMA_STREAM_INIT;
        // Set after LZMA_STREAM_INIT, which clears the allocator field.
        stream.allocator = &s_Allocator;
        lzma_ret ret = lzma_raw_decoder(&stream, filters);
        // lzma_properties_decode allocated the options through s_Allocator, and the decoder no
        // longer needs them once it is set up.
        LzmaFree(nullptr, filters[0].options);
        return ret == LZMA_OK;
    }

    // Decodes until the output is full, the data ends at its end mark or nothing more
    // moves; any end is accepted, so data without an end mark decodes too.
    bool DecodeSteps(lzma_stream& stream, const uint8_t* input, uint64_t inputLength, uint8_t* output,
                     uint64_t outputCapacity, uint64_t& consumed, uint64_t& produced, bool& finished)
    {
        consumed = produced = 0;
        finished = false;
        while (produced < outputCapacity)
        {
            stream.next_in = input + consumed;
            stream.avail_in = size_t(inputLength - consumed);
            stream.next_out = output + produced;
            stream.avail_out = size_t(outputCapacity - produced);
            lzma_ret ret = lzma_code(&stream, LZMA_RUN);
            // Progress is what was offered minus what is left: 100 bytes offered with 40 remaining
            // means 60 consumed.
            uint64_t usedIn = (inputLength - consumed) - stream.avail_in;
            uint64_t madeOut = (outputCapacity - produced) - stream.avail_out;
            consumed += usedIn;
            produced += madeOut;
            if (ret == LZMA_STREAM_END)
            {
                finished = true;
                break;
            }
            // LZMA_BUF_ERROR only says that no progress was possible, so it is not treated as
            // damaged data.
            if (ret != LZMA_OK && ret != LZMA_BUF_ERROR)
                return false;
            // Without this exit the loop would spin forever once the input runs out while output
            // room remains.
            if (usedIn == 0 && madeOut == 0)
                break;
        }
        return true;
    }
}

bool LzmaDecompressor::Decompress(const void* input, uint64_t* inputLength, void* output, uint64_t* outputLength)
{
    if (*inputLength < kPropertiesSize)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(input);
    lzma_stream stream;
    if (!InitDecoder(stream, bytes, *outputLength))
        return false;
    uint64_t consumed = 0, produced = 0;
    bool finished = false;
    bool ok = DecodeSteps(stream, bytes + kPropertiesSize, *inputLength - kPropertiesSize, static_cast<uint8_t*>(output),
                          *outputLength, consumed, produced, finished);
    // Runs before the result is checked, so the decoder's memory is released on failure too.
    lzma_end(&stream);
    if (!ok)
        return false;
    *inputLength = consumed + kPropertiesSize;
    *outputLength = produced;
    return true;
}

bool LzmaDecompressor::CreateStreamState(void** state)
{
    LzmaStreamState* s = static_cast<LzmaStreamState*>(*state);
    if (s == nullptr)
    {
        s = static_cast<LzmaStreamState*>(VORNA_MALLOC(kMemFile, sizeof(LzmaStreamState)));
        std::memset(s, 0, sizeof(*s));
        *state = s;
    }
    else if (s->initialised)
    {
        // A reused state gives up its old decoder here; the next DecompressStream call reads new
        // properties and builds another.
        lzma_end(&s->stream);
    }
    s->initialised = false;
    s->propertiesRead = false;
    return true;
}

void LzmaDecompressor::DestroyStreamState(void* state)
{
    LzmaStreamState* s = static_cast<LzmaStreamState*>(state);
    if (s == nullptr)
        return;
    if (s->initialised)
        lzma_end(&s->stream);
    VORNA_FREE(kMemFile, s);
}

bool LzmaDecompressor::DecompressStream(void* state, const void* input, uint64_t* inputLength, void* output,
                                        uint64_t* outputLength, bool)
{
    LzmaStreamState* s = static_cast<LzmaStreamState*>(state);
    if (s == nullptr)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(input);
    // Null input counts as zero bytes, which still lets a running decoder deliver output it has
    // pending.
    uint64_t available = input != nullptr ? *inputLength : 0;
    uint64_t skipped = 0;
    if (!s->propertiesRead)
    {
        // The first piece must contain all five property bytes, as they are not gathered across
        // calls. The fixed dictionary limit is used because *outputLength covers only this call,
        // not the whole stream.
        if (available < kPropertiesSize || !InitDecoder(s->stream, bytes, kMaxStreamDictionary))
            return false;
        s->initialised = true;
        s->propertiesRead = true;
        skipped = kPropertiesSize;
    }
    uint64_t consumed = 0, produced = 0;
    bool finished = false;
    // The property bytes are skipped here and counted again in *inputLength: a first piece of 100
    // bytes decoded completely gives 95 + 5.
    if (!DecodeSteps(s->stream, bytes + skipped, available - skipped, static_cast<uint8_t*>(output), *outputLength,
                     consumed, produced, finished))
        return false;
    *inputLength = consumed + skipped;
    *outputLength = produced;
    return true;
}

bool LzmaEncodeRaw(const void* input, uint64_t inputLength, void* output, uint64_t* outputLength, uint32_t level)
{
    lzma_options_lzma options;
    // lzma_lzma_preset returns true on failure, the reverse of this function's own result.
    if (lzma_lzma_preset(&options, level > 9 ? 9 : level))
        return false;
    lzma_filter filters[2] = {};
    filters[0].id = LZMA_FILTER_LZMA1;
    filters[0].options = &options;
    filters[1].id = LZMA_VLI_UNKNOWN;
    // The room is checked first because lzma_properties_encode is not told the capacity.
    if (*outputLength < kPropertiesSize || lzma_properties_encode(&filters[0], static_cast<uint8_t*>(output)) != LZMA_OK)
        return false;
    lzma_stream stream = LZMA_STREAM_INIT;
    stream.allocator = &s_Allocator;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
        return false;
    stream.next_in = static_cast<const uint8_t*>(input);
    stream.avail_in = size_t(inputLength);
    stream.next_out = static_cast<uint8_t*>(output) + kPropertiesSize;
    stream.avail_out = size_t(*outputLength - kPropertiesSize);
    // LZMA_FINISH is repeated until the encoder reports the end. Leaving the loop with LZMA_OK
    // means the output filled up first, which makes the result false.
    lzma_ret ret;
    do
        ret = lzma_code(&stream, LZMA_FINISH);
    while (ret == LZMA_OK && stream.avail_out > 0);
    *outputLength = kPropertiesSize + stream.total_out;
    lzma_end(&stream);
    return ret == LZMA_STREAM_END;
}
