/*
 * Loads a movie, plays it through a MediaPlayer and, for texture output, decodes its frames
 * separately with an asset reader. Loading is asynchronous: the asset's keys arrive, an item and
 * player are built, and the delegate hears of readiness once both the item's status and the
 * player's current item have been reported. Playing before that returns false. In texture mode the
 * player acts as the clock, and each poll for a frame pulls reader samples until they catch up
 * with it. Failures after loading has begun reach the delegate through the two report methods.
 */
#include "Classes/Video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "Platform/Video/MediaAsset.h"
#include "Platform/Video/MediaAssetReader.h"
#include "Platform/Video/MediaPlayer.h"
#include "Platform/Video/MediaPlayerItem.h"
#include "Platform/Video/MediaRunLoop.h"
#include "Runtime/Utilities/Logging.h"

namespace videoplayer
{
// One flag shared by every player. The route observer sets it, and unloading a player does not
// clear it.
bool s_AudioRouteChanged = false;

MediaTime Zero()
{
    return MakeMediaTime(0, 1);
}
}

VideoPlayer::VideoPlayer()
    : m_CurTime(videoplayer::Zero()), m_CurFrameTimestamp(videoplayer::Zero()), m_LastFrameTimestamp(videoplayer::Zero())
{
}

VideoPlayer::~VideoPlayer()
{
    // Texture and sample go first, then the reader, then the player with its observers;
    // UnloadPlayer keeps the same order.
    CleanupCVTextureCache();
    CleanupAssetReader();
    CleanupPlayer();
}

// True when fitting the video to the screen's aspect leaves its size unchanged, so both have
// nearly the same aspect. 1920x1080 on 1280x720 gives a ratio of 1 and stays 1920x1080: true. On
// 1024x768 the width becomes 1920 * 1.778 / 1.333 = 2560: false. The float cast and the ceil
// absorb tiny rounding differences. An empty screen or a video without height is refused before
// the divisions.
bool VideoPlayer::CheckScalingModeAspectFill(const MediaSize& video, const MediaSize& screen)
{
    if (video.height <= 0.0 || screen.height <= 0.0 || screen.width <= 0.0)
        return false;
    const double s = screen.width / screen.height, v = video.width / video.height;
    const double width = std::ceil(float(video.width * v / s)), height = std::ceil(float(video.height * v / s));
    return video.width == width && video.height == height;
}

bool VideoPlayer::AudioRouteChanged()
{
    return videoplayer::s_AudioRouteChanged;
}

void VideoPlayer::ResetAudioRouteChangedForTests()
{
    videoplayer::s_AudioRouteChanged = false;
}

// False means that no asset could be made; true only says that loading has begun. The object must
// be owned by a shared_ptr, or the weak pointer is empty and the callback does nothing.
bool VideoPlayer::LoadVideo(const MediaURL& url)
{
    std::shared_ptr<MediaAsset> asset = MediaAsset::Create(url);
    if (!asset)
        return false;
    const std::vector<std::string> keys = {"tracks", "playable"};
    std::weak_ptr<VideoPlayer> weak = weak_from_this();
    asset->LoadValuesAsynchronously(keys, [weak, asset, keys] {
        // The hop to the main queue keeps the player's state on one thread, and the lock there
        // drops the result if the player has gone meanwhile.
        PostToMediaMainQueue([weak, asset, keys] {
            if (std::shared_ptr<VideoPlayer> player = weak.lock())
                player->PrepareAsset(asset, keys);
        });
    });
    return true;
}

