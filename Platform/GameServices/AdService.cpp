/*
 * Serves ads from a folder of pictures through one worker thread. Load queues a request and starts
 * the thread if needed; Run takes requests in order, lets Serve pick a creative and posts the
 * answer to the request's loop, where the completion runs. m_Mutex guards the queue, the cancelled
 * ids, the settings and the turn counters. It is not recursive, so it must be free whenever Serve,
 * ListCreatives or GetFolder is called.
 */
#include "Platform/GameServices/AdService.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "Platform/Shell/DeviceFolders.h"
#include "Platform/Shell/ShellRunLoop.h"

namespace adservice
{
// The network's round trip, shortened to one frame.
constexpr std::chrono::milliseconds kTick(16);

// The start of a creative's file name, as against NameOf, whose wording goes into the error text.
const char* PrefixOf(AdFormat format)
{
    return format == kAdFormatBanner ? "banner" : format == kAdFormatRectangle ? "rectangle" : "interstitial";
}

const char* NameOf(AdFormat format)
{
    return format == kAdFormatBanner ? "banner" : format == kAdFormatRectangle ? "medium rectangle" : "interstitial";
}

// Checks the eight signature bytes and nothing after them. A missing or shorter file gives a count
// below 8 and so false.
bool IsPNGFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    unsigned char signature[8] = {};
    file.read(reinterpret_cast<char*>(signature), sizeof(signature));
    const unsigned char expected[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return file.gcount() == 8 && std::equal(signature, signature + 8, expected);
}
}

AdService::AdService() = default;

AdService::~AdService()
{
    {
        // The flag changes under the mutex, so the thread cannot miss it between testing its
        // condition and going to sleep. Requests still queued are dropped without an answer.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

void AdService::SetFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Folder = folder;
}

std::string AdService::GetFolder() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Folder.empty() ? GetBundlePath() + "/Ads" : m_Folder;
}

void AdService::SetFailure(const std::string& description)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Failure = description;
}

std::vector<AdCreative> AdService::ListCreatives(AdFormat format) const
{
    std::vector<AdCreative> creatives;
    std::error_code error;
    const std::string prefix = adservice::PrefixOf(format);
    // With the error code given, a folder that cannot be opened yields no entries and so an empty
    // list.
    for (const auto& entry : std::filesystem::directory_iterator(GetFolder(), error))
    {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(error) || name.rfind(prefix, 0) != 0 || entry.path().extension() != ".png")
            continue;
        AdCreative creative;
        creative.name = entry.path().stem().string();
        creative.imagePath = entry.path().string();
        // A missing link file leaves the link empty.
        std::ifstream link(std::filesystem::path(entry.path()).replace_extension(".link"));
        std::getline(link, creative.link);
        // A link file with Windows line ends leaves a carriage return that getline keeps.
        while (!creative.link.empty() && (creative.link.back() == '\r' || creative.link.back() == ' '))
            creative.link.pop_back();
        creatives.push_back(creative);
    }
    // Directory order is unspecified, and the turns taken in Serve need the same order each time.
    std::sort(creatives.begin(), creatives.end(), [](const AdCreative& a, const AdCreative& b) { return a.name < b.name; });
    return creatives;
}

uint64_t AdService::Load(AdFormat format, ShellRunLoop* loop, Completion done)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The new thread's Run first waits for the mutex held here, so it starts with the request
    // already queued.
    if (!m_Thread.joinable())
        m_Thread = std::thread([this]() { Run(); });
    const uint64_t id = m_NextID++;
    m_Requests.push_back({id, format, loop, std::move(done)});
    m_Wake.notify_all();
    return id;
}

void AdService::Cancel(uint64_t id)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Cancelled.push_back(id);
}

AdLoadResult AdService::Serve(AdFormat format)
{
    AdLoadResult result;
    std::string failure;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Copied out so that the lock is released before ListCreatives takes it again in
        // GetFolder.
        failure = m_Failure;
    }
    if (!failure.empty())
    {
        result.error = failure;
        return result;
    }
    const std::vector<AdCreative> creatives = ListCreatives(format);
    if (creatives.empty())
    {
        result.error = std::string("No ") + adservice::NameOf(format) + " ad is available.";
        return result;
    }
    size_t index = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The creatives take turns: with three files the index runs 0, 1, 2, then 3 % 3 = 0. The
        // folder is read anew each time, and the modulo keeps the index in range if files have
        // gone: 3 % 2 = 1.
        index = m_Next[format] % creatives.size();
        // The turn passes on before the picture is checked, so a bad file fails one load and the
        // next load tries the following creative.
        m_Next[format] = index + 1;
    }
    if (!adservice::IsPNGFile(creatives[index].imagePath))
    {
        result.error = "The ad's picture could not be read.";
        return result;
    }
    result.loaded = true;
    result.creative = creatives[index];
    return result;
}

void AdService::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (true)
    {
        m_Wake.wait(lock, [this]() { return m_Stop || !m_Requests.empty(); });
        if (m_Stop)
            return;
        Request request = std::move(m_Requests.front());
        m_Requests.pop_front();
        // Set under the same lock as the pop; otherwise WaitUntilIdle could see an empty queue
        // while this request is still in hand.
        m_Busy = true;
        // Serve locks the mutex itself, and callers can queue or cancel during the pause.
        lock.unlock();
        std::this_thread::sleep_for(adservice::kTick);
        AdLoadResult result = Serve(request.format);
        lock.lock();
        const auto cancelled = std::find(m_Cancelled.begin(), m_Cancelled.end(), request.id);
        const bool dropped = cancelled != m_Cancelled.end();
        if (dropped)
            m_Cancelled.erase(cancelled);
        // A cancel that comes once the answer is posted is the caller's to ignore.
        if (!dropped && request.loop != nullptr && request.done)
        {
            const uint64_t id = request.id;
            Completion done = std::move(request.done);
            // The mutex is held during Post and the closure takes it too, so the closure has to
            // run later on the loop, not inside Post.
            request.loop->Post([this, id, done, result]() {
                {
                    std::lock_guard<std::mutex> guard(m_Mutex);
                    // Catches a cancel made between the post and the loop's turn. The guard ends
                    // before the completion runs, so the completion may call the service.
                    const auto late = std::find(m_Cancelled.begin(), m_Cancelled.end(), id);
                    if (late != m_Cancelled.end())
                    {
                        m_Cancelled.erase(late);
                        return;
                    }
                }
                done(result);
            });
        }
        m_Busy = false;
        m_Idle.notify_all();
    }
}

bool AdService::WaitUntilIdle(double seconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Idle means answers posted, not run: the caller's loop may still have completions waiting.
    return m_Idle.wait_for(lock, std::chrono::duration<double>(seconds), [this]() { return m_Requests.empty() && !m_Busy; });
}

AdService& GetAdService()
{
    static AdService s_Service;
    return s_Service;
}
