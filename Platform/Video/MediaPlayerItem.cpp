/*
 * Follows one asset from its first use in a player to a final status, and passes status changes,
 * mix changes and the end of play on to whoever listens. Prepare starts the asset's loading, and
 * the work posted on its completion reads the outcome and hands it to SetStatus, which stores it
 * and tells the observers. Both kinds of observer draw their ids from one counter. Posted work
 * holds the item weakly, so a pending notice does not keep an abandoned item alive.
 */
#include "Platform/Video/MediaPlayerItem.h"

#include "Platform/Video/MediaAsset.h"
#include "Platform/Video/MediaRunLoop.h"

std::shared_ptr<MediaPlayerItem> MediaPlayerItem::Create(std::shared_ptr<MediaAsset> asset)
{
    if (!asset)
        return nullptr;
    return std::shared_ptr<MediaPlayerItem>(new MediaPlayerItem(std::move(asset)));
}

uint32_t MediaPlayerItem::AddStatusObserver(std::function<void(MediaItemStatus)> observer, bool initial)
{
    const uint32_t id = m_NextObserver++;
    // Has to come before the move below, which leaves the parameter unusable.
    if (initial)
        observer(m_Status);
    m_StatusObservers[id] = std::move(observer);
    return id;
}

void MediaPlayerItem::RemoveStatusObserver(uint32_t observer)
{
    m_StatusObservers.erase(observer);
}

uint32_t MediaPlayerItem::AddPlayedToEndObserver(std::function<void()> observer)
{
    const uint32_t id = m_NextObserver++;
    m_EndObservers[id] = std::move(observer);
    return id;
}

void MediaPlayerItem::RemovePlayedToEndObserver(uint32_t observer)
{
    m_EndObservers.erase(observer);
}

void MediaPlayerItem::SetAudioMix(const MediaAudioMix& mix)
{
    m_AudioMix = mix;
    if (m_AudioMixChanged)
        m_AudioMixChanged();
}

// The first entry for the track counts if the mix names it twice.
float MediaPlayerItem::GetTrackVolume(int32_t trackID) const
{
    for (const MediaAudioMixTrack& track : m_AudioMix)
        if (track.trackID == trackID)
            return track.volume;
    return 1.0f;
}

void MediaPlayerItem::Prepare()
{
    // Loading starts once: a call while it runs, or after it ended either way, does nothing, so a
    // failed item is not tried again.
    if (m_Preparing || m_Status != MediaItemStatus::Unknown)
        return;
    m_Preparing = true;
    std::weak_ptr<MediaPlayerItem> weak = shared_from_this();
    m_Asset->LoadValuesAsynchronously({"tracks", "playable"}, [weak] {
        PostToMediaMainQueue([weak] {
            std::shared_ptr<MediaPlayerItem> item = weak.lock();
            if (!item)
                return;
            MediaError error;
            if (item->m_Asset->StatusOfValue("tracks", &error) != MediaKeyStatus::Loaded)
                item->SetStatus(MediaItemStatus::Failed, error);
            else if (!item->m_Asset->IsPlayable())
                item->SetStatus(MediaItemStatus::Failed, {"The movie cannot be played", "It has no video or audio track."});
            else
                item->SetStatus(MediaItemStatus::ReadyToPlay, {});
        });
    });
}

void MediaPlayerItem::SetStatus(MediaItemStatus status, const MediaError& error)
{
    m_Preparing = false;
    m_Status = status;
    m_Error = error;
    if (status == MediaItemStatus::ReadyToPlay)
    {
        // Stored before the observers run, so they can already read it. An asset without a valid
        // duration leaves the limit infinite.
        m_Duration = m_Asset->GetDuration();
        m_DurationLimitSeconds = m_Duration.IsValid() ? m_Duration.Seconds() : std::numeric_limits<double>::infinity();
    }
    // An observer may remove observers while hearing it.
    const std::map<uint32_t, std::function<void(MediaItemStatus)>> observers = m_StatusObservers;
    for (const auto& entry : observers)
        if (m_StatusObservers.count(entry.first) != 0)
            entry.second(status);
}

void MediaPlayerItem::PostPlayedToEnd()
{
    std::weak_ptr<MediaPlayerItem> weak = shared_from_this();
    PostToMediaMainQueue([weak] {
        std::shared_ptr<MediaPlayerItem> item = weak.lock();
        if (!item)
            return;
        // The copy keeps the loop valid while observers change the map, and the count skips those
        // removed earlier in this round.
        const std::map<uint32_t, std::function<void()>> observers = item->m_EndObservers;
        for (const auto& entry : observers)
            if (item->m_EndObservers.count(entry.first) != 0)
                entry.second();
    });
}
