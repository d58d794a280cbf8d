#include "Classes/PendingPlatformEvents.h"

#include "Platform/GameServices/GameCenterService.h"
#include "Platform/GameServices/ReplayKitPlugin.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace
{
enum PendingPlatformEvent
{
    kPendingDisplaysUpdated,
    kPendingBannerClicked,
    kPendingBannerLoaded,
    kPendingBannerFailed,
    kPendingInterstitialLoaded,
    kPendingInterstitialViewed,
    kPendingPause,
    kPendingResume,
    kPendingEventCount,
};

bool s_PendingPlatformEvents[kPendingEventCount] = {};

ScriptingMethodPtr PendingEventMethod(int event)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    switch (event)
    {
        case kPendingDisplaysUpdated: return common.displayFireDisplaysUpdated;
        case kPendingBannerClicked: return common.adBannerViewFireBannerWasClicked;
        case kPendingBannerLoaded: return common.adBannerViewFireBannerWasLoaded;
        case kPendingBannerFailed: return common.adBannerViewFireBannerFailedToLoad;
        case kPendingInterstitialLoaded: return common.adInterstitialAdFireInterstitialWasLoaded;
        case kPendingInterstitialViewed: return common.adInterstitialAdFireInterstitialWasViewed;
    }
    return nullptr;
}

void DeliverPendingEvent(int event)
{
    if (event == kPendingPause || event == kPendingResume)
    {
        MessageData data;
        data.type = kMessageParamBool;
        data.data.boolValue = event == kPendingPause;
        SendMessageToAllObjects(kOnApplicationPause, data);
        return;
    }
    // The invocation logs an exception and hands it to the unhandled-exception handling.
    if (ScriptingMethodPtr method = PendingEventMethod(event))
    {
        ScriptingInvocationNoArgs invocation(method);
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
    }
}
}

PendingAdNotices GetPendingAdNotices()
{
    return {s_PendingPlatformEvents[kPendingBannerClicked], s_PendingPlatformEvents[kPendingBannerLoaded],
            s_PendingPlatformEvents[kPendingBannerFailed], s_PendingPlatformEvents[kPendingInterstitialLoaded],
            s_PendingPlatformEvents[kPendingInterstitialViewed]};
}

void QueueDisplaysUpdatedNotice()
{
    s_PendingPlatformEvents[kPendingDisplaysUpdated] = true;
}

void QueueBannerClickedNotice()
{
    s_PendingPlatformEvents[kPendingBannerClicked] = true;
}

void QueueBannerLoadedNotice()
{
    s_PendingPlatformEvents[kPendingBannerLoaded] = true;
}

void QueueBannerFailedNotice()
{
    s_PendingPlatformEvents[kPendingBannerFailed] = true;
}

void QueueInterstitialLoadedNotice()
{
    s_PendingPlatformEvents[kPendingInterstitialLoaded] = true;
}

void QueueInterstitialViewedNotice()
{
    s_PendingPlatformEvents[kPendingInterstitialViewed] = true;
}

void SetPendingPauseNotice()
{
    s_PendingPlatformEvents[kPendingPause] = true;
}

void SetPendingResumeNotice()
{
    s_PendingPlatformEvents[kPendingResume] = true;
}

void DeliverPendingPlatformEvents()
{
    // The game services' answers of the last frame become ready for the scripts of this one.
    GameCenterNextFrame();
    ReplayKitNextFrame();
    for (int event = 0; event < kPendingEventCount; ++event)
    {
        if (s_PendingPlatformEvents[event])
            DeliverPendingEvent(event);
        s_PendingPlatformEvents[event] = false;
    }
}
