// Full-screen movies over the game: two players, each pausing the engine while its movie plays
// and resuming it when the movie ends, fails or is cancelled by a touch. MPVideoPlayback drives a
// movie player controller shaped like the platform's MediaPlayer one (its notices on the default
// centre); AVKitVideoPlayback presents a player view controller fed by the shell's VideoPlayer.
// Both draw frames in shell views (VideoPlayerView) with aspect fit or fill. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Classes/Input/CancelOnTouchView.h"
#include "Classes/Views/ShellView.h"
#include "Classes/Views/ShellViewController.h"
#include "Classes/Video/VideoPlayer.h"
#include "Classes/Views/ViewEventObservers.h"

extern const char* const kMoviePlayerPlaybackDidFinishNotification;
extern const char* const kMoviePlayerDidExitFullscreenNotification;
extern const char* const kMovieSourceTypeAvailableNotification;
extern const char* const kMovieMediaTypesAvailableNotification;
extern const char* const kMovieNaturalSizeAvailableNotification;
extern const char* const kAudioSessionRouteChangeNotification;

// Scaling modes: 0 none, 1 aspect fit, 2 aspect fill, 3 fill. Source types: 0 unknown, 1 file,
// 2 streaming. Media types: bit 0 video, bit 1 audio.
constexpr int64_t kMovieScalingModeAspectFit = 1;
constexpr int64_t kMovieScalingModeAspectFill = 2;

// The MediaPlayer-shaped controller: it loads the URL through a VideoPlayer, posts the source
// type, media types and natural size notices (object: the controller) once the movie is ready,
// plays it by itself into its view, and posts the finished notice at the end or on a failure.
class ShellMoviePlayerController : public VideoPlayerDelegate
{
public:
    explicit ShellMoviePlayerController(const MediaURL& url);
    ~ShellMoviePlayerController() override;

    // The movie's view: a background view (its colour) holding the frames.
    ShellView* GetView() const { return m_View.get(); }
    ShellView* GetBackgroundView() const { return m_View.get(); }
    VideoPlayerView* GetMovieView() const { return m_MovieView.get(); }
    void PrepareToPlay();
    void Play();
    void Pause();
    void Stop();
    void SetControlStyle(int64_t style) { m_ControlStyle = style; }
    int64_t GetControlStyle() const { return m_ControlStyle; }
    void SetScalingMode(int64_t mode);
    int64_t GetScalingMode() const { return m_ScalingMode; }
    int32_t GetMovieSourceType() const { return m_SourceType; }
    int32_t GetMovieMediaTypes() const { return m_MediaTypes; }
    MediaSize GetNaturalSize() const { return m_NaturalSize; }
    const std::shared_ptr<VideoPlayer>& GetVideoPlayer() const { return m_VideoPlayer; }

    void OnPlayerReady() override;
    void OnPlayerDidFinishPlayingVideo() override;
    void OnPlayerError(const MediaError* error) override;

private:
    void LayoutMovieView();

    MediaURL m_URL;
    std::unique_ptr<ShellView> m_View;
    std::unique_ptr<VideoPlayerView> m_MovieView;
    std::shared_ptr<VideoPlayer> m_VideoPlayer;
    int64_t m_ControlStyle = 0;
    int64_t m_ScalingMode = kMovieScalingModeAspectFit;
    int32_t m_SourceType = 0;
    int32_t m_MediaTypes = 0;
    MediaSize m_NaturalSize;
    bool m_Prepared = false;
};

class MPVideoPlayback : public VornaViewControllerListener
{
public:
    // Pauses the engine and starts the movie on the next run-loop turn.
    MPVideoPlayback(const MediaURL& url, const ShellColor& background, int64_t controlMode, int64_t scalingMode, bool cancelOnTouch);
    ~MPVideoPlayback() override;

    void ActuallyStartTheMovie(const MediaURL& url);
    void MoviePlayBackDidFinish(const ShellNotification&);
    void MoviePlayBackSourceTypeAvailable(const ShellNotification&);
    void MoviePlayBackMediaTypesAvailable(const ShellNotification&);
    void MoviePlayBackNaturalSizeAvailable(const ShellNotification&);
    void AudioRouteChanged(const ShellNotification&);
    void ViewDidLayoutSubviews(const ShellNotification&) override;
    // Safe to call more than once, and from inside itself.
    void Finish();

