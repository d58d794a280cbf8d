#include "Platform/GameServices/PlatformAds.h"

#include <algorithm>
#include <vector>

#include "Runtime/Memory/Allocation.h"

namespace platformads
{
struct PlatformAd
{
    PlatformAdKind kind;
};

// Main thread only, as the platform's ad objects are.
std::vector<PlatformAd*>& LiveAds()
{
    static std::vector<PlatformAd*> s_Live;
    return s_Live;
}
}

void* CreatePlatformAd(PlatformAdKind kind)
{
    platformads::PlatformAd* ad = VORNA_NEW(platformads::PlatformAd, kMemNewDelete)();
    ad->kind = kind;
    platformads::LiveAds().push_back(ad);
    return ad;
}

bool ReleasePlatformAd(void* ad, PlatformAdKind kind)
{
    std::vector<platformads::PlatformAd*>& live = platformads::LiveAds();
    const auto found = std::find(live.begin(), live.end(), static_cast<platformads::PlatformAd*>(ad));
    if (found == live.end() || (*found)->kind != kind)
        return false;
    VORNA_DELETE(*found, kMemNewDelete);
    live.erase(found);
    return true;
}

size_t GetLivePlatformAdCount()
{
    return platformads::LiveAds().size();
}
