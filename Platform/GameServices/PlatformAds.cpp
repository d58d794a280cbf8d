#include "Platform/GameServices/PlatformAds.h"

#include <algorithm>
#include <vector>

#include "Runtime/Memory/Allocation.h"

namespace platformads
{
struct PlatformAd
{
    PlatformAdKind kind;
    void* object;
    void (*release)(void*);
};

// Main thread only, as the platform's ad objects are.
std::vector<PlatformAd*>& LiveAds()
{
    static std::vector<PlatformAd*> s_Live;
    return s_Live;
}
}

namespace platformads
{
PlatformAd* FindLive(void* ad, PlatformAdKind kind)
{
    std::vector<PlatformAd*>& live = LiveAds();
    const auto found = std::find(live.begin(), live.end(), static_cast<PlatformAd*>(ad));
    return found != live.end() && (*found)->kind == kind ? *found : nullptr;
}
}

void* CreatePlatformAd(PlatformAdKind kind, void* object, void (*release)(void*))
{
    platformads::PlatformAd* ad = VORNA_NEW(platformads::PlatformAd, kMemNewDelete)();
    ad->kind = kind;
    ad->object = object;
    ad->release = release;
    platformads::LiveAds().push_back(ad);
    return ad;
}

void* GetPlatformAdObject(void* ad, PlatformAdKind kind)
{
    const platformads::PlatformAd* found = platformads::FindLive(ad, kind);
    return found != nullptr ? found->object : nullptr;
}

bool ReleasePlatformAd(void* ad, PlatformAdKind kind)
{
    platformads::PlatformAd* found = platformads::FindLive(ad, kind);
    if (found == nullptr)
        return false;
    std::vector<platformads::PlatformAd*>& live = platformads::LiveAds();
    live.erase(std::find(live.begin(), live.end(), found));
    // The record leaves first: a release that releases again finds nothing.
    if (found->release != nullptr && found->object != nullptr)
        found->release(found->object);
    VORNA_DELETE(found, kMemNewDelete);
    return true;
}

size_t GetLivePlatformAdCount()
{
    return platformads::LiveAds().size();
}
