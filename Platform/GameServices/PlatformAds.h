// The handles scripts hold for the shell's ad objects (banners and interstitials): records of
// ours, each naming the object and how to release it. Release checks the pointer against the
// live records, so a stale or foreign pointer frees nothing.
#pragma once

#include <cstddef>

enum PlatformAdKind
{
    kPlatformAdBanner,
    kPlatformAdInterstitial,
};

// The object is released through release(object) when the handle is (null: nothing to release).
void* CreatePlatformAd(PlatformAdKind kind, void* object = nullptr, void (*release)(void*) = nullptr);
// The object of a live handle of the kind; null otherwise.
void* GetPlatformAdObject(void* ad, PlatformAdKind kind);
// False (and nothing freed) for null, an unknown pointer or an object of the other kind.
bool ReleasePlatformAd(void* ad, PlatformAdKind kind);
size_t GetLivePlatformAdCount();
