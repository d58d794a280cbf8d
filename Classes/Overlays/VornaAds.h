// The shell's two ad wrappers and the glue that tells scripts: VornaADBanner places a banner
// view in a parent and keeps it laid out by a layout code across orientation changes;
// VornaInterstitialAd loads a full-screen ad, presents it from a view controller and reloads it
// after use. Their events reach scripts as the five ad notices, delivered at the next frame.
// Scripts hold retained handles (PlatformAds.h), released through ReleaseBannerObject and
// ReleaseInterstitialObject. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "Classes/Overlays/ShellAdViews.h"
#include "Classes/Views/ViewEventObservers.h"

// The layout code: -1 user-defined, else bits 0-1 the vertical place (0 top, 1 bottom, 2 centre,
// 3 user-defined; only bit 0 counts for types other than 1) and bits 2-3 the horizontal place
// (0 left, 1 right, 2 centre, 3 user-defined; type 1 only, other types are centred).
class VornaADBanner : public VornaViewControllerListener, public ShellAdBannerDelegate
{
public:
    VornaADBanner(ShellView* parent, int32_t layout, int32_t type = kShellAdTypeBanner);
    ~VornaADBanner() override;

    void LayoutBanner(int32_t layout);
    void PositionForUserLayout(ShellPoint center);
    void ShowBanner(bool show);
    void LayoutBannerImpl();
    float LayoutXImpl(const ShellView& parent) const;
    float LayoutYImpl(const ShellView& parent) const;
    ShellAdBannerView* GetView() const { return m_View.get(); }
    bool IsAdVisible() const { return m_ShowingBanner; }
    int32_t GetLayout() const { return m_BannerLayout; }

    bool BannerViewActionShouldBegin(ShellAdBannerView& banner, bool willLeaveApplication) override;
    void BannerViewActionDidFinish(ShellAdBannerView& banner) override;
    void BannerViewDidLoadAd(ShellAdBannerView& banner) override;
    void BannerViewDidFailToReceiveAd(ShellAdBannerView& banner, const std::string& description) override;
    void InterfaceWillChangeOrientation(const ShellNotification&) override;
    void InterfaceDidChangeOrientation(const ShellNotification&) override;

private:
    std::shared_ptr<ShellAdBannerView> m_View;
    double m_UserLayoutCenterX = 0.0;
    double m_UserLayoutCenterY = 0.0;
    int32_t m_BannerLayout = 0;
    bool m_ShowingBanner = false;
    int32_t m_Type;
};

class VornaInterstitialAd : public VornaViewControllerListener, public ShellInterstitialDelegate
{
public:
    VornaInterstitialAd(ShellViewController* controller, bool autoReload);
    ~VornaInterstitialAd() override;

    void Show();
    void ReloadAD();
    ShellInterstitialAd* GetInterstitial() const { return m_Interstitial.get(); }
    bool DidShowAd() const { return m_DidShowAd; }

    bool InterstitialAdActionShouldBegin(ShellInterstitialAd& ad, bool willLeaveApplication) override;
    void InterstitialAdDidFailWithError(ShellInterstitialAd& ad, const std::string& description) override;
    void InterstitialAdDidLoad(ShellInterstitialAd& ad) override;
    void InterstitialAdDidUnload(ShellInterstitialAd& ad) override;
    void InterstitialAdActionDidFinish(ShellInterstitialAd& ad) override;
    void ViewDidDisappear(const ShellNotification&) override;
    void ViewWillAppear(const ShellNotification&) override;

private:
    void LoadAD();
    void UnloadAD();
    void HandleReloadAD();

    std::unique_ptr<ShellInterstitialAd> m_Interstitial;
    ShellViewController* m_PresentController;
    bool m_AutoReload;
    bool m_DidShowAd = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// Script handles: made retained, released once.
void* CreateBannerObject(ShellView* parent, int32_t layout, int32_t type);
void* CreateInterstitialObject(ShellViewController* controller, bool autoReload);
VornaADBanner* GetBannerObject(void* handle);
VornaInterstitialAd* GetInterstitialObject(void* handle);
void ReleaseBannerObject(void* handle);
void ReleaseInterstitialObject(void* handle);
