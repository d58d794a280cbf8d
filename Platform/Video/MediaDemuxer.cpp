/*
 * Opens a movie from a file, an https address or memory through FFmpeg's run-time loaded
 * libraries, and turns one stream's packets into pictures or samples. Both ways of opening end in
 * the same check of the open result and the same choice of streams. After that a decoder pulls: it
 * asks its codec for a frame and, when the codec is short of input, has the demuxer read on. The
 * demuxer has a single reading position, so packets skipped for one stream are gone for another.
 * After a seek the decoder must be flushed before the next frame is asked for.
 */
#include "Platform/Video/MediaDemuxer.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "Platform/Video/CVPixelBuffer.h"
#include "Platform/Video/FFmpegLibraries.h"

namespace mediademuxer
{
// Guards the path below, which may be set while another thread opens a movie.
std::mutex s_SettingMutex;
std::string s_CertificateAuthorityFile;
}

void SetMovieCertificateAuthorityFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(mediademuxer::s_SettingMutex);
    mediademuxer::s_CertificateAuthorityFile = path;
}

std::string MediaErrorText(int code)
{
    // Without the libraries there is no av_strerror to ask, so the text answered is why they could
    // not be loaded, whatever the code was.
    std::string failure;
    const FFmpegLibraries* ffmpeg = LoadFFmpegLibraries(failure);
    if (ffmpeg == nullptr)
        return failure;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ffmpeg->av_strerror(code, text, sizeof(text));
    return text;
}

namespace
{
// FFmpeg's libraries for a movie about to open: false, with the error, when they cannot be.
bool OpenFFmpeg(MediaError& error)
{
    std::string failure;
    if (LoadFFmpegLibraries(failure) != nullptr)
        return true;
    error.description = "Movies cannot be played";
    error.failureReason = failure;
    return false;
}
}

// A movie read from memory through FFmpeg's custom input.
struct MediaDemuxer::MemoryInput
{
    // The bytes are borrowed. Position never passes size: Read advances by no more than what is
    // left and Seek refuses targets outside, so the subtraction in Read cannot wrap.
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;

    static int Read(void* opaque, uint8_t* buffer, int size)
    {
        MemoryInput& input = *static_cast<MemoryInput*>(opaque);
        const size_t left = input.size - input.position;
        // A negative size counts as zero. With 10 bytes left and 4096 asked for, 10 are copied;
        // the call after that answers end of file, since FFmpeg expects AVERROR_EOF there and not
        // 0.
        const size_t count = std::min(left, size_t(std::max(size, 0)));
        if (count == 0)
            return AVERROR_EOF;
        std::memcpy(buffer, input.data + input.position, count);
        input.position += count;
        return int(count);
    }
    static int64_t Seek(void* opaque, int64_t offset, int whence)
    {
        MemoryInput& input = *static_cast<MemoryInput*>(opaque);
        // FFmpeg asks for the total size this way; the position must not move.
        if (whence == AVSEEK_SIZE)
            return int64_t(input.size);
        // The mask strips FFmpeg's extra flag bits, such as AVSEEK_FORCE, from the origin. In a
        // movie of 100 bytes, SEEK_END with offset -8 gives 92. A target equal to the size is
        // allowed, and the next read then reports the end.
        const int64_t base = (whence & 3) == SEEK_CUR ? int64_t(input.position) : (whence & 3) == SEEK_END ? int64_t(input.size) : 0;
        const int64_t target = base + offset;
        if (target < 0 || target > int64_t(input.size))
            return AVERROR(EINVAL);
        input.position = size_t(target);
        return target;
    }
};