void VideoPlayer::PrepareAsset(const std::shared_ptr<MediaAsset>& asset, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
    {
        MediaError error;
        if (asset->StatusOfValue(key, &error) == MediaKeyStatus::Failed)
        {
            ReportError(error, "prepareAsset");
            return;
        }
    }
    if (!asset->IsPlayable())
    {
        ReportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }
    // A reload detaches the old item's observers first, so a late notice from it cannot be taken
    // for one from the new item.
    if (m_PlayerItem)
    {
        m_PlayerItem->RemoveStatusObserver(m_ItemStatusObserver);
        m_PlayerItem->RemovePlayedToEndObserver(m_ItemEndObserver);
        m_PlayerItem.reset();
    }
    m_PlayerItem = MediaPlayerItem::Create(asset);
    std::weak_ptr<VideoPlayer> weak = weak_from_this();
    m_ItemStatusObserver = m_PlayerItem->AddStatusObserver(
        [weak](MediaItemStatus status) {
            if (std::shared_ptr<VideoPlayer> player = weak.lock())
                player->OnItemStatus(status);
        },
        true);
    m_ItemEndObserver = m_PlayerItem->AddPlayedToEndObserver([weak] {
        if (std::shared_ptr<VideoPlayer> player = weak.lock())
            player->PlayerItemDidReachEnd();
    });
    // The player is made once and reused for later items, so its current-item and route observers
    // are registered once as well.
    if (!m_Player)
    {
        m_Player = MediaPlayer::Create(m_PlayerItem);
        m_CurrentItemObserver = m_Player->AddCurrentItemObserver(
            [weak](const std::shared_ptr<MediaPlayerItem>& item) {
                if (std::shared_ptr<VideoPlayer> player = weak.lock())
                    player->OnCurrentItem(item);
            },
            true);
        m_Player->SetAllowsExternalPlayback(false);
        m_RouteObserver = AddAudioRouteChangeObserver([] { videoplayer::s_AudioRouteChanged = true; });
    }
    if (m_Player->GetCurrentItem() != m_PlayerItem)
        m_Player->ReplaceCurrentItem(m_PlayerItem);
    else
        m_Player->SeekToTime(videoplayer::Zero());
}

void VideoPlayer::OnCurrentItem(const std::shared_ptr<MediaPlayerItem>& item)
{
    if (!item)
        return;
    // Half of the readiness handshake with OnItemStatus: whichever of the two comes second sets
    // m_PlayerReady and tells the delegate.
    m_ItemReady = true;
    if (m_AssetReady)
    {
        m_PlayerReady = true;
        if (m_Delegate != nullptr)
            m_Delegate->OnPlayerReady();
    }
}

void VideoPlayer::OnItemStatus(MediaItemStatus status)
{
    if (status == MediaItemStatus::ReadyToPlay)
    {
        // Size and duration are stored before the delegate is told, because it may start playback
        // from that call and PrepareReader uses the duration. Without a video track the size keeps
        // its earlier value.
        const std::vector<MediaTrack> video = m_PlayerItem->GetAsset()->GetTracks(true);
        if (!video.empty())
            m_VideoSize = video.front().naturalSize;
        m_Duration = m_PlayerItem->GetDuration();
        m_AssetReady = true;
        if (m_ItemReady)
        {
            m_PlayerReady = true;
            if (m_Delegate != nullptr)
                m_Delegate->OnPlayerReady();
        }
    }
    else if (status == MediaItemStatus::Failed)
        ReportError(m_PlayerItem->GetError(), "prepareAsset");
}

// The prepare step runs before the clock starts, and a false from it leaves the player untouched.
// A null function means nothing to prepare.
bool VideoPlayer::PlayWithPrepareBlock(const std::function<bool()>& prepare)
{
    if (!m_PlayerReady)
        return false;
    if (prepare && !prepare())
        return false;
    m_LastFrameTimestamp = m_CurFrameTimestamp = videoplayer::Zero();
    m_Player->Play();
    return true;
}

bool VideoPlayer::PlayToView(VideoPlayerView& view)
{
    return PlayWithPrepareBlock([&] {
        view.SetPlayer(m_Player);
        return true;
    });
}

bool VideoPlayer::PlayToTexture()
{
    return PlayWithPrepareBlock([this] { return PrepareReader(); });
}

bool VideoPlayer::PlayVideoPlayer()
{
    return PlayWithPrepareBlock(nullptr);
}

