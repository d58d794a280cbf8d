// A hundred small GETs from a loopback server through web requests (sixteen in flight on the
// module's queue) against bare libcurl transfers on sixteen threads doing the same work; and the
// main thread's cost of sending a request against a plain hand-off of the same transfer to worker
// threads. The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <curl/curl.h>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/WebRequest/DownloadHandler.h"
#include "Runtime/WebRequest/VornaWebRequest.h"
#include "Runtime/WebRequest/WebRequestModule.h"
#include "Tests/LoopbackHttpServerForTests.h"

namespace
{
const int kRequests = 100;
const int kThreads = 16;

struct WebRequestEnvironment
{
    WebRequestEnvironment()
    {
        CreateMainJobSystem();
        InitializeWebRequestModule();
        GetEngineCallbackRegistry().didInitializeEngineGraphics.Invoke();
        server.Answer("/small", {200, {}, std::string(256, 'x')});
    }
    LoopbackHttpServer server;
};

WebRequestEnvironment& GetEnvironment()
{
    static WebRequestEnvironment* s_Environment = new WebRequestEnvironment();
    return *s_Environment;
}

void RunWebRequests(const std::string& url)
{
    std::vector<VornaWebRequest*> requests;
    for (int i = 0; i < kRequests; ++i)
    {
        VornaWebRequest* request = CreateWebRequest();
        request->GetURL() = url;
        DownloadHandlerBuffer* buffer = VORNA_NEW(DownloadHandlerBuffer, kMemWebRequest)();
        request->SetDownloadHandler(buffer);
        buffer->Release();
        request->Begin();
        requests.push_back(request);
    }
    for (VornaWebRequest* request : requests)
    {
        while (request->GetState() < VornaWebRequest::kStateDone)
            std::this_thread::yield();
        request->Release();
    }
}

size_t DiscardBody(char*, size_t size, size_t count, void*)
{
    return size * count;
}

void RunBareCurl(const std::string& url)
{
    std::atomic<int> next {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&]() {
            while (next.fetch_add(1) < kRequests)
            {
                CURL* curl = curl_easy_init();
                curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
                curl_easy_setopt(curl, CURLOPT_PROXY, "");
                curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardBody);
                curl_easy_perform(curl);
                curl_easy_cleanup(curl);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
}
}

static void BM_HundredLoopbackGets(benchmark::State& state)
{
    WebRequestEnvironment& environment = GetEnvironment();
    const std::string url = environment.server.URL("/small");
    for (auto _ : state)
        RunWebRequests(url);
    ReportSpeedup(state, [&]() { RunWebRequests(url); }, [&]() { RunBareCurl(url); }, 3);
}
BENCHMARK(BM_HundredLoopbackGets)->UseRealTime()->Unit(benchmark::kMillisecond);

// Begin on the main thread: creating, configuring and scheduling a request, against making a
// plain request record with its URL and handing it through a mutex-guarded queue to sixteen
// worker threads that each perform it as a bare libcurl transfer (it once handed over an empty
// task, so the measured begins alone competed with transfers running beside them). Each side's
// fifty sends are timed, then its transfers finish before the other side's start. The loop's
// count is fixed: only the begins are timed, so a fast begin would otherwise buy a hundred
// thousand iterations, each paying a whole transfer in its untimed drain.
static void BM_BeginOnTheMainThread(benchmark::State& state)
{
    WebRequestEnvironment& environment = GetEnvironment();
    const std::string url = environment.server.URL("/small");
    std::vector<VornaWebRequest*> begun;
    auto begin = [&]() {
        VornaWebRequest* request = CreateWebRequest();
        request->GetURL() = url;
        request->Begin();
        begun.push_back(request);
    };
    auto drain = [&]() {
        for (VornaWebRequest* request : begun)
        {
            while (request->GetState() < VornaWebRequest::kStateDone)
                std::this_thread::yield();
            request->Release();
        }
        begun.clear();
    };
    for (auto _ : state)
    {
        begin();
        state.PauseTiming();
        drain();
        state.ResumeTiming();
    }
    struct PlainRequest
    {
        std::string url;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::unique_ptr<PlainRequest>> queued;
    bool quit = false;
    std::atomic<int> done {0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&]() {
            std::unique_lock<std::mutex> lock(mutex);
            while (true)
            {
                wake.wait(lock, [&]() { return quit || !queued.empty(); });
                if (queued.empty())
                    return;
                std::unique_ptr<PlainRequest> request = std::move(queued.front());
                queued.pop_front();
                lock.unlock();
                CURL* curl = curl_easy_init();
                curl_easy_setopt(curl, CURLOPT_URL, request->url.c_str());
                curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
                curl_easy_setopt(curl, CURLOPT_PROXY, "");
                curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardBody);
                curl_easy_perform(curl);
                curl_easy_cleanup(curl);
                done.fetch_add(1);
                lock.lock();
            }
        });
    int handedOff = 0;
    auto handOff = [&]() {
        auto request = std::make_unique<PlainRequest>();
        request->url = url;
        {
            std::lock_guard<std::mutex> lock(mutex);
            queued.push_back(std::move(request));
        }
        wake.notify_one();
        ++handedOff;
    };
    auto finish = [&]() {
        while (done.load() < handedOff)
            std::this_thread::yield();
    };
    constexpr int kSends = 50;
    begin();
    drain();
    handOff();
    finish();
    const double measuredSeconds = SecondsFor(begin, kSends);
    drain();
    const double baselineSeconds = SecondsFor(handOff, kSends);
    finish();
    state.counters["speedup"] = baselineSeconds / measuredSeconds;
    {
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
    }
    wake.notify_all();
    for (std::thread& worker : workers)
        worker.join();
}
BENCHMARK(BM_BeginOnTheMainThread)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(500);
