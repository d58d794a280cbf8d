#include "Classes/Overlays/VornaAds.h"

#include "Classes/PendingPlatformEvents.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/Input/TouchInput.h"
#include "Classes/VornaAppController.h"
#include "Platform/GameServices/PlatformAds.h"
#include "Runtime/Utilities/Logging.h"

VornaADBanner::VornaADBanner(ShellView* parent, int32_t layout, int32_t type) : m_Type(type)
{
    AnswerSelectors({"interfaceWillChangeOrientation:", "interfaceDidChangeOrientation:"});
    AddViewEventObservers(this);
    m_View = std::make_shared<ShellAdBannerView>(type);
    m_View->SetContentScale(GetShellMainScreenScale());
    if (parent != nullptr)
        m_View->SetBounds(parent->GetBounds());
    m_View->SetAutoresizingMask(kShellAutoresizeFlexibleWidth | kShellAutoresizeFlexibleHeight);
    m_View->SetDelegate(this);
    m_BannerLayout = layout;
    m_ShowingBanner = false;
    if (parent != nullptr)
        parent->AddSubview(m_View.get());
    LayoutBannerImpl();
    SetViewTouchMode(&m_View->GetTouchView(), 1);
}

VornaADBanner::~VornaADBanner()
{
    RemoveViewEventObservers(this);
    ClearViewTouchMode(&m_View->GetTouchView());
    m_View->SetDelegate(nullptr);
    // The main thread takes the view out on its next turn; the view lives until then.
    std::shared_ptr<ShellAdBannerView> view = std::move(m_View);
    RunOnNextShellTurn([view]() { view->RemoveFromSuperview(); });
}

void VornaADBanner::LayoutBanner(int32_t layout)
{
    m_BannerLayout = layout;
    LayoutBannerImpl();
}

void VornaADBanner::PositionForUserLayout(ShellPoint center)
{
    m_UserLayoutCenterX = center.x;
    m_UserLayoutCenterY = center.y;
    LayoutBannerImpl();
}

void VornaADBanner::ShowBanner(bool show)
{
    m_View->SetHidden(false);
    m_ShowingBanner = show;
    LayoutBannerImpl();
}

void VornaADBanner::LayoutBannerImpl()
{
    ShellView* parent = m_View->GetSuperview();
    if (parent == nullptr)
        return;
    const float x = LayoutXImpl(*parent);
    const float y = LayoutYImpl(*parent);
    const ShellRect parentBounds = parent->GetBounds();
    const ShellSize fitted = m_View->SizeThatFits({parentBounds.width, parentBounds.height});
    m_View->SetCenter({x, y});
    const ShellRect old = m_View->GetBounds();
    m_View->SetBounds({old.x, old.y, fitted.width, fitted.height});
    parent->SetNeedsLayout();
    parent->LayoutIfNeeded();
}

float VornaADBanner::LayoutXImpl(const ShellView& parent) const
{
    const ShellRect p = parent.GetBounds(), b = m_View->GetBounds();
    double x = p.width / 2.0;
    if (m_BannerLayout == -1)
        x = m_Type == kShellAdTypeMediumRectangle ? m_UserLayoutCenterX : p.width / 2.0;
    else if (m_Type == kShellAdTypeMediumRectangle)
        switch ((m_BannerLayout >> 2) & 3)
        {
            case 0: x = b.width / 2.0; break;
            case 1: x = p.width - b.width / 2.0; break;
            case 2: x = p.width / 2.0; break;
            default: x = m_UserLayoutCenterX; break;
        }
    return float(x);
}

float VornaADBanner::LayoutYImpl(const ShellView& parent) const
{
    const ShellRect p = parent.GetBounds(), b = m_View->GetBounds();
    if (!m_ShowingBanner)
        return float(p.height + b.height);
    if (m_BannerLayout == -1)
        return float(m_UserLayoutCenterY);
    const int32_t vertical = m_Type == kShellAdTypeMediumRectangle ? (m_BannerLayout & 3) : (m_BannerLayout & 1);
    double y = 0.0;
    switch (vertical)
    {
        case 0: y = b.height / 2.0; break;
        case 1: y = p.height - b.height / 2.0; break;
        case 2: y = p.height / 2.0; break;
        default: y = m_UserLayoutCenterY; break;
    }
    return float(y);
}

bool VornaADBanner::BannerViewActionShouldBegin(ShellAdBannerView&, bool willLeaveApplication)
{
    if (!willLeaveApplication)
        SetPlayerPaused(true);
    return true;
}

void VornaADBanner::BannerViewActionDidFinish(ShellAdBannerView&)
{
    SetPlayerPaused(false);
    QueueBannerClickedNotice();
}

void VornaADBanner::BannerViewDidLoadAd(ShellAdBannerView&)
{
    QueueBannerLoadedNotice();
}

