/*
 * Plays one full-screen movie at a time while the game is paused. PlayFullScreenMovie resolves the
 * path, finishes a running movie and creates a playback object, which pauses the game and builds
 * its views and player on the next shell turn. Player events return as delegate calls; on the MP
 * path ShellMoviePlayerController turns them into notifications for its owner. The movie's end, an
 * error, a dismissal or a cancelling touch leads to Finish, which takes down views and player,
 * empties the current slot and resumes the game. Objects that may still be on the call stack are
 * deleted a turn later.
 */
#include "Classes/Video/FullScreenMovie.h"

#include "Classes/Views/ShellRootViewController.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/Views/ShellWindow.h"
#include "Classes/Video/VideoPlayerScripting.h"
#include "Classes/VornaAppController.h"
#include "Platform/Video/MediaAsset.h"
#include "Platform/Video/MediaPlayer.h"
#include "Platform/Video/MediaPlayerItem.h"
#include "Platform/Video/MediaRunLoop.h"
#include "Runtime/Utilities/Logging.h"

const char* const kMoviePlayerPlaybackDidFinishNotification = "MPMoviePlayerPlaybackDidFinishNotification";
const char* const kMoviePlayerDidExitFullscreenNotification = "MPMoviePlayerDidExitFullscreenNotification";
const char* const kMovieSourceTypeAvailableNotification = "MPMovieSourceTypeAvailableNotification";
const char* const kMovieMediaTypesAvailableNotification = "MPMovieMediaTypesAvailableNotification";
const char* const kMovieNaturalSizeAvailableNotification = "MPMovieNaturalSizeAvailableNotification";
const char* const kAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";

namespace fullscreenmovie
{
// These two slots own the running movie; Finish empties them through ReleaseLater.
std::unique_ptr<MPVideoPlayback> s_CurrentMP;
std::unique_ptr<AVKitVideoPlayback> s_CurrentAVKit;
// A player finishing itself is released on a later turn: its finish may run inside its own calls.
template<typename Player>
void ReleaseLater(std::unique_ptr<Player>& current, Player* finished)
{
    // When Finish runs from the destructor the slot no longer holds this object, so the test
    // prevents a second delete.
    if (current.get() != finished)
        return;
    Player* released = current.release();
    RunOnNextShellTurn([released]() { delete released; });
}

ShellSize SizeOf(const ShellRect& rect)
{
    return {rect.width, rect.height};
}

// The route-change notice the sound layer's device list gives, on the default centre.
uint32_t s_RouteBridge = 0;
void BridgeRouteChanges()
{
    // 0 means not registered yet. The observer is added once and serves later movies too; a second
    // one would post every route change twice.
    if (s_RouteBridge == 0)
        s_RouteBridge =
            AddAudioRouteChangeObserver([] { GetDefaultShellNotificationCenter().Post(kAudioSessionRouteChangeNotification, nullptr); });
}
}

ShellMoviePlayerController::ShellMoviePlayerController(const MediaURL& url) : m_URL(url)
{
    const ShellRect bounds = GetRootViewBounds();
    m_View = std::make_unique<ShellView>(bounds);
    m_View->SetName("movie player view");
    m_View->SetAutoresizingMask(kShellAutoresizeFlexibleWidth | kShellAutoresizeFlexibleHeight);
    m_MovieView = std::make_unique<VideoPlayerView>(ShellRect {0.0, 0.0, bounds.width, bounds.height});
    m_MovieView->SetAutoresizingMask(kShellAutoresizeFlexibleWidth | kShellAutoresizeFlexibleHeight);
    m_View->AddSubview(m_MovieView.get());
    // Applies the member's initial mode, so the view's gravity agrees with it before anyone sets
    // another.
    SetScalingMode(m_ScalingMode);
    m_VideoPlayer = VideoPlayer::Create();
    m_VideoPlayer->SetDelegate(this);
}

ShellMoviePlayerController::~ShellMoviePlayerController()
{
    // The delegate is cleared first, so that unloading cannot call back into a controller being
    // destroyed.
    m_VideoPlayer->SetDelegate(nullptr);
    m_VideoPlayer->UnloadPlayer();
    m_MovieView->SetPlayer(nullptr);
}

