// The ad objects the platform makes (banner views and interstitials), as records of ours. The
// ad service that loads and shows them comes later; scripts only release them. Release checks
// the pointer against the live objects, so a stale or foreign pointer frees nothing.
#pragma once

#include <cstddef>

enum PlatformAdKind
{
    kPlatformAdBanner,
    kPlatformAdInterstitial,
};

void* CreatePlatformAd(PlatformAdKind kind);
// False (and nothing freed) for null, an unknown pointer or an object of the other kind.
bool ReleasePlatformAd(void* ad, PlatformAdKind kind);
size_t GetLivePlatformAdCount();