void VornaADBanner::BannerViewDidFailToReceiveAd(ShellAdBannerView&, const std::string& description)
{
    PrintConsole("ADBannerView error: %s\n", description.c_str());
    m_ShowingBanner = false;
    QueueBannerFailedNotice();
    LayoutBannerImpl();
}

void VornaADBanner::InterfaceWillChangeOrientation(const ShellNotification&)
{
    m_View->SetHidden(true);
}

void VornaADBanner::InterfaceDidChangeOrientation(const ShellNotification&)
{
    if (m_ShowingBanner)
        m_View->SetHidden(false);
    LayoutBannerImpl();
}

VornaInterstitialAd::VornaInterstitialAd(ShellViewController* controller, bool autoReload)
    : m_PresentController(controller), m_AutoReload(autoReload)
{
    AnswerSelectors({"viewDidDisappear:", "viewWillAppear:"});
    LoadAD();
}

VornaInterstitialAd::~VornaInterstitialAd()
{
    *m_Alive = false;
    RemoveViewEventObservers(this);
    UnloadAD();
}

void VornaInterstitialAd::LoadAD()
{
    m_Interstitial = std::make_unique<ShellInterstitialAd>();
    m_Interstitial->SetDelegate(this);
}

void VornaInterstitialAd::UnloadAD()
{
    if (m_Interstitial != nullptr)
        m_Interstitial->SetDelegate(nullptr);
    m_Interstitial.reset();
}

void VornaInterstitialAd::HandleReloadAD()
{
    UnloadAD();
    if (m_AutoReload)
        LoadAD();
}

void VornaInterstitialAd::ReloadAD()
{
    UnloadAD();
    LoadAD();
}

void VornaInterstitialAd::Show()
{
    AddViewEventObservers(this);
    m_DidShowAd = true;
    if (m_Interstitial != nullptr)
        m_Interstitial->PresentFromViewController(m_PresentController);
}

bool VornaInterstitialAd::InterstitialAdActionShouldBegin(ShellInterstitialAd&, bool)
{
    QueueInterstitialViewedNotice();
    return true;
}

void VornaInterstitialAd::InterstitialAdDidFailWithError(ShellInterstitialAd&, const std::string& description)
{
    PrintConsole("ADInterstitialAd error: %s\n", description.c_str());
    // A failed ad is always replaced (the ad's answer no longer needs it).
    ReloadAD();
}

void VornaInterstitialAd::InterstitialAdDidLoad(ShellInterstitialAd&)
{
    QueueInterstitialLoadedNotice();
}

void VornaInterstitialAd::InterstitialAdDidUnload(ShellInterstitialAd&)
{
    std::weak_ptr<bool> alive = m_Alive;
    RunOnNextShellTurn([this, alive]() {
        if (!alive.expired())
            HandleReloadAD();
    });
}

void VornaInterstitialAd::InterstitialAdActionDidFinish(ShellInterstitialAd&)
{
    if (!m_DidShowAd)
        return;
    m_DidShowAd = false;
    std::weak_ptr<bool> alive = m_Alive;
    RunOnNextShellTurn([this, alive]() {
        if (!alive.expired())
            HandleReloadAD();
    });
}

void VornaInterstitialAd::ViewDidDisappear(const ShellNotification&)
{
    SetPlayerPaused(true);
}

void VornaInterstitialAd::ViewWillAppear(const ShellNotification&)
{
    SetPlayerPaused(false);
    RemoveViewEventObservers(this);
}

namespace vornaads
{
void DeleteBanner(void* object)
{
    delete static_cast<VornaADBanner*>(object);
}

void DeleteInterstitial(void* object)
{
    delete static_cast<VornaInterstitialAd*>(object);
}
}

void* CreateBannerObject(ShellView* parent, int32_t layout, int32_t type)
{
    return CreatePlatformAd(kPlatformAdBanner, new VornaADBanner(parent, layout, type), &vornaads::DeleteBanner);
}

void* CreateInterstitialObject(ShellViewController* controller, bool autoReload)
{
    return CreatePlatformAd(kPlatformAdInterstitial, new VornaInterstitialAd(controller, autoReload), &vornaads::DeleteInterstitial);
}

VornaADBanner* GetBannerObject(void* handle)
{
    return static_cast<VornaADBanner*>(GetPlatformAdObject(handle, kPlatformAdBanner));
}

VornaInterstitialAd* GetInterstitialObject(void* handle)
{
    return static_cast<VornaInterstitialAd*>(GetPlatformAdObject(handle, kPlatformAdInterstitial));
}

void ReleaseBannerObject(void* handle)
{
    ReleasePlatformAd(handle, kPlatformAdBanner);
}

void ReleaseInterstitialObject(void* handle)
{
    if (handle != nullptr)
        ReleasePlatformAd(handle, kPlatformAdInterstitial);
}
