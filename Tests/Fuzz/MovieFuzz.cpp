// A movie opened from memory as the movie layer opens a file: its first video and audio tracks
// found, up to sixteen frames of each decoded, the pictures converted to BGRA pixel buffers and
// the sound to stereo floats as the reader and the audio stream convert them. A movie that does
// not open is logged as the layer's users report it; the digest holds every frame's time, size
// and bytes.
#include <vector>

extern "C"
{
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include "Platform/Video/CVPixelBuffer.h"
#include "Platform/Video/MediaDemuxer.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
constexpr int kFramesPerTrack = 16;

void DecodeTrack(MediaDemuxer& demuxer, int32_t stream, bool video, std::string& digest)
{
    MediaError error;
    std::unique_ptr<MediaDecoder> decoder = MediaDecoder::Create(demuxer, stream, error);
    AppendToDigest(digest, decoder != nullptr);
    if (!decoder)
        return;
    std::vector<float> samples(8192 * 2);
    AVFrame* frame = nullptr;
    for (int i = 0; i < kFramesPerTrack && decoder->NextFrame(demuxer, frame); ++i)
    {
        const MediaTime time = decoder->FrameTime(demuxer, *frame);
        AppendToDigest(digest, time.value);
        AppendToDigest(digest, time.timescale);
        if (video)
        {
            std::shared_ptr<CVPixelBuffer> pixels = decoder->ConvertToBGRA(*frame, 0);
            AppendToDigest(digest, pixels != nullptr);
            if (pixels)
                digest.append(reinterpret_cast<const char*>(pixels->GetBaseAddress()), pixels->GetBytesPerRow() * pixels->GetHeight());
        }
        else
        {
            const uint32_t converted = decoder->ConvertToFloat(*frame, 2, 48000, samples.data(), uint32_t(samples.size() / 2));
            digest.append(reinterpret_cast<const char*>(samples.data()), size_t(converted) * 2 * sizeof(float));
        }
    }
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    av_log_set_level(AV_LOG_QUIET);
    MediaError error;
    std::unique_ptr<MediaDemuxer> demuxer = MediaDemuxer::OpenBytes(data, size, error);
    if (!demuxer)
    {
        ErrorStringMsg("Movie: %s (%s)", error.description.c_str(), error.failureReason.c_str());
        return false;
    }
    AppendToDigest(digest, demuxer->GetNaturalSize().width);
    AppendToDigest(digest, demuxer->GetNaturalSize().height);
    AppendToDigest(digest, demuxer->GetDuration().value);
    if (demuxer->GetVideoStream() >= 0)
        DecodeTrack(*demuxer, demuxer->GetVideoStream(), true, digest);
    // The sound is read from its own opening, as the audio stream reads it.
    std::unique_ptr<MediaDemuxer> audio = demuxer->GetAudioStream() >= 0 ? MediaDemuxer::OpenBytes(data, size, error) : nullptr;
    if (audio)
        DecodeTrack(*audio, audio->GetAudioStream(), false, digest);
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
