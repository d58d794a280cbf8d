// FFmpeg's libraries, opened with the first movie instead of at the program's start: they and the
// hundred libraries they pull in cost every process that links the movie layer some 80 ms of
// loading (the player, the content builder and most test programs, which mostly play no movie)
// and slow every later symbol lookup of the process, the graphics driver's included.
#pragma once

#include <string>

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// The functions the movie layer calls, each FFmpeg's own of the same name.
struct FFmpegLibraries
{
#define VORNA_FFMPEG_FUNCTIONS(X)                                                                                                          \
    X(av_strerror) X(av_dict_set) X(av_dict_free) X(av_malloc) X(av_free) X(av_freep) X(av_read_frame) X(av_seek_frame)              \
    X(av_frame_alloc) X(av_frame_free) X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(av_channel_layout_default)           \
    X(avformat_open_input) X(avformat_alloc_context) X(avformat_find_stream_info) X(avformat_close_input) X(avio_alloc_context)       \
    X(avio_context_free) X(avcodec_find_decoder) X(avcodec_alloc_context3) X(avcodec_parameters_to_context) X(avcodec_open2)          \
    X(avcodec_free_context) X(avcodec_receive_frame) X(avcodec_send_packet) X(avcodec_flush_buffers) X(sws_getCachedContext)          \
    X(sws_scale) X(sws_freeContext) X(swr_alloc_set_opts2) X(swr_init) X(swr_convert) X(swr_free)
#define VORNA_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    VORNA_FFMPEG_FUNCTIONS(VORNA_FFMPEG_POINTER)
#undef VORNA_FFMPEG_POINTER
};

// The libraries, opened once for the process on the first call; null when one of them or one of
// their functions is missing, with what was missing in failure (every call says it again).
const FFmpegLibraries* LoadFFmpegLibraries(std::string& failure);
// The libraries a call to LoadFFmpegLibraries opened: only for code that runs on what such an
// opened library made (a demuxer, a decoder).
const FFmpegLibraries& FFmpeg();