std::unique_ptr<MediaDemuxer> MediaDemuxer::Open(const MediaURL& url, MediaError& error)
{
    // The scheme is checked before the libraries are loaded, so a refused address costs nothing. A
    // file URL passes by its flag, whatever its scheme text.
    const std::string scheme = url.Scheme();
    if (!url.isFile && scheme != "https")
    {
        error.description = "The movie's address cannot be opened";
        error.failureReason = url.IsEmpty() ? "It is not a URL." : "Only file and https URLs are played; this one is " + scheme + ".";
        return nullptr;
    }
    if (!OpenFFmpeg(error))
        return nullptr;
    AVDictionary* options = nullptr;
    // What FFmpeg may open for this movie, nested inputs included.
    FFmpeg().av_dict_set(&options, "protocol_whitelist", url.isFile ? "file" : "https,tls,tcp", 0);
    if (!url.isFile)
    {
        FFmpeg().av_dict_set(&options, "tls_verify", "1", 0);
        // The lock is held until the path is in the dictionary; av_dict_set copies the string, so
        // the setting may change afterwards.
        std::lock_guard<std::mutex> lock(mediademuxer::s_SettingMutex);
        if (!mediademuxer::s_CertificateAuthorityFile.empty())
            FFmpeg().av_dict_set(&options, "ca_file", mediademuxer::s_CertificateAuthorityFile.c_str(), 0);
    }
    std::unique_ptr<MediaDemuxer> demuxer(new MediaDemuxer());
    // The explicit "file:" keeps FFmpeg from taking a path with a colon in it, such as "a:b.mp4",
    // for another protocol.
    const std::string location = url.isFile ? "file:" + url.path : url.text;
    const int result = FFmpeg().avformat_open_input(&demuxer->m_Format, location.c_str(), nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, which is the
    // caller's to free whether the open succeeded or not.
    FFmpeg().av_dict_free(&options);
    return demuxer->OpenedStreams(result, error) ? std::move(demuxer) : nullptr;
}

std::unique_ptr<MediaDemuxer> MediaDemuxer::OpenBytes(const uint8_t* data, size_t size, MediaError& error)
{
    if (!OpenFFmpeg(error))
        return nullptr;
    std::unique_ptr<MediaDemuxer> demuxer(new MediaDemuxer());
    // FFmpeg keeps the address of this input for its callbacks, so it lives on the heap, where it
    // stays put when the demuxer's pointer is handed on.
    demuxer->m_Memory = std::make_unique<MemoryInput>();
    demuxer->m_Memory->data = data;
    demuxer->m_Memory->size = size;
    const int kBufferSize = 4096;
    uint8_t* buffer = static_cast<uint8_t*>(FFmpeg().av_malloc(kBufferSize));
    // Once the context exists it holds the buffer, and the destructor frees both. The 0 makes the
    // context read-only, hence no write callback.
    demuxer->m_IO = buffer != nullptr
        ? FFmpeg().avio_alloc_context(buffer, kBufferSize, 0, demuxer->m_Memory.get(), &MemoryInput::Read, nullptr, &MemoryInput::Seek)
        : nullptr;
    demuxer->m_Format = demuxer->m_IO != nullptr ? FFmpeg().avformat_alloc_context() : nullptr;
    if (demuxer->m_Format == nullptr)
    {
        // Without a context nothing else holds the buffer, so it is freed here. When only the
        // format context failed, the destructor frees the buffer along with m_IO.
        if (demuxer->m_IO == nullptr)
            FFmpeg().av_free(buffer);
        error.description = "No memory for the movie";
        return nullptr;
    }
    // The input must be in place before the open call, which then reads through it and needs no
    // file name.
    demuxer->m_Format->pb = demuxer->m_IO;
    AVDictionary* options = nullptr;
    // A movie in memory opens nothing else.
    FFmpeg().av_dict_set(&options, "protocol_whitelist", "none", 0);
    const int result = FFmpeg().avformat_open_input(&demuxer->m_Format, nullptr, nullptr, &options);
    FFmpeg().av_dict_free(&options);
    return demuxer->OpenedStreams(result, error) ? std::move(demuxer) : nullptr;
}

bool MediaDemuxer::OpenedStreams(int openResult, MediaError& error)
{
    if (openResult < 0)
    {
        // On failure avformat_open_input has already freed the context, even one allocated by the
        // caller. Clearing the pointer keeps the destructor from closing it again.
        m_Format = nullptr;
        error.description = "The movie could not be opened";
        error.failureReason = MediaErrorText(openResult);
        return false;
    }
    return FindStreams(error);
}

bool MediaDemuxer::FindStreams(MediaError& error)
{
    const int result = FFmpeg().avformat_find_stream_info(m_Format, nullptr);
    if (result < 0)
    {
        error.description = "The movie's streams could not be read";
        error.failureReason = MediaErrorText(result);
        return false;
    }
    // The first usable stream of each kind wins. A video stream without a size, or larger than a
    // pixel buffer may be, is passed over and a later one can be taken. Finding neither is still
    // success: the indices stay -1 and callers test for that.
    for (unsigned i = 0; i < m_Format->nb_streams; ++i)
    {
        const AVCodecParameters* parameters = m_Format->streams[i]->codecpar;
        if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && m_VideoStream < 0 && parameters->width > 0 && parameters->height > 0 &&
            uint32_t(parameters->width) <= CVPixelBuffer::kMaxSide && uint32_t(parameters->height) <= CVPixelBuffer::kMaxSide)
            m_VideoStream = int32_t(i);
        else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO && m_AudioStream < 0 && parameters->sample_rate > 0 &&
                 parameters->ch_layout.nb_channels > 0)
            m_AudioStream = int32_t(i);
    }
    return true;
}