// Builds the reader for the whole movie. It needs a ready player, a file URL and a video track;
// each refusal after the ready check is reported to the delegate.
bool VideoPlayer::PrepareReader()
{
    if (!m_PlayerReady)
        return false;
    CleanupAssetReader();
    const std::shared_ptr<MediaAsset>& asset = m_PlayerItem->GetAsset();
    if (!asset->GetURL().isFile)
    {
        ReportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return false;
    }
    // Decided: without a video track no reader is built.
    const std::vector<MediaTrack> video = asset->GetTracks(true);
    if (video.empty())
    {
        ReportErrorWithString("no video track", "prepareReader");
        return false;
    }
    MediaError error;
    m_Reader = MediaAssetReader::Create(asset, error);
    if (!m_Reader)
        ReportError(error, "prepareReader");
    else
        m_Reader->SetTimeRange(videoplayer::Zero(), m_Duration);
    m_VideoOut = std::make_unique<MediaAssetReaderTrackOutput>(video.front());
    m_VideoOut->SetAlwaysCopiesSampleData(false);
    if (!m_Reader || !m_Reader->CanAddOutput(*m_VideoOut))
    {
        ReportErrorWithString("canAddOutput returned false", "prepareReader");
        return false;
    }
    m_Reader->AddOutput(*m_VideoOut);
    if (!m_Reader->StartReading())
    {
        ReportError(m_Reader->GetError(), "prepareReader");
        return false;
    }
    // The previous run's sample and textures are released before the sampling state is set up
    // anew.
    CleanupCVTextureCache();
    InitVideoSampling(m_VideoSampling);
    return true;
}

bool VideoPlayer::IsPlaying() const
{
    return m_PlayerReady && m_Player && m_Player->GetRate() != 0.0f;
}

void VideoPlayer::Pause()
{
    if (m_PlayerReady && IsPlaying())
        m_Player->Pause();
}

// Continues from the current position and keeps the frame timestamps, unlike the Play methods,
// which reset them.
void VideoPlayer::Resume()
{
    if (m_PlayerReady && !IsPlaying())
        m_Player->Play();
}

void VideoPlayer::Rewind()
{
    SeekToTimestamp(videoplayer::Zero());
}

void VideoPlayer::SeekTo(float seconds)
{
    // A timescale of 1 holds whole seconds, so a fraction in the argument is not kept.
    SeekToTimestamp(MakeMediaTimeWithSeconds(seconds, 1));
}

void VideoPlayer::SeekToTimestamp(const MediaTime& time)
{
    if (!m_Player)
        return;
    m_Player->SeekToTime(time);
    m_LastFrameTimestamp = m_CurFrameTimestamp = time;
    // The reader moves to the target too: frames after a seek back come from there.
    if (!m_Reader || !m_VideoOut)
        return;
    // Copied out first, since the cleanup below destroys the output that holds the track.
    const MediaTrack track = m_VideoOut->GetTrack();
    CleanupAssetReader();
    MediaError error;
    m_Reader = MediaAssetReader::Create(m_PlayerItem->GetAsset(), error);
    if (!m_Reader)
    {
        ReportError(error, "prepareReader");
        return;
    }
    MediaTime rest;
    // The time left after the target: seeking to 4 s in a 10 s movie leaves 6 s, and a target past
    // the end leaves 0.
    if (m_Duration.IsValid())
        rest = MakeMediaTimeWithSeconds(std::max(0.0, m_Duration.Seconds() - time.Seconds()), 1000000);
    m_Reader->SetTimeRange(time, rest);
    m_VideoOut = std::make_unique<MediaAssetReaderTrackOutput>(track);
    m_VideoOut->SetAlwaysCopiesSampleData(false);
    m_Reader->AddOutput(*m_VideoOut);
    if (!m_Reader->StartReading())
        ReportError(m_Reader->GetError(), "prepareReader");
}

