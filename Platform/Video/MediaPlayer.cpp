/*
 * Plays one item against a clock: the position is not stepped but worked out, when asked, from a
 * base time, the clock reading taken with it and the rate. Pictures are pulled to that position
 * when the view asks, sound runs in a stream of its own that is started, paused and sought
 * alongside, and a timer watches for the end. Whatever changes the rate or the position has to
 * reset the base first or with it. Sound starts when the item reports that it is ready.
 */
#include "Platform/Video/MediaPlayer.h"

#include <algorithm>
#include <cmath>

extern "C"
{
#include <libavutil/frame.h>
}

#include "Platform/Video/CVPixelBuffer.h"
#include "Platform/Video/MediaAsset.h"
#include "Platform/Video/MediaAudioStream.h"
#include "Platform/Video/MediaDemuxer.h"
#include "Platform/Video/MediaPlayerItem.h"
#include "Platform/Video/MediaRunLoop.h"

namespace mediaplayer
{
// While this is null, or answers null, movies play without sound.
MediaPlayer::SoundSystemSource s_SoundSystemSource = nullptr;
// How often a playing player looks for its item's end.
constexpr double kEndCheckInterval = 1.0 / 60.0;
}

std::shared_ptr<MediaPlayer> MediaPlayer::Create(std::shared_ptr<MediaPlayerItem> item)
{
    std::shared_ptr<MediaPlayer> player(new MediaPlayer());
    player->m_BaseClock = MediaClockSeconds();
    // The item is set after construction because its callbacks need weak_from_this, which works
    // only once a shared_ptr owns the player.
    player->ReplaceCurrentItem(std::move(item));
    return player;
}

MediaPlayer::~MediaPlayer()
{
    RemoveMediaTimer(m_EndTimer);
    if (m_Item)
    {
        // The item is shared and may outlive the player, so its callbacks are taken back.
        m_Item->RemoveStatusObserver(m_ItemStatusObserver);
        m_Item->SetAudioMixChanged(nullptr);
    }
}

void MediaPlayer::SetSoundSystemSource(SoundSystemSource source)
{
    mediaplayer::s_SoundSystemSource = source;
}

inline double MediaPlayer::ClampToItem(double seconds) const
{
    seconds = std::max(0.0, seconds);
    // The limit is infinite without a duration, so the poll divides nothing.
    if (m_Item)
        seconds = std::min(seconds, m_Item->GetDurationLimitSeconds());
    return seconds;
}

inline double MediaPlayer::Seconds() const
{
    // From base time 4, 1.5 seconds later at rate 2, the position is 7. At rate 0 it stays at the
    // base time.
    const double elapsed = m_Rate != 0.0f ? (MediaClockSeconds() - m_BaseClock) * double(m_Rate) : 0.0;
    return ClampToItem(m_BaseTime + elapsed);
}

void MediaPlayer::Rebase()
{
    // The order matters: Seconds() measures from the old m_BaseClock, and moving the clock first
    // would lose the time played since.
    m_BaseTime = Seconds();
    m_BaseClock = MediaClockSeconds();
}

void MediaPlayer::SetRate(float rate)
{
    // Time played so far is banked at the old rate. Without this, going from rate 1 to 2 after 3
    // seconds would jump the position to 6.
    Rebase();
    m_Rate = rate;
    if (m_Audio)
        m_Audio->SetPlaying(rate != 0.0f);
    WatchForEnd();
}

MediaTime MediaPlayer::GetCurrentTime() const
{
    return MakeMediaTime(CurrentMicroseconds(), kCurrentTimescale);
}

int64_t MediaPlayer::CurrentMicroseconds() const
{
    // MakeMediaTimeWithSeconds' rounding (half away from zero) without the library call: from 0
    // to 2^62 the fraction left after truncation is exact.
    const double scaled = Seconds() * kCurrentTimescale;
    // Written as a negated range so that NaN takes this way out too.
    if (!(scaled >= 0.0 && scaled < 0x1p62))
        return std::llround(scaled);
    const int64_t whole = int64_t(scaled);
    // 1500000.5 leaves 0.5 and becomes 1500001; 1500000.25 becomes 1500000.
    return scaled - double(whole) >= 0.5 ? whole + 1 : whole;
}