// The format context goes first because it reads through m_IO. Closing it leaves a caller's own
// input alone, so that is freed here, and its buffer through m_IO->buffer, since FFmpeg may have
// replaced the one first allocated. m_Memory goes last, after this body.
MediaDemuxer::~MediaDemuxer()
{
    if (m_Format != nullptr)
        FFmpeg().avformat_close_input(&m_Format);
    if (m_IO != nullptr)
    {
        FFmpeg().av_freep(&m_IO->buffer);
        FFmpeg().avio_context_free(&m_IO);
    }
}

MediaTime MediaDemuxer::GetDuration() const
{
    // The container's duration counts in AV_TIME_BASE units, a million to the second: 12500000 is
    // 12.5 seconds. Failing that, the video stream's own length is taken, then the audio's.
    if (m_Format->duration != AV_NOPTS_VALUE && m_Format->duration > 0)
        return MakeMediaTime(m_Format->duration, AV_TIME_BASE);
    for (int32_t stream : {m_VideoStream, m_AudioStream})
        if (stream >= 0 && m_Format->streams[stream]->duration != AV_NOPTS_VALUE && m_Format->streams[stream]->duration > 0)
            return StreamTime(stream, m_Format->streams[stream]->duration);
    return MediaTime();
}

MediaSize MediaDemuxer::GetNaturalSize() const
{
    if (m_VideoStream < 0)
        return {};
    const AVStream* stream = m_Format->streams[m_VideoStream];
    MediaSize size = {double(stream->codecpar->width), double(stream->codecpar->height)};
    // The container's sample aspect comes before the codec's. Only the width is stretched: 720 x
    // 576 with samples of 16:15 gives 768 x 576. An unset aspect leaves the coded size.
    const AVRational aspect = stream->sample_aspect_ratio.num > 0 ? stream->sample_aspect_ratio : stream->codecpar->sample_aspect_ratio;
    if (aspect.num > 0 && aspect.den > 0)
        size.width = size.width * aspect.num / aspect.den;
    return size;
}

int32_t MediaDemuxer::GetTrackID(int32_t stream) const
{
    if (stream < 0 || unsigned(stream) >= m_Format->nb_streams)
        return 0;
    const int id = m_Format->streams[stream]->id;
    return id > 0 ? id : stream + 1;
}

