// A movie's first audio track played through the sound layer: a user-read stream decoding the
// track as the mixer asks, on a channel of its own under the master group (no audio source owns
// it). Volume, pausing and seeks come from the player; past the end it reads silence.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/FMOD/FMODResult.h"
#include "Platform/Video/MediaTypes.h"

namespace FMOD
{
class Channel;
class Sound;
class System;
}
class MediaDecoder;
class MediaDemuxer;

class MediaAudioStream
{
public:
    // Null (logged) when the movie has no audio track or the sound layer refuses the stream.
    static std::unique_ptr<MediaAudioStream> Create(FMOD::System& system, const MediaURL& url);
    ~MediaAudioStream();
    MediaAudioStream(const MediaAudioStream&) = delete;
    MediaAudioStream& operator=(const MediaAudioStream&) = delete;

    void SetPlaying(bool playing);
    void SetVolume(float volume);
    // Reading goes on from the seconds (the decoder's last key frame before them, then decoded
    // samples before them dropped).
    void Seek(double seconds);
    FMOD::Channel* GetChannel() const { return m_Channel; }
    // The sound system is closing: every stream on it stops and lets go of its sound (a movie
    // plays on silently). Main thread.
    static void ReleaseStreamsOn(FMOD::System* system);

    static constexpr int32_t kChannels = 2;

private:
    MediaAudioStream() = default;
    static FMOD::Result ReadCallback(FMOD::Sound* sound, void* data, uint32_t length);
    void Read(float* out, uint32_t frames);
    void ReleaseSound();

    FMOD::System* m_System = nullptr;
    FMOD::Sound* m_Sound = nullptr;
    FMOD::Channel* m_Channel = nullptr;
    int32_t m_Rate = 48000;
    std::mutex m_Mutex;
    std::unique_ptr<MediaDemuxer> m_Demuxer;
    std::unique_ptr<MediaDecoder> m_Decoder;
    std::vector<float> m_Pending;
    size_t m_PendingAt = 0;
    bool m_Ended = false;
    // Samples before this time are dropped (after a seek); negative when none are.
    double m_DropBefore = -1.0;
};
