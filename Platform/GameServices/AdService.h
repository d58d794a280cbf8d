// Our local ad inventory, the stand-in for the platform's ad network: creatives are PNG files in
// the bundle folder's "Ads" ("banner…", "rectangle…" and "interstitial…" by format), each with an
// optional link in a text file of the same name ending ".link". A load is taken by the service's
// own thread, completes there a tick later (the creative read), and its answer is posted to the
// caller's run loop. No creative of the format, an unreadable one, or the failure switch fails
// the load with a description. Nothing reaches the network.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ShellRunLoop;

enum AdFormat : int32_t
{
    kAdFormatBanner = 0,
    kAdFormatRectangle = 1,
    kAdFormatInterstitial = 2,
};

struct AdCreative
{
    std::string name;
    // The PNG file.
    std::string imagePath;
    // Where a tap takes the player; empty for none.
    std::string link;
};

struct AdLoadResult
{
    bool loaded = false;
    AdCreative creative;
    std::string error;
};

class AdService
{
public:
    using Completion = std::function<void(const AdLoadResult&)>;

    AdService();
    ~AdService();

    // The inventory folder; the bundle folder's "Ads" unless set.
    void SetFolder(const std::string& folder);
    std::string GetFolder() const;
    // Every later load fails with the description (empty: loads work again).
    void SetFailure(const std::string& description);
    // The creatives of a format in name order (read now, on the caller's thread).
    std::vector<AdCreative> ListCreatives(AdFormat format) const;
    // The answer runs on the loop; the returned id cancels it.
    uint64_t Load(AdFormat format, ShellRunLoop* loop, Completion done);
    // A load not yet answered is dropped.
    void Cancel(uint64_t id);
    // Waits (bounded) until the thread has no load in hand and has posted every answer.
    bool WaitUntilIdle(double seconds);

private:
    struct Request
    {
        uint64_t id;
        AdFormat format;
        ShellRunLoop* loop;
        Completion done;
    };
    void Run();
    AdLoadResult Serve(AdFormat format);

    mutable std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<Request> m_Requests;
    std::vector<uint64_t> m_Cancelled;
    std::string m_Folder;
    std::string m_Failure;
    // Which creative of each format comes next.
    size_t m_Next[3] = {0, 0, 0};
    uint64_t m_NextID = 1;
    bool m_Busy = false;
    bool m_Stop = false;
    std::thread m_Thread;
};

// The process's service (its thread starts on first use).
AdService& GetAdService();