void ShellMoviePlayerController::SetScalingMode(int64_t mode)
{
    m_ScalingMode = mode;
    // Mode 3 stretches the picture to the view; a mode that is neither 3 nor aspect fill falls
    // back to aspect fit.
    m_MovieView->SetVideoGravity(mode == kMovieScalingModeAspectFill ? "AVLayerVideoGravityResizeAspectFill"
                                 : mode == 3                         ? "AVLayerVideoGravityResize"
                                                                     : "AVLayerVideoGravityResizeAspect");
}

void ShellMoviePlayerController::PrepareToPlay()
{
    if (m_Prepared)
        return;
    // Set before loading, so a repeated call does not load the movie twice, even after a failure.
    m_Prepared = true;
    // A load failure takes the same route as a playback error. The owner may finish during this
    // call, yet this object stays valid until a later turn.
    if (!m_VideoPlayer->LoadVideo(m_URL))
        OnPlayerError(nullptr);
}

void ShellMoviePlayerController::Play()
{
    // Before the player is ready this does nothing, so an early audio route change cannot start
    // the movie.
    if (m_VideoPlayer->ReadyToPlay())
        m_VideoPlayer->Resume();
}

void ShellMoviePlayerController::Pause()
{
    m_VideoPlayer->Pause();
}

void ShellMoviePlayerController::Stop()
{
    m_VideoPlayer->Pause();
    m_VideoPlayer->Rewind();
}

void ShellMoviePlayerController::OnPlayerReady()
{
    ShellNotificationCenter& center = GetDefaultShellNotificationCenter();
    // 1 for a file, 2 for anything else. Each value is stored before its notice is posted, because
    // the observer reads it back from this controller.
    m_SourceType = m_URL.isFile ? 1 : 2;
    center.Post(kMovieSourceTypeAvailableNotification, this);
    const MediaSize size = m_VideoPlayer->VideoSize();
    // Bit 1 stands for a picture with a size and bit 2 for a non-empty GetTracks(false) list: with
    // both the value is 3, with neither it is 0 and the owner finishes the movie.
    m_MediaTypes = (size.width > 0.0 && size.height > 0.0 ? 1 : 0);
    const std::shared_ptr<MediaPlayer>& platformPlayer = m_VideoPlayer->GetPlayer();
    if (platformPlayer != nullptr && platformPlayer->GetCurrentItem() != nullptr &&
        !platformPlayer->GetCurrentItem()->GetAsset()->GetTracks(false).empty())
        m_MediaTypes |= 2;
    // The movie plays by itself once prepared.
    m_VideoPlayer->PlayToView(*m_MovieView);
    center.Post(kMovieMediaTypesAvailableNotification, this);
    m_NaturalSize = size;
    center.Post(kMovieNaturalSizeAvailableNotification, this);
}

void ShellMoviePlayerController::OnPlayerDidFinishPlayingVideo()
{
    GetDefaultShellNotificationCenter().Post(kMoviePlayerPlaybackDidFinishNotification, this);
}

void ShellMoviePlayerController::OnPlayerError(const MediaError*)
{
    // An error posts the same notice as a normal end, so the owner cleans up in one way for both.
    GetDefaultShellNotificationCenter().Post(kMoviePlayerPlaybackDidFinishNotification, this);
}

MPVideoPlayback::MPVideoPlayback(const MediaURL& url, const ShellColor& background, int64_t controlMode, int64_t scalingMode,
                                 bool cancelOnTouch)
    : m_BackgroundColor(background), m_ControlMode(controlMode), m_ScalingMode(scalingMode), m_CancelOnTouch(cancelOnTouch)
{
    SetPlayerPaused(true);
    AnswerSelectors({"viewDidLayoutSubviews:"});
    AddViewEventObservers(this);
    std::weak_ptr<bool> alive = m_Alive;
    // Starting on the next turn lets the constructor return and the caller store this object in
    // its slot first. The weak pointer expires when the object is deleted, and a start still
    // queued then does nothing.
    RunOnNextShellTurn([this, alive, url]() {
        if (!alive.expired())
            ActuallyStartTheMovie(url);
    });
}

MPVideoPlayback::~MPVideoPlayback()
{
    *m_Alive = false;
    // Finish may have run already; its null checks keep views and player from being taken down
    // twice.
    Finish();
}