// Multiplies by the base's numerator and keeps its denominator as the timescale, so nothing is
// rounded: over a base of 1001/30000, timestamp 30 becomes 30030/30000, or 1.001 seconds. A
// missing stream, timestamp or base gives an invalid time.
MediaTime MediaDemuxer::StreamTime(int32_t stream, int64_t timestamp) const
{
    if (stream < 0 || timestamp == AV_NOPTS_VALUE)
        return MediaTime();
    const AVRational base = m_Format->streams[stream]->time_base;
    if (base.num <= 0 || base.den <= 0)
        return MediaTime();
    // Times past what 64 bits hold over the base are not times.
    if (timestamp > INT64_MAX / base.num || timestamp < INT64_MIN / base.num)
        return MediaTime();
    return MakeMediaTime(timestamp * base.num, base.den);
}

bool MediaDemuxer::ReadPacket(int32_t stream, AVPacket* packet)
{
    while (FFmpeg().av_read_frame(m_Format, packet) >= 0)
    {
        // The packet holds a reference that the caller must release with av_packet_unref.
        if (packet->stream_index == stream)
            return true;
        FFmpeg().av_packet_unref(packet);
    }
    return false;
}

bool MediaDemuxer::Seek(int32_t stream, double seconds)
{
    if (stream < 0)
        return false;
    const AVRational base = m_Format->streams[stream]->time_base;
    if (base.num <= 0 || base.den <= 0)
        return false;
    // Seconds divided by the time base, truncated: 2.5 seconds over 1/90000 is 225000. Negative
    // times go to the start.
    const int64_t timestamp = int64_t(std::max(0.0, seconds) * base.den / base.num);
    return FFmpeg().av_seek_frame(m_Format, stream, timestamp, AVSEEK_FLAG_BACKWARD) >= 0;
}

std::unique_ptr<MediaDecoder> MediaDecoder::Create(const MediaDemuxer& demuxer, int32_t stream, MediaError& error)
{
    if (stream < 0)
    {
        error.description = "The movie has no such track";
        return nullptr;
    }
    const AVCodecParameters* parameters = demuxer.GetFormat()->streams[stream]->codecpar;
    const AVCodec* codec = FFmpeg().avcodec_find_decoder(parameters->codec_id);
    std::unique_ptr<MediaDecoder> decoder(new MediaDecoder());
    decoder->m_Stream = stream;
    decoder->m_Codec = codec != nullptr ? FFmpeg().avcodec_alloc_context3(codec) : nullptr;
    decoder->m_Frame = FFmpeg().av_frame_alloc();
    decoder->m_Packet = FFmpeg().av_packet_alloc();
    // A missing codec and a failed allocation are reported alike. Returning null then destroys the
    // half-made decoder, whose destructor copes with null members.
    int result = decoder->m_Codec != nullptr && decoder->m_Frame != nullptr && decoder->m_Packet != nullptr
        ? FFmpeg().avcodec_parameters_to_context(decoder->m_Codec, parameters)
        : AVERROR_DECODER_NOT_FOUND;
    if (result >= 0)
    {
        // The time base and the thread count have to be set before avcodec_open2, which reads them
        // as it sets the codec up.
        decoder->m_Codec->pkt_timebase = demuxer.GetFormat()->streams[stream]->time_base;
        // One thread: the reader already decodes away from the frame's thread.
        decoder->m_Codec->thread_count = 1;
        result = FFmpeg().avcodec_open2(decoder->m_Codec, codec, nullptr);
    }
    if (result < 0)
    {
        error.description = "The movie's track cannot be decoded";
        error.failureReason = MediaErrorText(result);
        return nullptr;
    }
    return decoder;
}

MediaDecoder::~MediaDecoder()
{
    FFmpeg().sws_freeContext(m_Scaler);
    FFmpeg().swr_free(&m_Resampler);
    FFmpeg().av_packet_free(&m_Packet);
    FFmpeg().av_frame_free(&m_Frame);
    FFmpeg().avcodec_free_context(&m_Codec);
}

