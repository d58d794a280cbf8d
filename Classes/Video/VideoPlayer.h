// The shell's movie player: it loads a movie from a URL and plays it into a view, for another
// player to present, or to a texture, where a reader decodes frames in step with the player's
// clock and each newer frame becomes a native texture through the texture cache. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Video/CMVideoSampling.h"
#include "Classes/Views/ShellView.h"
#include "Platform/Video/MediaTypes.h"

class CVPixelBuffer;
class MediaAsset;
class MediaAssetReader;
class MediaAssetReaderTrackOutput;
class MediaPlayer;
class MediaPlayerItem;
struct MediaSampleBuffer;
enum class MediaItemStatus;

class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void OnPlayerReady() = 0;
    virtual void OnPlayerDidFinishPlayingVideo() = 0;
    // The error, or null for a failure told only as text.
    virtual void OnPlayerError(const MediaError* error) = 0;
};

// A shell view whose layer shows a player's frames: the frame at the player's current time,
// taken as the view is drawn, fitted into its bounds by the video gravity.
class VideoPlayerView : public ShellView
{
public:
    explicit VideoPlayerView(const ShellRect& frame = {});
    ~VideoPlayerView() override;
    const std::shared_ptr<MediaPlayer>& GetPlayer() const { return m_Player; }
    void SetPlayer(std::shared_ptr<MediaPlayer> player);
    // "AVLayerVideoGravityResizeAspect" (the default), "AVLayerVideoGravityResizeAspectFill" or
    // "AVLayerVideoGravityResize"; other names are kept but fit as the default does.
    void SetVideoGravity(const std::string& gravity);
    const std::string& GetVideoGravity() const { return m_Gravity; }
    // How many different frames the view has shown.
    uint64_t GetShownFrameCount() const { return m_ShownFrames; }

    void WillDraw() override;
    bool IsAnimating() const override;

private:
    std::shared_ptr<MediaPlayer> m_Player;
    std::shared_ptr<const CVPixelBuffer> m_ShownFrame;
    std::string m_Gravity = "AVLayerVideoGravityResizeAspect";
    uint64_t m_ShownFrames = 0;
};

class VideoPlayer : public std::enable_shared_from_this<VideoPlayer>
{
public:
    static std::shared_ptr<VideoPlayer> Create() { return std::shared_ptr<VideoPlayer>(new VideoPlayer()); }
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // True for a file URL.
    static bool CanPlayToTexture(const MediaURL& url) { return url.isFile; }
    // Whether the video and the screen have the same aspect (the players switch aspect-fit to
    // aspect-fill then): each of the video's sides scaled by the aspects' ratio, in single
    // precision and rounded up, is that side again.
    static bool CheckScalingModeAspectFill(const MediaSize& video, const MediaSize& screen);
    // Any VideoPlayer heard of an audio route change; never cleared.
    static bool AudioRouteChanged();
    // Tests: as at the process's start.
    static void ResetAudioRouteChangedForTests();

    // Not owned.
    void SetDelegate(VideoPlayerDelegate* delegate) { m_Delegate = delegate; }
    VideoPlayerDelegate* GetDelegate() const { return m_Delegate; }

    bool LoadVideo(const MediaURL& url);
    bool PlayToView(VideoPlayerView& view);
    bool PlayToTexture();
    bool PlayVideoPlayer();
    bool IsPlaying() const;
    void Pause();
    void Resume();
    void Rewind();
    // Whole seconds: the time is taken at a time scale of 1.
    void SeekTo(float seconds);
    // The player and the frame reader move to the time.
    void SeekToTimestamp(const MediaTime& time);
    // The native handle of the current frame's texture, 0 when none.
    uintptr_t CurFrameTexture();
    // Every audio track's volume from time zero; false when not ready.
    bool SetAudioVolume(float volume);
    bool ReadyToPlay() const { return m_PlayerReady; }
    MediaSize VideoSize() const { return m_VideoSize; }
    MediaTime Duration() const { return m_Duration; }
    float DurationSeconds() const;
    void UnloadPlayer();
    const std::shared_ptr<MediaPlayer>& GetPlayer() const { return m_Player; }

private:
    VideoPlayer();
    void PrepareAsset(const std::shared_ptr<MediaAsset>& asset, const std::vector<std::string>& keys);
    bool PrepareReader();
    bool PlayWithPrepareBlock(const std::function<bool()>& prepare);
    void CleanupCVTextureCache();
    void CleanupAssetReader();
    void CleanupPlayer();
    void ReportError(const MediaError& error, const char* category);
    void ReportErrorWithString(const char* text, const char* category);
    void OnItemStatus(MediaItemStatus status);
    void OnCurrentItem(const std::shared_ptr<MediaPlayerItem>& item);
    void PlayerItemDidReachEnd();

    VideoPlayerDelegate* m_Delegate = nullptr;
    std::shared_ptr<MediaPlayerItem> m_PlayerItem;
    std::shared_ptr<MediaPlayer> m_Player;
    std::unique_ptr<MediaAssetReader> m_Reader;
    std::unique_ptr<MediaAssetReaderTrackOutput> m_VideoOut;
    std::shared_ptr<MediaSampleBuffer> m_CMSampleBuffer;
    CMVideoSampling m_VideoSampling;
    MediaTime m_Duration;
    MediaTime m_CurTime;
    MediaTime m_CurFrameTimestamp;
    MediaTime m_LastFrameTimestamp;
    MediaSize m_VideoSize;
    bool m_PlayerReady = false;
    bool m_AssetReady = false;
    bool m_ItemReady = false;
    uint32_t m_ItemStatusObserver = 0;
    uint32_t m_ItemEndObserver = 0;
    uint32_t m_CurrentItemObserver = 0;
    uint32_t m_RouteObserver = 0;
};