void MPVideoPlayback::ActuallyStartTheMovie(const MediaURL& url)
{
    if (url.IsEmpty())
        return;
    m_MoviePlayer = std::make_unique<ShellMoviePlayerController>(url);
    ShellMoviePlayerController& player = *m_MoviePlayer;
    player.GetBackgroundView()->SetBackgroundColor(m_BackgroundColor);
    player.SetControlStyle(m_ControlMode);
    player.SetScalingMode(m_ScalingMode);
    ShellNotificationCenter& center = GetDefaultShellNotificationCenter();
    // Observing this one sender keeps out notices from other controllers. Route changes are posted
    // with a null sender, so that observer is registered without one.
    const void* sender = &player;
    center.AddObserver(this, "moviePlayBackDidFinish:", kMoviePlayerPlaybackDidFinishNotification, sender,
                       [this](const ShellNotification& n) { MoviePlayBackDidFinish(n); });
    // Leaving full screen counts as the end of the movie.
    center.AddObserver(this, "moviePlayBackDidFinish:", kMoviePlayerDidExitFullscreenNotification, sender,
                       [this](const ShellNotification& n) { MoviePlayBackDidFinish(n); });
    center.AddObserver(this, "moviePlayBackSourceTypeAvailable:", kMovieSourceTypeAvailableNotification, sender,
                       [this](const ShellNotification& n) { MoviePlayBackSourceTypeAvailable(n); });
    center.AddObserver(this, "moviePlayBackMediaTypesAvailable:", kMovieMediaTypesAvailableNotification, sender,
                       [this](const ShellNotification& n) { MoviePlayBackMediaTypesAvailable(n); });
    center.AddObserver(this, "moviePlayBackNaturalSizeAvailable:", kMovieNaturalSizeAvailableNotification, sender,
                       [this](const ShellNotification& n) { MoviePlayBackNaturalSizeAvailable(n); });
    fullscreenmovie::BridgeRouteChanges();
    center.AddObserver(this, "audioRouteChanged:", kAudioSessionRouteChangeNotification, nullptr,
                       [this](const ShellNotification& n) { AudioRouteChanged(n); });
    player.GetView()->SetFrame(GetRootViewBounds());
    ShellView* shown = player.GetView();
    if (m_CancelOnTouch)
    {
        // The player's view becomes a child of the overlay, so the overlay is what gets added to
        // the root view and later removed from it.
        m_CancelOnTouchView = std::make_unique<CancelOnTouchView>(&FinishCurrentMPMovie);
        m_CancelOnTouchView->AddSubview(player.GetView());
        shown = m_CancelOnTouchView.get();
    }
    if (ShellRootViewController* root = GetShellRootViewController())
        root->GetView()->AddSubview(shown);
    // The platform's player prepares (and then starts by itself) once it is in place.
    player.PrepareToPlay();
}

void MPVideoPlayback::MoviePlayBackDidFinish(const ShellNotification&)
{
    Finish();
}

void MPVideoPlayback::MoviePlayBackSourceTypeAvailable(const ShellNotification&)
{
    // OnPlayerReady stores 1 or 2 before posting, so 0 here means the source was never identified.
    if (m_MoviePlayer != nullptr && m_MoviePlayer->GetMovieSourceType() == 0)
        Finish();
}

void MPVideoPlayback::MoviePlayBackMediaTypesAvailable(const ShellNotification&)
{
    if (m_MoviePlayer != nullptr && m_MoviePlayer->GetMovieMediaTypes() == 0)
        Finish();
}

void MPVideoPlayback::MoviePlayBackNaturalSizeAvailable(const ShellNotification&)
{
    if (m_MoviePlayer == nullptr)
        return;
    // Only the aspect-fit mode is upgraded to fill; a caller who asked for fill or stretch keeps
    // that choice.
    if (VideoPlayer::CheckScalingModeAspectFill(m_MoviePlayer->GetNaturalSize(), {GetRootViewBounds().width, GetRootViewBounds().height}) &&
        m_MoviePlayer->GetScalingMode() == kMovieScalingModeAspectFit)
        m_MoviePlayer->SetScalingMode(kMovieScalingModeAspectFill);
}

void MPVideoPlayback::AudioRouteChanged(const ShellNotification&)
{
    // Playback resumes on any route change, whatever the new route is, provided the player is
    // ready.
    if (m_MoviePlayer != nullptr)
        m_MoviePlayer->Play();
}

void MPVideoPlayback::ViewDidLayoutSubviews(const ShellNotification&)
{
    if (m_MoviePlayer != nullptr)
        m_MoviePlayer->GetView()->SetFrame(GetRootViewBounds());
}

