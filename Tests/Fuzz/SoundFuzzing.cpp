#include "Tests/Fuzz/SoundFuzzing.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/FMOD/FMODSoundDecoder.h"
#include "Runtime/Memory/Allocation.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
// Sample values the search decodes: a module is a program, and a few bytes of one may play for
// many minutes (up to the sample limit), which costs the time of its length, not of the decoder's
// code. Longer sounds are streamed as far as this.
constexpr uint64_t kMaxDecodedValues = 1u << 21;
} // namespace

bool ReadFuzzedSound(FuzzSoundOpen open, std::string& digest)
{
    FMOD::SoundContents stream;
    const FMOD::Result opened = open(FMOD::kModeCreateStream, stream);
    AppendToDigest(digest, opened);
    if (opened != FMOD::kResultOK)
        return true;
    AppendToDigest(digest, stream.type);
    AppendToDigest(digest, stream.channels);
    AppendToDigest(digest, stream.rate);
    AppendToDigest(digest, stream.lengthFrames);
    if (stream.channels <= 0)
        FailFuzzInvariant("a sound opened with no channels");
    const uint64_t values = std::min<uint64_t>(stream.lengthFrames * uint64_t(stream.channels), kMaxDecodedValues);
    std::vector<float> frames;
    float piece[4096];
    const uint32_t pieceFrames = uint32_t(sizeof(piece) / sizeof(piece[0])) / uint32_t(stream.channels);
    while (frames.size() < values)
    {
        const uint32_t got = stream.decoder->Read(piece, pieceFrames);
        if (got == 0)
            break;
        frames.insert(frames.end(), piece, piece + size_t(got) * stream.channels);
    }
    VORNA_DELETE(stream.decoder, kMemFMOD);
    frames.resize(std::min<size_t>(frames.size(), values));
    digest.append(reinterpret_cast<const char*>(frames.data()), frames.size() * sizeof(float));
    if (stream.lengthFrames * uint64_t(stream.channels) > kMaxDecodedValues)
        return true;

    FMOD::SoundContents sample;
    if (open(FMOD::kModeCreateSample, sample) != FMOD::kResultOK || sample.channels != stream.channels ||
        sample.lengthFrames > stream.lengthFrames)
        FailFuzzInvariant("the sample opened unlike the stream");
    // The sample keeps the frames it decoded (its buffer may be longer, as the header promised).
    if (frames.size() != size_t(sample.lengthFrames) * sample.channels || sample.frames.size() < frames.size() ||
        (!frames.empty() && std::memcmp(frames.data(), sample.frames.data(), frames.size() * sizeof(float)) != 0))
        FailFuzzInvariant("the sample decoded other frames than the stream");
    return true;
}
