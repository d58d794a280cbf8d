// Plays one item at a time on the movie layer's clock: a rate (0 paused, 1 playing), a current
// time that runs with the clock while the rate is not 0 and stops at the item's end (which the
// item then announces once), seeks, the current item with its observers, the item's first audio
// track on the sound layer, and the frame a view shows at the current time. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "Platform/Video/MediaTypes.h"

namespace FMOD
{
class System;
}
class CVPixelBuffer;
class MediaAudioStream;
class MediaDecoder;
class MediaDemuxer;
class MediaPlayerItem;

class MediaPlayer : public std::enable_shared_from_this<MediaPlayer>
{
public:
    static std::shared_ptr<MediaPlayer> Create(std::shared_ptr<MediaPlayerItem> item);
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Where movies play their audio: the sound layer the source answers when an item becomes
    // ready (null, or no source: silent). Process-wide.
    using SoundSystemSource = FMOD::System* (*)();
    static void SetSoundSystemSource(SoundSystemSource source);

    float GetRate() const { return m_Rate; }
    void SetRate(float rate);
    void Play() { SetRate(1.0f); }
    void Pause() { SetRate(0.0f); }
    // Current times count microseconds.
    static constexpr int32_t kCurrentTimescale = 1000000;
    MediaTime GetCurrentTime() const;
    // The value of GetCurrentTime's time (over kCurrentTimescale), for a poll that compares times.
    int64_t CurrentMicroseconds() const;
    void SeekToTime(const MediaTime& time);

    const std::shared_ptr<MediaPlayerItem>& GetCurrentItem() const { return m_Item; }
    void ReplaceCurrentItem(std::shared_ptr<MediaPlayerItem> item);
    // The observer hears the new current item (null for none); with initial, the current one at once.
    uint32_t AddCurrentItemObserver(std::function<void(const std::shared_ptr<MediaPlayerItem>&)> observer, bool initial);
    void RemoveCurrentItemObserver(uint32_t observer);

    void SetAllowsExternalPlayback(bool allows) { m_AllowsExternalPlayback = allows; }
    bool AllowsExternalPlayback() const { return m_AllowsExternalPlayback; }

    // The video frame at the current time, as a view shows it; null before the first frame or
    // without a ready item with a video track.
    std::shared_ptr<CVPixelBuffer> CopyFrameForView();
    // The audio on the sound layer (null while silent): tests read its channel.
    const MediaAudioStream* GetAudioStream() const { return m_Audio.get(); }

private:
    MediaPlayer() = default;
    double Seconds() const;
    double ClampToItem(double seconds) const;
    void Rebase();
    void WatchForEnd();
    void CheckEnd();
    void StartAudio();
    void ApplyAudioVolume();

    std::shared_ptr<MediaPlayerItem> m_Item;
    uint32_t m_ItemStatusObserver = 0;
    std::map<uint32_t, std::function<void(const std::shared_ptr<MediaPlayerItem>&)>> m_ItemObservers;
    uint32_t m_NextObserver = 1;
    float m_Rate = 0.0f;
    // The item's time at the clock's reading m_BaseClock.
    double m_BaseTime = 0.0;
    double m_BaseClock = 0.0;
    bool m_EndPosted = false;
    uint32_t m_EndTimer = 0;
    bool m_AllowsExternalPlayback = true;
    std::unique_ptr<MediaAudioStream> m_Audio;
    // What views show: a decoder of its own, reading forward to the current time.
    std::unique_ptr<MediaDemuxer> m_ViewDemuxer;
    std::unique_ptr<MediaDecoder> m_ViewDecoder;
    std::shared_ptr<CVPixelBuffer> m_ViewFrame;
    double m_ViewFrameTime = -1.0;
    // The first frame decoded past the current time, shown once the time reaches it.
    std::shared_ptr<CVPixelBuffer> m_PendingViewFrame;
    double m_PendingViewFrameTime = -1.0;
};