    ShellMoviePlayerController* GetMoviePlayer() const { return m_MoviePlayer.get(); }
    CancelOnTouchView* GetCancelOnTouchView() const { return m_CancelOnTouchView.get(); }

private:
    std::recursive_mutex m_Lock;
    std::unique_ptr<ShellMoviePlayerController> m_MoviePlayer;
    std::unique_ptr<CancelOnTouchView> m_CancelOnTouchView;
    ShellColor m_BackgroundColor;
    int64_t m_ControlMode;
    int64_t m_ScalingMode;
    bool m_CancelOnTouch;
    uint32_t m_RouteObserver = 0;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

class ShellPlayerViewController;

// What the player view controller tells about its own dismissal.
class ShellPlayerTransitioningDelegate
{
public:
    virtual ~ShellPlayerTransitioningDelegate() = default;
    // Null: the default dismissal.
    virtual void* AnimationControllerForDismissedController(ShellViewController* dismissed) = 0;
};

// The AVKit-shaped player view controller: the player's frames in a view filling it, with a
// video gravity; its playback controls are not drawn. Done (its own controls) dismisses it.
class ShellPlayerViewController : public ShellViewController
{
public:
    ShellPlayerViewController();
    ~ShellPlayerViewController() override;

    void SetPlayer(std::shared_ptr<MediaPlayer> player);
    void SetShowsPlaybackControls(bool shows) { m_ShowsPlaybackControls = shows; }
    bool GetShowsPlaybackControls() const { return m_ShowsPlaybackControls; }
    void SetVideoGravity(const std::string& gravity);
    const std::string& GetVideoGravity() const;
    void SetTransitioningDelegate(ShellPlayerTransitioningDelegate* delegate) { m_Transitioning = delegate; }
    void SetOnTap(std::function<void()> onTap) { m_OnTap = std::move(onTap); }
    VideoPlayerView* GetMovieView() const { return m_MovieView.get(); }
    bool IsBeingDismissed() const { return m_BeingDismissed; }
    bool IsBeingPresented() const { return m_BeingPresented; }
    // The controls' Done: the controller dismisses itself.
    void Done();
    // Dismissal through the transitioning delegate.
    void Dismiss();

    void ViewDidAppear() override { m_BeingPresented = false; }
    void ViewWillAppear() override { m_BeingPresented = true; }

protected:
    void LoadView() override;

private:
    std::unique_ptr<VideoPlayerView> m_MovieView;
    ShellPlayerTransitioningDelegate* m_Transitioning = nullptr;
    std::function<void()> m_OnTap;
    bool m_ShowsPlaybackControls = true;
    bool m_BeingDismissed = false;
    bool m_BeingPresented = false;
};

class AVKitVideoPlayback : public VideoPlayerDelegate, public ShellPlayerTransitioningDelegate
{
public:
    // The player view controller is there (always, here).
    static bool IsSupported();
    // Pauses the engine and starts the movie on the next run-loop turn.
    AVKitVideoPlayback(const MediaURL& url, const ShellColor& background, bool showControls, const std::string& videoGravity,
                       bool cancelOnTouch);
    ~AVKitVideoPlayback() override;

    void ActuallyStartTheMovie(const MediaURL& url);
    void OnPlayerReady() override;
    void OnPlayerDidFinishPlayingVideo() override;
    void OnPlayerError(const MediaError* error) override;
    void* AnimationControllerForDismissedController(ShellViewController* dismissed) override;
    // A tap gesture's action: with cancel-on-touch, an ended tap finishes.
    void HandleTap(bool ended);
    // Safe to call more than once, and from inside itself (the dismissal comes back here).
    void Finish();

    ShellPlayerViewController* GetViewController() const { return m_VideoViewController.get(); }
    const std::shared_ptr<VideoPlayer>& GetVideoPlayer() const { return m_VideoPlayer; }
    CancelOnTouchView* GetCancelOnTouchView() const { return m_CancelOnTouchView.get(); }

private:
    std::recursive_mutex m_Lock;
    std::unique_ptr<ShellPlayerViewController> m_VideoViewController;
    std::shared_ptr<VideoPlayer> m_VideoPlayer;
    std::unique_ptr<CancelOnTouchView> m_CancelOnTouchView;
    ShellColor m_BackgroundColor;
    std::string m_VideoGravity;
    bool m_ShowControls;
    bool m_CancelOnTouch;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// The current player of each kind (null when none plays).
MPVideoPlayback* GetCurrentMPMovie();
AVKitVideoPlayback* GetCurrentAVKitMovie();
// The overlays' blocks: finish the current player of their kind.
void FinishCurrentMPMovie();
void FinishCurrentAVKitMovie();
// The top of the root controller's chain of presented controllers.
ShellViewController* GetTopMostShellViewController();

extern "C"
{
// Starts a full-screen movie: the path as the video plug-in resolves it (a name in the bundle's
// folder, or a file or https URL), the background colour, the control mode (0 none), the scaling
// mode (1 aspect fit, 2 aspect fill) and whether a touch ends it. The player view controller is
// used where it is supported, the movie player controller otherwise; a movie already playing is
// finished first. False (logged) for a refused path.
bool PlayFullScreenMovie(const char* path, float red, float green, float blue, float alpha, int32_t controlMode, int32_t scalingMode,
                         bool cancelOnTouch);
}
