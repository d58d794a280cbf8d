/*
 * Implements the callback lists behind the ad notices and describes the ad classes to the managed
 * runtime. A notice travels from a static Fire method to the matching AdNoticeList, which invokes
 * its combined delegate once. The lists are static, so a notice reaches the callbacks of the whole
 * class and does not say which banner or interstitial caused it. An ad object carries just its
 * native pointer, which its finalizer hands back through an internal call.
 */
#include "ScriptingAPI/iOS/AdNotices.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine::iOS
{
AdNoticeList ADBannerView::s_WasClicked;
AdNoticeList ADBannerView::s_WasLoaded;
AdNoticeList ADBannerView::s_FailedToLoad;
AdNoticeList ADInterstitialAd::s_WasLoaded;
AdNoticeList ADInterstitialAd::s_WasViewed;

void AdNoticeList::Add(AdNoticeCallback* callback)
{
    // Combine returns the delegate to keep, so the list's reference is replaced and not changed in
    // place; a delegate already taken by Fire keeps its own callbacks.
    Managed::Ref<System::MulticastDelegate> combined = System::MulticastDelegate::Combine(callbacks.Get(), callback);
    callbacks = Managed::Cast<AdNoticeCallback>(combined.Get());
}

void AdNoticeList::Remove(AdNoticeCallback* callback)
{
    Managed::Ref<System::MulticastDelegate> rest = System::MulticastDelegate::Remove(callbacks.Get(), callback);
    // Taking away the last callback leaves a null reference here, which Fire tests for.
    callbacks = Managed::Cast<AdNoticeCallback>(rest.Get());
}

void AdNoticeList::Fire()
{
    // Read once: a callback may change the list while it runs.
    const Managed::Ref<AdNoticeCallback> current = callbacks;
    if (current)
        current->Invoke(nullptr);
}

void ADBannerView::Finalize()
{
    static Managed::InternalCall<void(void*)> s_Call("VornaEngine.iOS.ADBannerView::Native_DestroyBanner(System.IntPtr)");
    // The pointer is handed over before the base finalization, which follows even if the call
    // raises.
    Managed::FinalizeAfter(*this, [&] { s_Call(m_Ptr); });
}

void ADInterstitialAd::Finalize()
{
    static Managed::InternalCall<void(void*)> s_Call("VornaEngine.iOS.ADInterstitialAd::Native_DestroyInterstitial(System.IntPtr)");
    Managed::FinalizeAfter(*this, [&] { s_Call(m_Ptr); });
}
}

VORNA_CLASS_BEGIN(VornaEngine::iOS::AdNoticeCallback, "VornaEngine.iOS", "AdNoticeCallback", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    c.AbstractMethod<void()>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::iOS::ADBannerView, "VornaEngine.iOS", "ADBannerView", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("_bannerView", m_Ptr);
    // The managed statics are bound to the addresses of the native lists' references, so both
    // sides read and write one slot.
    c.Static("s_onBannerWasClicked", &Self::s_WasClicked.callbacks);
    c.Static("s_onBannerWasLoaded", &Self::s_WasLoaded.callbacks);
    c.Static("s_onBannerFailedToLoad", &Self::s_FailedToLoad.callbacks);
    VORNA_FINALIZER();
    VORNA_NAMED_METHOD("add_onBannerWasClicked", AddBannerWasClicked);
    VORNA_NAMED_METHOD("remove_onBannerWasClicked", RemoveBannerWasClicked);
    VORNA_NAMED_METHOD("add_onBannerWasLoaded", AddBannerWasLoaded);
    VORNA_NAMED_METHOD("remove_onBannerWasLoaded", RemoveBannerWasLoaded);
    VORNA_NAMED_METHOD("add_onBannerFailedToLoad", AddBannerFailedToLoad);
    VORNA_NAMED_METHOD("remove_onBannerFailedToLoad", RemoveBannerFailedToLoad);
    // The engine finds these by name, so they keep their C++ names; renaming one cuts off its
    // notice.
    VORNA_METHOD(FireBannerWasClicked);
    VORNA_METHOD(FireBannerWasLoaded);
    VORNA_METHOD(FireBannerFailedToLoad);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::iOS::ADInterstitialAd, "VornaEngine.iOS", "ADInterstitialAd", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("interstitialView", m_Ptr);
    // These lists are separate from the banner's, though s_WasLoaded exists in both classes.
    c.Static("s_onInterstitialWasLoaded", &Self::s_WasLoaded.callbacks);
    c.Static("s_onInterstitialWasViewed", &Self::s_WasViewed.callbacks);
    VORNA_FINALIZER();
    VORNA_NAMED_METHOD("add_onInterstitialWasLoaded", AddInterstitialWasLoaded);
    VORNA_NAMED_METHOD("remove_onInterstitialWasLoaded", RemoveInterstitialWasLoaded);
    VORNA_NAMED_METHOD("add_onInterstitialWasViewed", AddInterstitialWasViewed);
    VORNA_NAMED_METHOD("remove_onInterstitialWasViewed", RemoveInterstitialWasViewed);
    VORNA_METHOD(FireInterstitialWasLoaded);
    VORNA_METHOD(FireInterstitialWasViewed);
VORNA_CLASS_END