// Returns the texture for the player's current time, the last one again when no newer frame is
// due, or 0 without a reader or when the samples run out.
uintptr_t VideoPlayer::CurFrameTexture()
{
    if (!m_Reader)
        return 0;
    const uintptr_t current = LastSampledVideoTexture(m_VideoSampling);
    const int64_t now = m_Player ? m_Player->CurrentMicroseconds() : 0;
    // After a route change a stopped player is started again here, so the clock that drives the
    // frames moves on.
    if (videoplayer::s_AudioRouteChanged && m_Player && m_Player->GetRate() == 0.0f)
        m_Player->SetRate(1.0f);
    // A poll between frames meets the time it last saw; equal values over equal scales are
    // equal times, so the common case needs no time built and no cross product.
    if (m_Player && m_CurTime.IsValid() && m_CurTime.timescale == MediaPlayer::kCurrentTimescale && m_CurTime.value == now)
        return current;
    const MediaTime time = m_Player ? MakeMediaTime(now, MediaPlayer::kCurrentTimescale) : videoplayer::Zero();
    if (time == m_CurTime)
        return current;
    if (m_Reader->GetStatus() != MediaReaderStatus::Reading)
        return current;
    m_CurTime = time;
    // Reads on until a frame lies beyond the clock, dropping those passed over. With frames at 0,
    // 0.033 and 0.067 s and the clock at 0.05 s, it reads all three and shows the last.
    while (m_Reader->GetStatus() == MediaReaderStatus::Reading && CompareMediaTimes(m_CurFrameTimestamp, m_CurTime) <= 0)
    {
        m_CMSampleBuffer.reset();
        m_CMSampleBuffer = m_VideoOut->CopyNextSampleBuffer();
        // No sample means the end or a failed read, so the textures are let go.
        if (!m_CMSampleBuffer)
        {
            CleanupCVTextureCache();
            return 0;
        }
        m_CurFrameTimestamp = m_CMSampleBuffer->presentationTime;
    }
    // Only a frame newer than the last one shown is uploaded.
    if (CompareMediaTimes(m_LastFrameTimestamp, m_CurFrameTimestamp) >= 0)
        return current;
    m_LastFrameTimestamp = m_CurFrameTimestamp;
    int32_t width = 0, height = 0;
    const uintptr_t handle = SampleVideoBuffer(m_VideoSampling, *m_CMSampleBuffer, &width, &height);
    m_VideoSize = {double(width), double(height)};
    return handle;
}

bool VideoPlayer::SetAudioVolume(float volume)
{
    if (!m_PlayerReady)
        return false;
    // The mix gets one entry per audio track, all with the same volume, and replaces the item's
    // previous mix.
    MediaAudioMix mix;
    for (const MediaTrack& track : m_PlayerItem->GetAsset()->GetTracks(false))
        mix.push_back({track.trackID, volume});
    m_PlayerItem->SetAudioMix(mix);
    return true;
}

float VideoPlayer::DurationSeconds() const
{
    return m_Duration.IsValid() ? float(m_Duration.Seconds()) : 0.0f;
}

void VideoPlayer::PlayerItemDidReachEnd()
{
    if (m_Delegate != nullptr)
        m_Delegate->OnPlayerDidFinishPlayingVideo();
}

void VideoPlayer::ReportError(const MediaError& error, const char* category)
{
    PrintConsole("[%s]Error: %s\n", category, error.description.c_str());
    if (!error.failureReason.empty())
        PrintConsole("%s\n", error.failureReason.c_str());
    if (m_Delegate != nullptr)
        m_Delegate->OnPlayerError(&error);
}

// The delegate gets a null error here, so its handler must accept one.
void VideoPlayer::ReportErrorWithString(const char* text, const char* category)
{
    PrintConsole("[%s]Error: %s\n", category, text);
    if (m_Delegate != nullptr)
        m_Delegate->OnPlayerError(nullptr);
}

void VideoPlayer::CleanupCVTextureCache()
{
    m_CMSampleBuffer.reset();
    ReleaseVideoSampling(m_VideoSampling);
}

void VideoPlayer::CleanupAssetReader()
{
    if (m_Reader)
        m_Reader->CancelReading();
    m_Reader.reset();
    m_VideoOut.reset();
}

void VideoPlayer::CleanupPlayer()
{
    if (m_Player)
    {
        // The route and current-item observers exist only along with the player, so they are
        // removed inside this check.
        RemoveAudioRouteChangeObserver(m_RouteObserver);
        if (m_PlayerItem)
            m_PlayerItem->RemoveStatusObserver(m_ItemStatusObserver);
        m_Player->RemoveCurrentItemObserver(m_CurrentItemObserver);
        m_Player->Pause();
        m_Player.reset();
    }
    if (m_PlayerItem)
    {
        m_PlayerItem->RemovePlayedToEndObserver(m_ItemEndObserver);
        m_PlayerItem.reset();
    }
}

// Returns the object to its unloaded state, ready for another LoadVideo; the delegate stays set.
void VideoPlayer::UnloadPlayer()
{
    CleanupCVTextureCache();
    CleanupAssetReader();
    CleanupPlayer();
    m_VideoSize = {};
    m_Duration = MediaTime();
    m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = videoplayer::Zero();
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
}