// The rate is kept, so a playing movie plays on from the new time and a paused one stays paused.
// Clearing m_EndPosted lets the end be reported again.
void MediaPlayer::SeekToTime(const MediaTime& time)
{
    m_BaseClock = MediaClockSeconds();
    m_BaseTime = ClampToItem(time.Seconds());
    m_EndPosted = false;
    if (m_Audio)
        m_Audio->Seek(m_BaseTime);
    WatchForEnd();
}

// The rate carries over: a player already running starts the new item from 0 at once. Sound,
// decoder and frames belong to the old movie and are dropped.
void MediaPlayer::ReplaceCurrentItem(std::shared_ptr<MediaPlayerItem> item)
{
    if (m_Item)
    {
        m_Item->RemoveStatusObserver(m_ItemStatusObserver);
        m_Item->SetAudioMixChanged(nullptr);
    }
    m_Item = std::move(item);
    m_BaseTime = 0.0;
    m_BaseClock = MediaClockSeconds();
    m_EndPosted = false;
    m_Audio.reset();
    m_ViewDecoder.reset();
    m_ViewDemuxer.reset();
    m_ViewFrame.reset();
    m_PendingViewFrame.reset();
    m_ViewFrameTime = m_PendingViewFrameTime = -1.0;
    if (m_Item)
    {
        // The player owns the item and the item holds these callbacks; a strong pointer in them
        // would keep both alive for good.
        std::weak_ptr<MediaPlayer> weak = weak_from_this();
        m_ItemStatusObserver = m_Item->AddStatusObserver(
            [weak](MediaItemStatus status) {
                if (std::shared_ptr<MediaPlayer> player = weak.lock(); player && status == MediaItemStatus::ReadyToPlay)
                    player->StartAudio();
            },
            false);
        m_Item->SetAudioMixChanged([weak] {
            if (std::shared_ptr<MediaPlayer> player = weak.lock())
                player->ApplyAudioVolume();
        });
        // Comes after the callbacks are set, so that a status change made during the call is
        // heard.
        m_Item->Prepare();
    }
    WatchForEnd();
    // An observer may add or remove observers while it is called. The copy keeps the loop valid,
    // and the count check skips those removed meanwhile.
    const std::map<uint32_t, std::function<void(const std::shared_ptr<MediaPlayerItem>&)>> observers = m_ItemObservers;
    for (const auto& entry : observers)
        if (m_ItemObservers.count(entry.first) != 0)
            entry.second(m_Item);
}

uint32_t MediaPlayer::AddCurrentItemObserver(std::function<void(const std::shared_ptr<MediaPlayerItem>&)> observer, bool initial)
{
    const uint32_t id = m_NextObserver++;
    // Called before it is stored, so an item replaced from within this first call does not call it
    // again.
    if (initial)
        observer(m_Item);
    m_ItemObservers[id] = std::move(observer);
    return id;
}

void MediaPlayer::RemoveCurrentItemObserver(uint32_t observer)
{
    m_ItemObservers.erase(observer);
}

// Keeps the timer running exactly while there is an item and the rate is not 0. Calling it again
// with the timer running changes nothing.
void MediaPlayer::WatchForEnd()
{
    if (m_Rate == 0.0f || !m_Item)
    {
        RemoveMediaTimer(m_EndTimer);
        m_EndTimer = 0;
        return;
    }
    if (m_EndTimer != 0)
        return;
    std::weak_ptr<MediaPlayer> weak = weak_from_this();
    m_EndTimer = AddMediaTimer(mediaplayer::kEndCheckInterval, [weak] {
        if (std::shared_ptr<MediaPlayer> player = weak.lock())
            player->CheckEnd();
    });
}

