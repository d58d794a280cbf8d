// The platform events shell callbacks raise between frames, delivered once per frame by the
// player loop in this fixed order: displays updated, the five ad notices, pause, resume.
// Several settings of one flag before the next frame give one delivery.
#pragma once

void QueueDisplaysUpdatedNotice();
void QueueBannerClickedNotice();
void QueueBannerLoadedNotice();
void QueueBannerFailedNotice();
void QueueInterstitialLoadedNotice();
void QueueInterstitialViewedNotice();
void SetPendingPauseNotice();
void SetPendingResumeNotice();

// The ad notices the next delivery sends.
struct PendingAdNotices
{
    bool bannerClicked, bannerLoaded, bannerFailed, interstitialLoaded, interstitialViewed;
};
PendingAdNotices GetPendingAdNotices();

// The managed statics are called without target through the common scripting classes (a
// missing one is skipped; an exception is logged and delivery goes on); pause and resume send
// "OnApplicationPause" with true or false to every active game object. Every flag is cleared.
// The game services' answers queued during the last frame are released to this one first.
void DeliverPendingPlatformEvents();
