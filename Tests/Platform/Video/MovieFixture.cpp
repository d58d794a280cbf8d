/*
 * Encodes a small MP4 file from a MovieFixture: one MPEG-4 frame for each colour, then an AAC sine
 * tone of the same length. WriteMovieFixture sets up the container and the encoders, writes the
 * header, passes each frame through Encode, flushes both encoders and writes the trailer, in the
 * order FFmpeg requires. After the container is made, a failure clears the ok flag, which skips
 * the remaining steps and leads to the common cleanup. Check turns FFmpeg's result codes into a
 * bool and prints the reason.
 */
#include "Tests/Platform/Video/MovieFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// FFmpeg's headers are plain C and do not declare C linkage themselves; without this the linker
// would look for C++ names.
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace
{
// FFmpeg reports errors as negative numbers; zero and positive results count as success.
bool Check(int result, const char* what)
{
    if (result >= 0)
        return true;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, text, sizeof(text));
    std::fprintf(stderr, "movie fixture: %s failed: %s\n", what, text);
    return false;
}

// Sends a frame (null: flushes) and writes every packet the encoder gives back.
bool Encode(AVFormatContext* format, AVCodecContext* codec, AVStream* stream, AVFrame* frame)
{
    if (!Check(avcodec_send_frame(codec, frame), "sending a frame"))
        return false;
    AVPacket* packet = av_packet_alloc();
    int result = 0;
    // One frame may give no packet, one or several, so the encoder is read until it has none left.
    while ((result = avcodec_receive_packet(codec, packet)) >= 0)
    {
        // Every packet lasts its frame: the last one would otherwise fall outside the track's edit.
        if (packet->duration == 0)
            packet->duration = codec->codec_type == AVMEDIA_TYPE_VIDEO ? 1 : codec->frame_size;
        // The encoder counts in its own time base, the track in the one the muxer chose. With
        // bases of 1/4 and 1/16384, frame 3 becomes 12288. The duration is converted as well, so
        // it has to be set before this.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // The call takes over the packet's data and leaves the packet blank, so the same one can
        // be filled again on the next turn.
        if (!Check(av_interleaved_write_frame(format, packet), "writing a packet"))
        {
            av_packet_free(&packet);
            return false;
        }
    }
    av_packet_free(&packet);
    // Both codes are the normal end of the loop: the encoder wants another frame, or it has been
    // flushed and is empty. Any other code is a failure.
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
}
}

// Blue is the lowest byte of the RGB number, so it comes first: 0xFF8000 gives 00 80 FF and an
// opaque alpha of FF.
std::vector<uint8_t> MovieColourBGRA(uint32_t rgb)
{
    return {uint8_t(rgb & 0xFF), uint8_t((rgb >> 8) & 0xFF), uint8_t((rgb >> 16) & 0xFF), 255};
}

