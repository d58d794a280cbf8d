// One opened movie over FFmpeg: its first video and first audio stream, their packets in file
// order, seeks, and decoders turning packets into BGRA pixel buffers and into interleaved float
// samples. Outside data goes through FFmpeg's own checks; what reaches the engine is bounded
// here (frame sizes, sample counts, times).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Video/MediaTypes.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwrContext;
struct SwsContext;
class CVPixelBuffer;

class MediaDemuxer
{
public:
    // A file URL through FFmpeg's file protocol alone; an https URL over https with the server's
    // certificate verified; any other scheme is refused. Null with the error set.
    static std::unique_ptr<MediaDemuxer> Open(const MediaURL& url, MediaError& error);
    // A movie held in memory (the bytes outlive the demuxer).
    static std::unique_ptr<MediaDemuxer> OpenBytes(const uint8_t* data, size_t size, MediaError& error);
    ~MediaDemuxer();
    MediaDemuxer(const MediaDemuxer&) = delete;
    MediaDemuxer& operator=(const MediaDemuxer&) = delete;

    // -1 without one.
    int32_t GetVideoStream() const { return m_VideoStream; }
    int32_t GetAudioStream() const { return m_AudioStream; }
    // The movie's length; invalid when the file gives none.
    MediaTime GetDuration() const;
    // The video stream's display size (sample aspect applied); 0 x 0 without a video stream.
    MediaSize GetNaturalSize() const;
    // The stream's identifier in the file (its index + 1 where the file gives none).
    int32_t GetTrackID(int32_t stream) const;
    // The stream's time of a timestamp in its own units.
    MediaTime StreamTime(int32_t stream, int64_t timestamp) const;

    // The next packet of the stream, others skipped; false at the end or on a read error.
    bool ReadPacket(int32_t stream, AVPacket* packet);
    // Moves the reading position to the last key frame of the stream at or before the seconds.
    bool Seek(int32_t stream, double seconds);
    AVFormatContext* GetFormat() const { return m_Format; }

private:
    MediaDemuxer() = default;
    // After the container was opened with the result given: its streams found, or why not.
    bool OpenedStreams(int openResult, MediaError& error);
    bool FindStreams(MediaError& error);

    AVFormatContext* m_Format = nullptr;
    AVIOContext* m_IO = nullptr;
    struct MemoryInput;
    std::unique_ptr<MemoryInput> m_Memory;
    int32_t m_VideoStream = -1;
    int32_t m_AudioStream = -1;
};

// Decodes one stream's packets; frames come out in presentation order.
class MediaDecoder
{
public:
    // Null (error set) when the stream has no decoder here.
    static std::unique_ptr<MediaDecoder> Create(const MediaDemuxer& demuxer, int32_t stream, MediaError& error);
    ~MediaDecoder();
    MediaDecoder(const MediaDecoder&) = delete;
    MediaDecoder& operator=(const MediaDecoder&) = delete;

    // The next decoded frame, reading packets from the demuxer as it needs; false at the end.
    // The frame is the decoder's until the next call.
    bool NextFrame(MediaDemuxer& demuxer, AVFrame*& frame);
    // Forgets what was buffered (after a seek).
    void Flush();
    // The frame's presentation time in the stream.
    MediaTime FrameTime(const MediaDemuxer& demuxer, const AVFrame& frame) const;

    // A video frame as a new BGRA pixel buffer of its size; null when it cannot be converted.
    std::shared_ptr<CVPixelBuffer> ConvertToBGRA(const AVFrame& frame, uint32_t compatibility);
    // An audio frame as interleaved float samples of the channel count and rate asked for;
    // answers the frames written (at most maxFrames).
    uint32_t ConvertToFloat(const AVFrame& frame, int32_t channels, int32_t rate, float* out, uint32_t maxFrames);

private:
    MediaDecoder() = default;

    AVCodecContext* m_Codec = nullptr;
    AVFrame* m_Frame = nullptr;
    AVPacket* m_Packet = nullptr;
    int32_t m_Stream = -1;
    bool m_Drained = false;
    SwsContext* m_Scaler = nullptr;
    SwrContext* m_Resampler = nullptr;
    int32_t m_ResampledChannels = 0;
    int32_t m_ResampledRate = 0;
};

// FFmpeg's text for an error code.
std::string MediaErrorText(int code);

// The certificate authorities (a PEM file) https movies' servers are checked against; empty (the
// default) uses the system's.
void SetMovieCertificateAuthorityFile(const std::string& path);
