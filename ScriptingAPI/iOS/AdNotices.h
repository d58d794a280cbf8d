// VornaEngine.iOS.ADBannerView and ADInterstitialAd: each holds its platform ad object's pointer
// and releases it when finalized; the engine calls the static Fire… methods by name to deliver
// the platform's ad notices, each to its own list of callbacks.
#pragma once

#include "Platform/ManagedRuntime/Delegate.h"

namespace VornaEngine::iOS
{
// () → nothing.
class AdNoticeCallback : public System::MulticastDelegate
{
    VORNA_CLASS(AdNoticeCallback, System::MulticastDelegate)
};

// One static list of callbacks: combined callbacks run in the order they were added.
struct AdNoticeList
{
    Managed::Ref<AdNoticeCallback> callbacks;

    void Add(AdNoticeCallback* callback);
    void Remove(AdNoticeCallback* callback);
    // Nothing when the list is empty.
    void Fire();
};

class ADBannerView : public System::Object
{
    VORNA_CLASS(ADBannerView, System::Object)
public:
    void Finalize() override;
    void* GetNativePtr() const noexcept { return m_Ptr; }
    void SetNativePtr(void* banner) noexcept { m_Ptr = banner; }

    static void AddBannerWasClicked(AdNoticeCallback* callback) { s_WasClicked.Add(callback); }
    static void RemoveBannerWasClicked(AdNoticeCallback* callback) { s_WasClicked.Remove(callback); }
    static void AddBannerWasLoaded(AdNoticeCallback* callback) { s_WasLoaded.Add(callback); }
    static void RemoveBannerWasLoaded(AdNoticeCallback* callback) { s_WasLoaded.Remove(callback); }
    static void AddBannerFailedToLoad(AdNoticeCallback* callback) { s_FailedToLoad.Add(callback); }
    static void RemoveBannerFailedToLoad(AdNoticeCallback* callback) { s_FailedToLoad.Remove(callback); }
    static void FireBannerWasClicked() { s_WasClicked.Fire(); }
    static void FireBannerWasLoaded() { s_WasLoaded.Fire(); }
    static void FireBannerFailedToLoad() { s_FailedToLoad.Fire(); }

    static AdNoticeList s_WasClicked;
    static AdNoticeList s_WasLoaded;
    static AdNoticeList s_FailedToLoad;

private:
    void* m_Ptr;
};

class ADInterstitialAd : public System::Object
{
    VORNA_CLASS(ADInterstitialAd, System::Object)
public:
    void Finalize() override;
    void* GetNativePtr() const noexcept { return m_Ptr; }
    void SetNativePtr(void* interstitial) noexcept { m_Ptr = interstitial; }

    static void AddInterstitialWasLoaded(AdNoticeCallback* callback) { s_WasLoaded.Add(callback); }
    static void RemoveInterstitialWasLoaded(AdNoticeCallback* callback) { s_WasLoaded.Remove(callback); }
    static void AddInterstitialWasViewed(AdNoticeCallback* callback) { s_WasViewed.Add(callback); }
    static void RemoveInterstitialWasViewed(AdNoticeCallback* callback) { s_WasViewed.Remove(callback); }
    static void FireInterstitialWasLoaded() { s_WasLoaded.Fire(); }
    static void FireInterstitialWasViewed() { s_WasViewed.Fire(); }

    static AdNoticeList s_WasLoaded;
    static AdNoticeList s_WasViewed;

private:
    void* m_Ptr;
};
}