void MediaPlayer::CheckEnd()
{
    if (!m_Item || m_EndPosted || m_Item->GetStatus() != MediaItemStatus::ReadyToPlay || !m_Item->GetDuration().IsValid() ||
        Seconds() < m_Item->GetDuration().Seconds())
        return;
    // At its end the player pauses there, and the item tells its observers once.
    m_EndPosted = true;
    SetRate(0.0f);
    m_Item->PostPlayedToEnd();
}

void MediaPlayer::StartAudio()
{
    FMOD::System* system = mediaplayer::s_SoundSystemSource != nullptr ? mediaplayer::s_SoundSystemSource() : nullptr;
    // The m_Audio test keeps a second ready report from opening a second stream.
    if (system == nullptr || m_Audio || m_Item->GetAsset()->GetTracks(false).empty())
        return;
    m_Audio = MediaAudioStream::Create(*system, m_Item->GetAsset()->GetURL());
    if (!m_Audio)
        return;
    // The clock may have run while the item loaded. If it became ready 0.4 seconds after play
    // began, the sound joins there. Position and volume are set before playing starts.
    if (Seconds() > 0.0)
        m_Audio->Seek(Seconds());
    ApplyAudioVolume();
    m_Audio->SetPlaying(m_Rate != 0.0f);
}

void MediaPlayer::ApplyAudioVolume()
{
    if (!m_Audio || !m_Item)
        return;
    // The first audio track is the one the stream plays, so its volume applies.
    const std::vector<MediaTrack> tracks = m_Item->GetAsset()->GetTracks(false);
    m_Audio->SetVolume(tracks.empty() ? 1.0f : m_Item->GetTrackVolume(tracks.front().trackID));
}

// Keeps the frame shown and one frame ahead of it. With frames at 0, 0.04 and 0.08 and the time at
// 0.05, the first two pass through m_ViewFrame, the third stays pending, and the frame of 0.04 is
// returned until the time reaches 0.08.
std::shared_ptr<CVPixelBuffer> MediaPlayer::CopyFrameForView()
{
    if (!m_Item || m_Item->GetStatus() != MediaItemStatus::ReadyToPlay || m_Item->GetAsset()->GetTracks(true).empty())
        return nullptr;
    MediaError error;
    if (!m_ViewDemuxer)
    {
        m_ViewDemuxer = MediaDemuxer::Open(m_Item->GetAsset()->GetURL(), error);
        // The view reads through a demuxer of its own, as the sound does. If there is no decoder,
        // the demuxer stays set and later calls return null without trying again.
        m_ViewDecoder = m_ViewDemuxer ? MediaDecoder::Create(*m_ViewDemuxer, m_ViewDemuxer->GetVideoStream(), error) : nullptr;
    }
    if (!m_ViewDecoder)
        return nullptr;
    const double now = Seconds();
    // Back before the frame shown: read again from the key frame before the time.
    if (m_ViewFrame && now < m_ViewFrameTime)
    {
        m_ViewDemuxer->Seek(m_ViewDemuxer->GetVideoStream(), now);
        m_ViewDecoder->Flush();
        m_ViewFrame.reset();
        m_PendingViewFrame.reset();
        m_ViewFrameTime = m_PendingViewFrameTime = -1.0;
    }
    for (;;)
    {
        // The first frame is shown even when its time lies ahead, so the view has a picture at
        // once. Moving it out empties the pending place, which sends the loop on to the next
        // frame.
        if (m_PendingViewFrame && (m_PendingViewFrameTime <= now || !m_ViewFrame))
        {
            m_ViewFrame = std::move(m_PendingViewFrame);
            m_ViewFrameTime = m_PendingViewFrameTime;
        }
        if (m_PendingViewFrame)
            break;
        AVFrame* frame = nullptr;
        // At the end of the movie the last frame stays up.
        if (!m_ViewDecoder->NextFrame(*m_ViewDemuxer, frame))
            break;
        m_PendingViewFrameTime = m_ViewDecoder->FrameTime(*m_ViewDemuxer, *frame).Seconds();
        m_PendingViewFrame = m_ViewDecoder->ConvertToBGRA(*frame, 0);
        if (!m_PendingViewFrame)
            break;
    }
    return m_ViewFrame;
}