// Takes frames out before putting packets in: the codec is fed only after it answered EAGAIN, so
// it has room for the packet. One packet may give no frame or several, hence the loop.
bool MediaDecoder::NextFrame(MediaDemuxer& demuxer, AVFrame*& frame)
{
    for (;;)
    {
        const int received = FFmpeg().avcodec_receive_frame(m_Codec, m_Frame);
        if (received >= 0)
        {
            frame = m_Frame;
            return true;
        }
        if (received != AVERROR(EAGAIN) || m_Drained)
            return false;
        if (demuxer.ReadPacket(m_Stream, m_Packet))
        {
            // A packet the decoder refuses is skipped: the next one may decode.
            FFmpeg().avcodec_send_packet(m_Codec, m_Packet);
            FFmpeg().av_packet_unref(m_Packet);
        }
        else
        {
            // A null packet tells the codec that no more will come, and it hands out the frames it
            // still holds before reporting the end. m_Drained keeps further packets from being
            // read until Flush.
            FFmpeg().avcodec_send_packet(m_Codec, nullptr);
            m_Drained = true;
        }
    }
}

void MediaDecoder::Flush()
{
    // A drained codec takes no packets until its buffers are flushed, so this is also what lets
    // decoding resume after the end was reached.
    FFmpeg().avcodec_flush_buffers(m_Codec);
    m_Drained = false;
}

MediaTime MediaDecoder::FrameTime(const MediaDemuxer& demuxer, const AVFrame& frame) const
{
    const int64_t timestamp = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    return demuxer.StreamTime(m_Stream, timestamp);
}

std::shared_ptr<CVPixelBuffer> MediaDecoder::ConvertToBGRA(const AVFrame& frame, uint32_t compatibility)
{
    // The clamp keeps a negative side from turning into a huge unsigned one.
    std::shared_ptr<CVPixelBuffer> buffer = CVPixelBuffer::Create(uint32_t(std::max(frame.width, 0)), uint32_t(std::max(frame.height, 0)), compatibility);
    if (!buffer)
        return nullptr;
    // The scaler is reused while size and format stay the same, and replaced when a frame differs.
    m_Scaler = FFmpeg().sws_getCachedContext(m_Scaler, frame.width, frame.height, AVPixelFormat(frame.format), frame.width, frame.height,
        AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (m_Scaler == nullptr)
        return nullptr;
    uint8_t* planes[4] = {buffer->GetBaseAddress(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(buffer->GetBytesPerRow()), 0, 0, 0};
    if (FFmpeg().sws_scale(m_Scaler, frame.data, frame.linesize, 0, frame.height, planes, strides) != frame.height)
        return nullptr;
    return buffer;
}

uint32_t MediaDecoder::ConvertToFloat(const AVFrame& frame, int32_t channels, int32_t rate, float* out, uint32_t maxFrames)
{
    // The resampler is kept from frame to frame, as it carries samples over between calls. It is
    // built from the first frame's layout, format and rate, and again when another output is asked
    // for.
    if (m_Resampler == nullptr || m_ResampledChannels != channels || m_ResampledRate != rate)
    {
        FFmpeg().swr_free(&m_Resampler);
        AVChannelLayout layout;
        FFmpeg().av_channel_layout_default(&layout, channels);
        AVChannelLayout input = frame.ch_layout;
        if (FFmpeg().swr_alloc_set_opts2(&m_Resampler, &layout, AV_SAMPLE_FMT_FLT, rate, &input, AVSampleFormat(frame.format),
                frame.sample_rate, 0, nullptr) < 0 ||
            FFmpeg().swr_init(m_Resampler) < 0)
        {
            FFmpeg().swr_free(&m_Resampler);
            return 0;
        }
        m_ResampledChannels = channels;
        m_ResampledRate = rate;
    }
    uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out)};
    // The output need not match the input in length: 1024 samples at 44100 Hz make about 1115 at
    // 48000. What does not fit in maxFrames stays in the resampler for the next call. The counts
    // are per channel, so out must hold maxFrames times channels floats. Zero means either failure
    // or nothing ready yet.
    const int converted = FFmpeg().swr_convert(m_Resampler, planes, int(maxFrames), const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
    return converted > 0 ? uint32_t(converted) : 0;
}
