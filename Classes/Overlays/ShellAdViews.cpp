/*
 * Fetches creatives from the ad service and turns taps on them into delegate calls, for a banner
 * in the view tree and for an interstitial with its own view controller. Both ask for a load when
 * constructed and keep its id in m_Load, where 0 means that none is pending. The result fills
 * m_Creative, sets m_Loaded and tells the delegate; until then a tap on a banner or a request to
 * present does nothing. The load callbacks hold a weak pointer to m_Alive and return once it has
 * expired.
 */
#include "Classes/Overlays/ShellAdViews.h"

#include "Classes/Views/ShellViews.h"
#include "Classes/Views/ShellWindow.h"
#include "Classes/URLOpening.h"
#include "Classes/VornaAppController.h"
#include "Platform/Shell/ShellRunLoop.h"

namespace shelladviews
{
// The full-screen creative: a tap anywhere ends it.
class FullScreenCreative : public ShellView
{
public:
    // With an empty onTap, as MakeAdCreativeView passes, the view shows the picture and ignores
    // taps.
    FullScreenCreative(const AdCreative& creative, const ShellRect& frame, std::function<void()> onTap)
        : ShellView(frame), m_OnTap(std::move(onTap))
    {
        SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
        // Aspect fit leaves black bands: a 300 x 250 picture in a 320 x 568 frame grows to about
        // 320 x 267, with some 151 points above and below.
        SetContentMode(ShellContentMode::kAspectFit);
        SetImage(LoadShellImagePNG(creative.imagePath, 1.0));
        SetAutoresizingMask(kShellAutoresizeFlexibleWidth | kShellAutoresizeFlexibleHeight);
        SetName("ad creative");
    }
    void TouchEnded(const ShellTouch&, ShellPoint local) override
    {
        if (GetBounds().Contains(local) && m_OnTap)
        {
            // The handler may free this view.
            const std::function<void()> onTap = m_OnTap;
            onTap();
        }
    }

private:
    std::function<void()> m_OnTap;
};
}

std::unique_ptr<ShellView> MakeAdCreativeView(const AdCreative& creative, const ShellRect& frame)
{
    return std::make_unique<shelladviews::FullScreenCreative>(creative, frame, nullptr);
}

ShellAdBannerView::ShellAdBannerView(int32_t adType) : m_AdType(adType)
{
    // Only the medium rectangle's code is tested, here, in SizeThatFits and in Reload; another
    // value acts as a banner.
    SetName(adType == kShellAdTypeMediumRectangle ? "medium rectangle ad" : "banner ad");
    SetContentMode(ShellContentMode::kAspectFit);
    Reload();
}

ShellAdBannerView::~ShellAdBannerView()
{
    *m_Alive = false;
    if (m_Load != 0)
        GetAdService().Cancel(m_Load);
}

ShellSize ShellAdBannerView::SizeThatFits(ShellSize size) const
{
    if (m_AdType == kShellAdTypeMediumRectangle)
        return {300.0, 250.0};
    // The height offered is ignored: 320 x 480 comes back as 320 x 50.
    return {size.width, 50.0};
}

void ShellAdBannerView::Reload()
{
    // The earlier request is cancelled so that its result does not come after the newer one's and
    // replace it. m_Loaded and the present creative stay, so the banner can still be tapped while
    // the new one loads.
    if (m_Load != 0)
        GetAdService().Cancel(m_Load);
    std::weak_ptr<bool> alive = m_Alive;
    const AdFormat format = m_AdType == kShellAdTypeMediumRectangle ? kAdFormatRectangle : kAdFormatBanner;
    m_Load = GetAdService().Load(format, GetShellRunLoop(), [this, alive](const AdLoadResult& result) {
        if (alive.expired())
            return;
        // Cleared before the delegate runs: if the delegate calls Reload, the new id must not be
        // overwritten by this 0.
        m_Load = 0;
        if (!result.loaded)
        {
            // A failed refresh leaves an earlier creative on show and m_Loaded as it was.
            if (m_Delegate != nullptr)
                m_Delegate->BannerViewDidFailToReceiveAd(*this, result.error);
            return;
        }
        m_Creative = result.creative;
        m_Loaded = true;
        SetImage(LoadShellImagePNG(m_Creative.imagePath, 1.0));
        SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
        if (m_Delegate != nullptr)
            m_Delegate->BannerViewDidLoadAd(*this);
    });
}

