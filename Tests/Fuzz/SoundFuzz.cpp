// A sound opened from memory as the engine's audio clips open one (OpenSoundContents: WAV, Ogg
// Vorbis through libvorbisfile, MPEG audio through mpg123, tracker modules through libopenmpt),
// first as a sample (decoded whole) and then as a stream read in pieces, which must give the same
// frames. A refused open is the library's answer code, which the audio clip reports: every input
// "reads", and the digest holds the answer and what was decoded.
#include <cstring>

#include "Platform/FMOD/FMODSoundDecoder.h"
#include "Platform/FMOD/FMODSoundLoader.h"
#include "Platform/FMOD/FMODSoundReader.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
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
    FMOD::SoundContents sample;
    const FMOD::Result opened = Open(data, size, FMOD::kModeCreateSample, sample);
    AppendToDigest(digest, opened);
    if (opened != FMOD::kResultOK)
        return true;
    AppendToDigest(digest, sample.type);
    AppendToDigest(digest, sample.channels);
    AppendToDigest(digest, sample.rate);
    AppendToDigest(digest, sample.lengthFrames);
    digest.append(reinterpret_cast<const char*>(sample.frames.data()), sample.frames.size() * sizeof(float));

    FMOD::SoundContents stream;
    if (Open(data, size, FMOD::kModeCreateStream, stream) != FMOD::kResultOK || stream.channels != sample.channels)
        std::abort();
    std::vector<float> frames;
    float piece[4096];
    const uint32_t pieceFrames = uint32_t(sizeof(piece) / sizeof(piece[0])) / uint32_t(stream.channels);
    while (frames.size() < sample.frames.size())
    {
        const uint32_t got = stream.decoder->Read(piece, pieceFrames);
        if (got == 0)
            break;
        frames.insert(frames.end(), piece, piece + size_t(got) * stream.channels);
    }
    VORNA_DELETE(stream.decoder, kMemFMOD);
    frames.resize(std::min(frames.size(), sample.frames.size()));
    if (frames.size() != size_t(sample.lengthFrames) * sample.channels ||
        (!frames.empty() && std::memcmp(frames.data(), sample.frames.data(), frames.size() * sizeof(float)) != 0))
        std::abort();
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