bool WriteMovieFixture(const std::string& path, const MovieFixture& movie)
{
    // The encoders' statistics are not the tests' output.
    av_log_set_level(AV_LOG_ERROR);
    AVFormatContext* format = nullptr;
    if (!Check(avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()), "making the output"))
        return false;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    bool ok = true;
    if (!movie.colours.empty())
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        video = avcodec_alloc_context3(codec);
        video->width = movie.width;
        video->height = movie.height;
        // One tick per frame, so a frame's index can serve as its timestamp.
        video->time_base = {1, movie.framesPerSecond};
        video->framerate = {movie.framesPerSecond, 1};
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        // Every frame is a key frame and none is a B-frame, so each decodes by itself and packets
        // come out in the order of the colours.
        video->gop_size = 1;
        video->max_b_frames = 0;
        // Near-lossless: flat colours decode back within a step or two.
        video->flags |= AV_CODEC_FLAG_QSCALE;
        video->global_quality = FF_QP2LAMBDA * 1;
        // MP4 keeps the codec's setup data in the file's header and not in the packets. The
        // encoder must know this before it is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        videoStream = avformat_new_stream(format, nullptr);
        ok = ok && Check(avcodec_open2(video, codec, nullptr), "opening the MPEG-4 encoder");
        ok = ok && Check(avcodec_parameters_from_context(videoStream->codecpar, video), "describing the video");
        if (ok)
            videoStream->time_base = video->time_base;
    }
    if (ok && movie.toneHertz > 0.0)
    {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        audio = avcodec_alloc_context3(codec);
        // Planar floats: each channel has its own plane, which the sample loop below relies on.
        audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio->sample_rate = movie.sampleRate;
        audio->bit_rate = 160000;
        av_channel_layout_default(&audio->ch_layout, 2);
        audio->time_base = {1, movie.sampleRate};
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        audioStream = avformat_new_stream(format, nullptr);
        ok = ok && Check(avcodec_open2(audio, codec, nullptr), "opening the AAC encoder");
        ok = ok && Check(avcodec_parameters_from_context(audioStream->codecpar, audio), "describing the audio");
        if (ok)
            audioStream->time_base = audio->time_base;
    }
    ok = ok && Check(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), "opening the file");
    // The streams must exist by now, and the muxer may replace their time bases here, which is why
    // Encode converts every packet.
    ok = ok && Check(avformat_write_header(format, nullptr), "writing the header");
    AVFrame* frame = av_frame_alloc();
    for (size_t i = 0; ok && video != nullptr && i < movie.colours.size(); ++i)
    {
        // The frame object is reused, but clearing it also drops its format, size and buffer. They
        // are set anew each time, as the encoder may still hold the last buffer.
        av_frame_unref(frame);
        frame->format = video->pix_fmt;
        frame->width = video->width;
        frame->height = video->height;
        ok = Check(av_frame_get_buffer(frame, 0), "making a frame");
        if (!ok)
            break;
        const uint32_t rgb = movie.colours[i];
        const double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        // BT.601 limited range, as the decoder's conversion reads it.
        const uint8_t y = uint8_t(std::lround(16 + 0.257 * r + 0.504 * g + 0.098 * b));
        const uint8_t u = uint8_t(std::lround(128 - 0.148 * r - 0.291 * g + 0.439 * b));
        const uint8_t v = uint8_t(std::lround(128 + 0.439 * r - 0.368 * g - 0.071 * b));
        // Rows are filled one at a time because a line in memory may be longer than the picture is
        // wide. The two chroma planes below have half the width and half the height.
        for (int row = 0; row < frame->height; ++row)
            std::fill(frame->data[0] + row * frame->linesize[0], frame->data[0] + row * frame->linesize[0] + frame->width, y);
        for (int row = 0; row < frame->height / 2; ++row)
        {
            std::fill(frame->data[1] + row * frame->linesize[1], frame->data[1] + row * frame->linesize[1] + frame->width / 2, u);
            std::fill(frame->data[2] + row * frame->linesize[2], frame->data[2] + row * frame->linesize[2] + frame->width / 2, v);
        }
        frame->pts = int64_t(i);
        ok = Encode(format, video, videoStream, frame);
    }
    ok = ok && (video == nullptr || Encode(format, video, videoStream, nullptr));
    const double seconds = video != nullptr ? double(movie.colours.size()) / movie.framesPerSecond : movie.audioSeconds;
    const int64_t samples = int64_t(seconds * movie.sampleRate);
    // The encoder takes whole frames, so the tone may run a little past the end: 2 s at 48000 Hz
    // are 96000 samples, which take 94 frames of 1024. The sine is computed from at + s, so it
    // runs on without a click between frames.
    for (int64_t at = 0; ok && audio != nullptr && at < samples; at += audio->frame_size)
    {
        av_frame_unref(frame);
        frame->format = audio->sample_fmt;
        frame->nb_samples = audio->frame_size;
        frame->sample_rate = audio->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &audio->ch_layout);
        ok = Check(av_frame_get_buffer(frame, 0), "making samples");
        for (int channel = 0; ok && channel < 2; ++channel)
        {
            float* out = reinterpret_cast<float*>(frame->data[channel]);
            for (int s = 0; s < frame->nb_samples; ++s)
                out[s] = float(movie.toneAmplitude * std::sin(2.0 * M_PI * movie.toneHertz * double(at + s) / movie.sampleRate));
        }
        frame->pts = at;
        ok = ok && Encode(format, audio, audioStream, frame);
    }
    ok = ok && (audio == nullptr || Encode(format, audio, audioStream, nullptr));
    // The trailer holds the index an MP4 player needs, so it comes after both encoders have been
    // flushed.
    ok = ok && Check(av_write_trailer(format), "writing the trailer");
    // The free calls accept null, so this serves every path. The file is closed before the context
    // that holds its handle is freed.
    av_frame_free(&frame);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (format->pb != nullptr)
        avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}
