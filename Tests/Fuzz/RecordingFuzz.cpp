// A demo recording decoded as the run player decodes the file it picked (DecodeRecording, the
// game's recording code compiled here from its file), for a rig of as many tracked objects as
// the first byte says; the rest is the file. A file that does not fit is the decoder's answer,
// which the run player logs: every input reads, and the digest holds the answer and every
// decoded sample.
#include "Tests/Fuzz/FuzzHarness.h"

#include "Game/Rider/RecordingDecoder.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    if (size == 0)
        return true;
    DecodedRecording decoded;
    const bool decodedFile = DecodeRecording(data + 1, size - 1, data[0], decoded);
    AppendToDigest(digest, decodedFile);
    if (!decodedFile)
        return true;
    if (decoded.positions.size() != size_t(decoded.objects) * size_t(decoded.samples) ||
        decoded.rotations.size() != decoded.positions.size())
        std::abort();
    AppendToDigest(digest, decoded.rate);
    digest.append(reinterpret_cast<const char*>(decoded.positions.data()), decoded.positions.size() * sizeof(PackedPosition));
    digest.append(reinterpret_cast<const char*>(decoded.rotations.data()), decoded.rotations.size() * sizeof(PackedRotation));
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
