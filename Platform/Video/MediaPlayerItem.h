// A movie's state in a player: its status (unknown until a player takes it up and its asset has
// loaded, then ready to play or failed), its duration, the volume of each audio track, and the
// notice that it played to its end. Observers hear on the main run loop; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "Platform/Video/MediaTypes.h"

class MediaAsset;

enum class MediaItemStatus { Unknown = 0, ReadyToPlay = 1, Failed = 2 };

struct MediaAudioMixTrack
{
    int32_t trackID = 0;
    float volume = 1.0f;
};
// One volume per audio track, from time zero.
using MediaAudioMix = std::vector<MediaAudioMixTrack>;

class MediaPlayerItem : public std::enable_shared_from_this<MediaPlayerItem>
{
public:
    // Null without an asset.
    static std::shared_ptr<MediaPlayerItem> Create(std::shared_ptr<MediaAsset> asset);

    const std::shared_ptr<MediaAsset>& GetAsset() const { return m_Asset; }
    MediaItemStatus GetStatus() const { return m_Status; }
    // Set when the status is Failed.
    const MediaError& GetError() const { return m_Error; }
    // Invalid until ready.
    MediaTime GetDuration() const { return m_Duration; }
    // The duration's seconds, the latest time a player shows; infinity until ready.
    double GetDurationLimitSeconds() const { return m_DurationLimitSeconds; }

    // With initial, the observer hears the current status at once too.
    uint32_t AddStatusObserver(std::function<void(MediaItemStatus)> observer, bool initial);
    void RemoveStatusObserver(uint32_t observer);
    uint32_t AddPlayedToEndObserver(std::function<void()> observer);
    void RemovePlayedToEndObserver(uint32_t observer);

    void SetAudioMix(const MediaAudioMix& mix);
    const MediaAudioMix& GetAudioMix() const { return m_AudioMix; }
    // The volume the mix gives the track (1 without an entry).
    float GetTrackVolume(int32_t trackID) const;
    // Heard by the player that shows the item when its mix changes.
    void SetAudioMixChanged(std::function<void()> changed) { m_AudioMixChanged = std::move(changed); }

    // A player took the item up: its status follows its asset's loading.
    void Prepare();
    // The player reached the end: the observers hear it on the main run loop.
    void PostPlayedToEnd();

private:
    explicit MediaPlayerItem(std::shared_ptr<MediaAsset> asset) : m_Asset(std::move(asset)) {}
    void SetStatus(MediaItemStatus status, const MediaError& error);

    std::shared_ptr<MediaAsset> m_Asset;
    MediaItemStatus m_Status = MediaItemStatus::Unknown;
    MediaError m_Error;
    MediaTime m_Duration;
    double m_DurationLimitSeconds = std::numeric_limits<double>::infinity();
    bool m_Preparing = false;
    std::map<uint32_t, std::function<void(MediaItemStatus)>> m_StatusObservers;
    std::map<uint32_t, std::function<void()>> m_EndObservers;
    uint32_t m_NextObserver = 1;
    MediaAudioMix m_AudioMix;
    std::function<void()> m_AudioMixChanged;
};