void MPVideoPlayback::Finish()
{
    // The mutex is recursive because the teardown can lead back into Finish on the same thread,
    // where a plain mutex would deadlock.
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    ShellNotificationCenter& center = GetDefaultShellNotificationCenter();
    if (m_MoviePlayer != nullptr)
    {
        // Every notice but the view events, which step 5 takes away.
        for (const char* name : {kMoviePlayerPlaybackDidFinishNotification, kMoviePlayerDidExitFullscreenNotification,
                                 kMovieSourceTypeAvailableNotification, kMovieMediaTypesAvailableNotification,
                                 kMovieNaturalSizeAvailableNotification, kAudioSessionRouteChangeNotification})
            center.RemoveObserver(this, name);
        // The observers are gone by now, so notices caused by the steps below no longer reach this
        // object.
        m_MoviePlayer->GetView()->RemoveFromSuperview();
    }
    if (m_CancelOnTouchView != nullptr)
    {
        m_CancelOnTouchView->RemoveFromSuperview();
        // It may be the view whose touch is finishing: it goes on a later turn.
        CancelOnTouchView* overlay = m_CancelOnTouchView.release();
        RunOnNextShellTurn([overlay]() { delete overlay; });
    }
    if (m_MoviePlayer != nullptr)
    {
        m_MoviePlayer->Pause();
        m_MoviePlayer->Stop();
        // Its notice may be what is finishing: the controller goes on a later turn.
        ShellMoviePlayerController* player = m_MoviePlayer.release();
        RunOnNextShellTurn([player]() { delete player; });
    }
    // The controller's notices were removed above; this ends the view events that the constructor
    // subscribed to.
    RemoveViewEventObservers(this);
    fullscreenmovie::ReleaseLater(fullscreenmovie::s_CurrentMP, this);
    // The pause set by the constructor is lifted last, once the movie's views are off the screen.
    if (IsPlayerPaused())
        SetPlayerPaused(false);
}

ShellPlayerViewController::ShellPlayerViewController() = default;

ShellPlayerViewController::~ShellPlayerViewController() = default;

void ShellPlayerViewController::LoadView()
{
    const ShellRect bounds = GetRootViewBounds();
    // The view answers taps (the tap gesture the movie's player puts on it).
    class TapView : public ShellView
    {
    public:
        TapView(const ShellRect& frame, ShellPlayerViewController& owner) : ShellView(frame), m_Owner(owner) {}
        void TouchEnded(const ShellTouch&, ShellPoint local) override
        {
            // A touch that is lifted outside the view is not a tap.
            if (GetBounds().Contains(local) && m_Owner.m_OnTap)
            {
                // The callback is copied first, so that it stays alive while it runs even if
                // m_OnTap is replaced meanwhile.
                const std::function<void()> onTap = m_Owner.m_OnTap;
                onTap();
            }
        }

    private:
        ShellPlayerViewController& m_Owner;
    };
    auto view = std::make_unique<TapView>(bounds, *this);
    view->SetName("player view controller");
    view->SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    m_MovieView = std::make_unique<VideoPlayerView>(ShellRect {0.0, 0.0, bounds.width, bounds.height});
    m_MovieView->SetAutoresizingMask(kShellAutoresizeFlexibleWidth | kShellAutoresizeFlexibleHeight);
    view->AddSubview(m_MovieView.get());
    // The base class takes ownership of the tap view, while m_MovieView stays owned by this class
    // and is only linked in as a subview.
    SetOwnedView(std::move(view));
}

void ShellPlayerViewController::SetPlayer(std::shared_ptr<MediaPlayer> player)
{
    // Called for its effect, not its result: it makes the view load, and LoadView is what creates
    // m_MovieView.
    GetView();
    m_MovieView->SetPlayer(std::move(player));
}

void ShellPlayerViewController::SetVideoGravity(const std::string& gravity)
{
    GetView();
    m_MovieView->SetVideoGravity(gravity);
}

const std::string& ShellPlayerViewController::GetVideoGravity() const
{
    static const std::string kDefault = "AVLayerVideoGravityResizeAspect";
    // Before the view has loaded this answers the default gravity without forcing a load.
    return m_MovieView != nullptr ? m_MovieView->GetVideoGravity() : kDefault;
}

