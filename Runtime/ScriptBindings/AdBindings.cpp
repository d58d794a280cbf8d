// Engine side of VornaEngine.iOS.ADBannerView and ADInterstitialAd: releasing the platform ad
// object a managed ad holds (a pointer the platform did not make is ignored).
#include "Platform/GameServices/PlatformAds.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace adbindings
{
void Native_DestroyBanner(void* banner)
{
    ReleasePlatformAd(banner, kPlatformAdBanner);
}

void Native_DestroyInterstitial(void* interstitial)
{
    ReleasePlatformAd(interstitial, kPlatformAdInterstitial);
}
}

void RegisterADBannerViewBindings()
{
    RegisterInternalCall("VornaEngine.iOS.ADBannerView::Native_DestroyBanner", reinterpret_cast<const void*>(&adbindings::Native_DestroyBanner));
}

void RegisterADInterstitialAdBindings()
{
    RegisterInternalCall("VornaEngine.iOS.ADInterstitialAd::Native_DestroyInterstitial",
                         reinterpret_cast<const void*>(&adbindings::Native_DestroyInterstitial));
}
