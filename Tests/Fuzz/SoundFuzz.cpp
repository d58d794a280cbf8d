// A sound opened from memory as the engine's audio clips open one (OpenSoundContents: WAV, Ogg
// Vorbis through libvorbisfile, MPEG audio through mpg123, tracker modules through libopenmpt),
// as a stream read in pieces and, when it is short enough, as a sample decoded whole, which must
// give the same frames. A refused open is the library's answer code, which the audio clip
// reports: every input "reads", and the digest holds the answer and what was decoded.
#include <cstring>

#include "Platform/FMOD/FMODSoundDecoder.h"
#include "Platform/FMOD/FMODSoundLoader.h"
#include "Platform/FMOD/FMODSoundReader.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
// Sample values the search decodes: a module is a program, and a few bytes of one may play for
// many minutes (up to the sample limit), which costs the time of its length, not of the decoder's
// code. Longer sounds are streamed as far as this.
constexpr uint64_t kMaxDecodedValues = 1u << 21;

FMOD::Result Open(const uint8_t* data, size_t size, uint32_t mode, FMOD::SoundContents& contents)
{
    static FMOD::System system;
    FMOD::SoundOpenRequest request;
    request.mode = mode | FMOD::kModeOpenMemory;
    request.reader = VORNA_NEW(FMOD::SoundReader, kMemFMOD)();
    request.reader->OpenMemory(data, 0, uint32_t(size));
    return FMOD::OpenSoundContents(&system, request, &contents);
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    FMOD::SoundContents stream;
    const FMOD::Result opened = Open(data, size, FMOD::kModeCreateStream, stream);
    AppendToDigest(digest, opened);
    if (opened != FMOD::kResultOK)
        return true;
    AppendToDigest(digest, stream.type);
    AppendToDigest(digest, stream.channels);
    AppendToDigest(digest, stream.rate);
    AppendToDigest(digest, stream.lengthFrames);
    if (stream.channels <= 0)
        std::abort();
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
    if (Open(data, size, FMOD::kModeCreateSample, sample) != FMOD::kResultOK || sample.channels != stream.channels ||
        sample.lengthFrames > stream.lengthFrames)
        std::abort();
    // The sample keeps the frames it decoded (its buffer may be longer, as the header promised).
    if (frames.size() != size_t(sample.lengthFrames) * sample.channels || sample.frames.size() < frames.size() ||
        (!frames.empty() && std::memcmp(frames.data(), sample.frames.data(), frames.size() * sizeof(float)) != 0))
        std::abort();
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