void ShellPlayerViewController::Done()
{
    Dismiss();
}

void ShellPlayerViewController::Dismiss()
{
    // Stops a nested call during the dismissal and a call on a controller that is not presented.
    if (m_BeingDismissed || GetPresentingViewController() == nullptr)
        return;
    m_BeingDismissed = true;
    DismissViewController(nullptr);
    m_BeingDismissed = false;
    // The delegate is told last. For AVKitVideoPlayback this runs Finish, which gives up this
    // controller but deletes it on a later turn, so returning from here is still valid.
    if (m_Transitioning != nullptr)
        m_Transitioning->AnimationControllerForDismissedController(this);
}

bool AVKitVideoPlayback::IsSupported()
{
    return true;
}

AVKitVideoPlayback::AVKitVideoPlayback(const MediaURL& url, const ShellColor& background, bool showControls, const std::string& videoGravity,
                                       bool cancelOnTouch)
    : m_BackgroundColor(background), m_VideoGravity(videoGravity), m_ShowControls(showControls), m_CancelOnTouch(cancelOnTouch)
{
    SetPlayerPaused(true);
    std::weak_ptr<bool> alive = m_Alive;
    // As on the MP path, the start waits a turn, and the weak pointer cancels it if this object is
    // deleted before then.
    RunOnNextShellTurn([this, alive, url]() {
        if (!alive.expired())
            ActuallyStartTheMovie(url);
    });
}

AVKitVideoPlayback::~AVKitVideoPlayback()
{
    *m_Alive = false;
    Finish();
}

void AVKitVideoPlayback::ActuallyStartTheMovie(const MediaURL& url)
{
    m_VideoViewController = std::make_unique<ShellPlayerViewController>();
    ShellPlayerViewController& controller = *m_VideoViewController;
    controller.SetShowsPlaybackControls(m_ShowControls);
    controller.GetView()->SetBackgroundColor(m_BackgroundColor);
    controller.SetVideoGravity(m_VideoGravity);
    // Through this delegate a dismissal by the controller's Done also reaches Finish.
    controller.SetTransitioningDelegate(this);
    // Taps on the controller's own view end the movie only if m_CancelOnTouch is set; HandleTap
    // checks that.
    controller.SetOnTap([this]() { HandleTap(true); });
    if (m_CancelOnTouch)
    {
        m_CancelOnTouchView = std::make_unique<CancelOnTouchView>(&FinishCurrentAVKitMovie);
        controller.GetView()->AddSubview(m_CancelOnTouchView.get());
    }
    m_VideoPlayer = VideoPlayer::Create();
    m_VideoPlayer->SetDelegate(this);
    // An empty URL and a failed load both go to Finish, so the game does not stay paused behind a
    // movie that cannot start.
    if (url.IsEmpty() || !m_VideoPlayer->LoadVideo(url))
        OnPlayerError(nullptr);
}

void AVKitVideoPlayback::OnPlayerReady()
{
    // Finish empties both members, so a ready call that arrives after it has nothing to show.
    if (m_VideoViewController == nullptr || m_VideoPlayer == nullptr)
        return;
    ShellPlayerViewController& controller = *m_VideoViewController;
    controller.SetPlayer(m_VideoPlayer->GetPlayer());
    const MediaSize screen = {GetRootViewBounds().width, GetRootViewBounds().height};
    // Fill replaces aspect fit only if the size check agrees and the gravity is still the
    // aspect-fit one.
    if (VideoPlayer::CheckScalingModeAspectFill(m_VideoPlayer->VideoSize(), screen) &&
        controller.GetVideoGravity() == "AVLayerVideoGravityResizeAspect")
        controller.SetVideoGravity("AVLayerVideoGravityResizeAspectFill");
    m_VideoPlayer->PlayVideoPlayer();
    ShellViewController* top = GetTopMostShellViewController();
    // Without a window there is nothing to present on; a controller already on top or being
    // presented is not presented again.
    if (top != nullptr && top != &controller && !controller.IsBeingPresented())
        top->PresentViewController(&controller, nullptr);
}

void AVKitVideoPlayback::OnPlayerDidFinishPlayingVideo()
{
    Finish();
}

void AVKitVideoPlayback::OnPlayerError(const MediaError*)
{
    Finish();
}