void ShellAdBannerView::Tap()
{
    // m_InAction stays set until FinishAction, so a second tap during an action starts nothing and
    // does not ask the delegate again.
    if (!m_Loaded || m_InAction)
        return;
    const bool leaves = !m_Creative.link.empty();
    // A refusal returns before m_InAction is set, so the next tap asks again.
    if (m_Delegate != nullptr && !m_Delegate->BannerViewActionShouldBegin(*this, leaves))
        return;
    m_InAction = true;
    if (leaves)
    {
        // The application is left for the link; the action is over when the opener has it.
        std::weak_ptr<bool> alive = m_Alive;
        OpenURLWithCompletion(m_Creative.link, [this, alive](const URLOpenResult&) {
            if (!alive.expired())
                FinishAction();
        });
        return;
    }
    // Over the whole key window (the screen).
    ShellWindow* window = GetKeyShellWindow();
    const ShellSize screen = GetShellMainScreenPoints();
    const ShellRect area = window != nullptr ? window->GetBounds() : ShellRect {0.0, 0.0, screen.width, screen.height};
    std::weak_ptr<bool> alive = m_Alive;
    m_FullScreen = std::make_unique<shelladviews::FullScreenCreative>(m_Creative, area,
                                                                      [this, alive]() {
                                                                          // FinishAction frees the full-screen view, and this
                                                                          // handler runs inside that view's own TouchEnded, so
                                                                          // the work waits for the next turn. The banner can
                                                                          // go in the meantime, hence the second check.
                                                                          if (!alive.expired())
                                                                              RunOnNextShellTurn([this, alive]() {
                                                                                  if (!alive.expired())
                                                                                      FinishAction();
                                                                              });
                                                                      });
    // The window gets a plain pointer; m_FullScreen owns the view until FinishAction.
    if (window != nullptr)
        window->AddSubview(m_FullScreen.get());
}

void ShellAdBannerView::FinishAction()
{
    // Two quick taps on the creative can queue this twice; the second call finds the flag cleared,
    // so the delegate hears one finish.
    if (!m_InAction)
        return;
    // The flag and the view are settled before the delegate is told, so a Tap from inside that
    // callback can begin a new action.
    m_InAction = false;
    m_FullScreen.reset();
    if (m_Delegate != nullptr)
        m_Delegate->BannerViewActionDidFinish(*this);
}

void ShellAdBannerView::TouchEnded(const ShellTouch&, ShellPoint local)
{
    if (GetBounds().Contains(local))
        Tap();
}

// The presented interstitial: the creative over the whole window; a tap is the ad's action.
class ShellInterstitialAd::Controller : public ShellViewController
{
public:
    Controller(ShellInterstitialAd& ad) : m_Ad(ad) {}

protected:
    void LoadView() override
    {
        const ShellSize screen = GetShellMainScreenPoints();
        // Tap is called straight from the view's touch, without waiting a turn, because Tap itself
        // puts off deleting this controller.
        SetOwnedView(std::make_unique<shelladviews::FullScreenCreative>(m_Ad.m_Creative, ShellRect {0.0, 0.0, screen.width, screen.height},
                                                                        [this]() { m_Ad.Tap(); }));
    }

private:
    ShellInterstitialAd& m_Ad;
};

ShellInterstitialAd::ShellInterstitialAd()
{
    static uint64_t s_Made = 0;
    m_Serial = ++s_Made;
    std::weak_ptr<bool> alive = m_Alive;
    m_Load = GetAdService().Load(kAdFormatInterstitial, GetShellRunLoop(), [this, alive](const AdLoadResult& result) {
        if (alive.expired())
            return;
        m_Load = 0;
        if (!result.loaded)
        {
            if (m_Delegate != nullptr)
                m_Delegate->InterstitialAdDidFailWithError(*this, result.error);
            return;
        }
        m_Creative = result.creative;
        m_Loaded = true;
        if (m_Delegate != nullptr)
            m_Delegate->InterstitialAdDidLoad(*this);
    });
}

ShellInterstitialAd::~ShellInterstitialAd()
{
    *m_Alive = false;
    if (m_Load != 0)
        GetAdService().Cancel(m_Load);
    // The controller refers back to this ad, so it is dismissed while the ad's members still
    // exist.
    if (m_Presented != nullptr)
        m_Presented->DismissViewController(nullptr);
}

bool ShellInterstitialAd::PresentFromViewController(ShellViewController* controller)
{
    if (!m_Loaded || m_Presented != nullptr || controller == nullptr)
        return false;
    m_Presented = std::make_unique<Controller>(*this);
    if (!controller->PresentViewController(m_Presented.get(), nullptr))
    {
        // A refused presentation leaves nothing behind: IsPresented stays false and a later call
        // can try again.
        m_Presented.reset();
        return false;
    }
    return true;
}

void ShellInterstitialAd::Tap()
{
    if (m_Presented == nullptr)
        return;
    const bool leaves = !m_Creative.link.empty();
    // Without a delegate the action is allowed. A refusal skips the link and the finish event, but
    // the ad is still dismissed below.
    const bool begins = m_Delegate == nullptr || m_Delegate->InterstitialAdActionShouldBegin(*this, leaves);
    if (begins && leaves)
        OpenURL(m_Creative.link.c_str());
    // Used once: the ad leaves the screen and its action is over.
    std::unique_ptr<Controller> presented = std::move(m_Presented);
    // m_Presented is already empty here, so a further Tap returns at its first check and
    // IsPresented is false when the delegate hears of the finish.
    presented->DismissViewController(nullptr);
    // The controller goes on a later turn: this call may come from its own view.
    Controller* released = presented.release();
    RunOnNextShellTurn([released]() { delete released; });
    if (begins && m_Delegate != nullptr)
        m_Delegate->InterstitialAdActionDidFinish(*this);
}
