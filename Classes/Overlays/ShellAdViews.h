// The platform's ad objects, over our local ad service: a banner view that loads a creative of
// its type when made and shows it, and a full-screen interstitial presented from a view
// controller. A tap is the ad's action: with a link it leaves the application through OpenURL,
// without one the creative shows full screen until the next tap. Delegates hear the platform's
// events on the main run loop. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/Views/ShellView.h"
#include "Classes/Views/ShellViewController.h"
#include "Platform/GameServices/AdService.h"

class ShellAdBannerView;
class ShellInterstitialAd;

// Ad types of the banner view.
constexpr int32_t kShellAdTypeBanner = 0;
constexpr int32_t kShellAdTypeMediumRectangle = 1;

class ShellAdBannerDelegate
{
public:
    virtual ~ShellAdBannerDelegate() = default;
    virtual bool BannerViewActionShouldBegin(ShellAdBannerView& banner, bool willLeaveApplication) = 0;
    virtual void BannerViewActionDidFinish(ShellAdBannerView& banner) = 0;
    virtual void BannerViewDidLoadAd(ShellAdBannerView& banner) = 0;
    virtual void BannerViewDidFailToReceiveAd(ShellAdBannerView& banner, const std::string& description) = 0;
};

class ShellAdBannerView : public ShellView
{
public:
    // Starts loading a creative of the type.
    explicit ShellAdBannerView(int32_t adType);
    ~ShellAdBannerView() override;

    int32_t GetAdType() const { return m_AdType; }
    void SetDelegate(ShellAdBannerDelegate* delegate) { m_Delegate = delegate; }
    ShellAdBannerDelegate* GetDelegate() const { return m_Delegate; }
    bool IsBannerLoaded() const { return m_Loaded; }
    const AdCreative& GetCreative() const { return m_Creative; }
    // Banners take the given width and 50 points, medium rectangles 300 x 250.
    ShellSize SizeThatFits(ShellSize size) const override;
    // A new creative (the platform refreshes its banners).
    void Reload();
    // The tap's action (touch-up inside).
    void Tap();
    // The full-screen creative of an action without a link, or null.
    ShellView* GetFullScreenView() const { return m_FullScreen.get(); }

    void TouchEnded(const ShellTouch& touch, ShellPoint local) override;

private:
    void FinishAction();

    int32_t m_AdType;
    ShellAdBannerDelegate* m_Delegate = nullptr;
    bool m_Loaded = false;
    bool m_InAction = false;
    AdCreative m_Creative;
    uint64_t m_Load = 0;
    std::unique_ptr<ShellView> m_FullScreen;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

class ShellInterstitialDelegate
{
public:
    virtual ~ShellInterstitialDelegate() = default;
    virtual bool InterstitialAdActionShouldBegin(ShellInterstitialAd& ad, bool willLeaveApplication) = 0;
    virtual void InterstitialAdDidFailWithError(ShellInterstitialAd& ad, const std::string& description) = 0;
    virtual void InterstitialAdDidLoad(ShellInterstitialAd& ad) = 0;
    virtual void InterstitialAdDidUnload(ShellInterstitialAd& ad) = 0;
    virtual void InterstitialAdActionDidFinish(ShellInterstitialAd& ad) = 0;
};

class ShellInterstitialAd
{
public:
    // Starts loading an interstitial creative.
    ShellInterstitialAd();
    ~ShellInterstitialAd();

    void SetDelegate(ShellInterstitialDelegate* delegate) { m_Delegate = delegate; }
    ShellInterstitialDelegate* GetDelegate() const { return m_Delegate; }
    bool IsLoaded() const { return m_Loaded; }
    const AdCreative& GetCreative() const { return m_Creative; }
    // Presents the creative full screen from the controller; false before it loaded.
    bool PresentFromViewController(ShellViewController* controller);
    bool IsPresented() const { return m_Presented != nullptr; }
    // The tap on the presented ad: its action, then it is dismissed.
    void Tap();
    // Which ad of the process this is (1 for the first made).
    uint64_t GetSerial() const { return m_Serial; }

private:
    class Controller;

    ShellInterstitialDelegate* m_Delegate = nullptr;
    bool m_Loaded = false;
    AdCreative m_Creative;
    uint64_t m_Load = 0;
    std::unique_ptr<Controller> m_Presented;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    uint64_t m_Serial;
};

// A view filling the given bounds with the creative's picture on black, aspect fit.
std::unique_ptr<ShellView> MakeAdCreativeView(const AdCreative& creative, const ShellRect& frame);