void* AVKitVideoPlayback::AnimationControllerForDismissedController(ShellViewController* dismissed)
{
    // Serves as the dismissal notice and ignores other controllers; the null result offers no
    // custom animation.
    if (dismissed != nullptr && dismissed == m_VideoViewController.get())
        Finish();
    return nullptr;
}

void AVKitVideoPlayback::HandleTap(bool ended)
{
    if (m_CancelOnTouch && ended)
        Finish();
}

void AVKitVideoPlayback::Finish()
{
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // The dismissal comes back here; the nested call then finds the controller going.
    if (ShellPlayerViewController* controller = m_VideoViewController.get();
        controller != nullptr && GetTopMostShellViewController() == controller && !controller->IsBeingDismissed())
        controller->Dismiss();
    if (m_CancelOnTouchView != nullptr)
        m_CancelOnTouchView->RemoveFromSuperview();
    if (m_VideoPlayer != nullptr)
    {
        // Cleared before unloading, so the player cannot report to this object during its own
        // teardown.
        m_VideoPlayer->SetDelegate(nullptr);
        m_VideoPlayer->UnloadPlayer();
    }
    // The overlay or the controller's view may be what is finishing: they go on a later turn.
    if (m_CancelOnTouchView != nullptr)
    {
        CancelOnTouchView* overlay = m_CancelOnTouchView.release();
        RunOnNextShellTurn([overlay]() { delete overlay; });
    }
    if (m_VideoViewController != nullptr)
    {
        ShellPlayerViewController* controller = m_VideoViewController.release();
        RunOnNextShellTurn([controller]() { delete controller; });
    }
    m_VideoPlayer.reset();
    fullscreenmovie::ReleaseLater(fullscreenmovie::s_CurrentAVKit, this);
    if (IsPlayerPaused())
        SetPlayerPaused(false);
}

MPVideoPlayback* GetCurrentMPMovie()
{
    return fullscreenmovie::s_CurrentMP.get();
}

AVKitVideoPlayback* GetCurrentAVKitMovie()
{
    return fullscreenmovie::s_CurrentAVKit.get();
}

void FinishCurrentMPMovie()
{
    // A plain function, so the touch overlay can use it as its callback; without a running movie
    // it does nothing.
    if (MPVideoPlayback* movie = GetCurrentMPMovie())
        movie->Finish();
}

void FinishCurrentAVKitMovie()
{
    if (AVKitVideoPlayback* movie = GetCurrentAVKitMovie())
        movie->Finish();
}

ShellViewController* GetTopMostShellViewController()
{
    ShellWindow* window = GetShellMainWindow();
    ShellViewController* top = window != nullptr ? window->GetRootViewController() : nullptr;
    // Follows the chain of presented controllers to its end: if the root presents A and A presents
    // B, the answer is B. Without a window it is null.
    while (top != nullptr && top->GetPresentedViewController() != nullptr)
        top = top->GetPresentedViewController();
    return top;
}

extern "C"
{
bool PlayFullScreenMovie(const char* path, float red, float green, float blue, float alpha, int32_t controlMode, int32_t scalingMode,
                         bool cancelOnTouch)
{
    const MediaURL url = ResolveVideoPlayerPath(path);
    // Checked before the running movie is finished, so a path that does not resolve leaves that
    // movie playing.
    if (url.IsEmpty())
        return false;
    // One movie at a time.
    FinishCurrentAVKitMovie();
    // Finishing empties the slots at once, although the old object is deleted a turn later, so the
    // new movie can be stored below.
    FinishCurrentMPMovie();
    const ShellColor background = {red, green, blue, alpha};
    if (AVKitVideoPlayback::IsSupported())
    {
        // Only fill and aspect fit exist on this path: mode 3, which stretches on the MP path,
        // becomes aspect fit here.
        const char* gravity = scalingMode == kMovieScalingModeAspectFill ? "AVLayerVideoGravityResizeAspectFill" : "AVLayerVideoGravityResizeAspect";
        fullscreenmovie::s_CurrentAVKit = std::make_unique<AVKitVideoPlayback>(url, background, controlMode != 0, gravity, cancelOnTouch);
    }
    else
        fullscreenmovie::s_CurrentMP = std::make_unique<MPVideoPlayback>(url, background, controlMode, scalingMode, cancelOnTouch);
    // True means the start is queued; a movie that then fails to load ends through Finish, without
    // a report to this caller.
    return true;
}
}
