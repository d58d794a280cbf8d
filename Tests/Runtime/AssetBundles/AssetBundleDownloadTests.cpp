// Bundles downloaded from a server on 127.0.0.1: through a web request's asset-bundle download
// handler (into memory, or into the download cache, which answers the next request without a
// transfer and loses an entry that no longer opens) and through the legacy WWW, whose first bytes
// make it stream a bundle; a download without bytes ends with its error.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Runtime/Archive/CacheFileName.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleLoads.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/AssetBundles/WebAssetBundleStream.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Player/WWW.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/WebRequest/DownloadHandlerAssetBundle.h"
#include "Runtime/WebRequest/VornaWebRequest.h"
#include "Runtime/WebRequest/WebRequestModule.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/LoopbackHttpServerForTests.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/AssetBundles/AssetBundleTestSupport.h"

namespace
{
using Assets = std::vector<std::pair<std::string, int32_t>>;
// Kept as a list, since the tests compare a bundle's contents with it in this order.
const Assets kParkAssets = {{"Bench", 4}, {"Lamp", 5}, {"Fence", 6}};

// Runs the real download path against a local server. Each test gets a fresh fixture and with it a
// server whose request list starts empty, which the request counts in the cache test rely on.
class AssetBundleDownloadTest : public AssetBundleTest
{
protected:
    void SetUp() override
    {
        AssetBundleTest::SetUp();
        UseTestCache();
        // The job system is up before the web request module starts, and TearDown releases it only
        // after that module and the streams are gone.
        m_Jobs.Acquire();
        InitializeWebRequestModule();
        // Invoked by hand, so whatever has registered for this callback runs before the first
        // download.
        GetEngineCallbackRegistry().didInitializeEngineGraphics.Invoke();
        const std::vector<uint8_t> bytes = BundleArchiveBytes("park", kParkAssets);
        // Built from iterators because the archive contains zero bytes, at which a C string would
        // end.
        m_Server.Answer("/park.bundle", {200, {{"Content-Type", "application/octet-stream"}}, std::string(bytes.begin(), bytes.end())});
        // A successful status with no body, so a failure can only come from the missing bytes.
        m_Server.Answer("/empty", {200, {}, ""});
    }
    void TearDown() override
    {
        ShutdownWebRequestModule();
        ReleaseAllWebAssetBundleStreams();
        m_Jobs.Release();
        RestoreCache();
        AssetBundleTest::TearDown();
    }

    // Plays the part of the main loop: each round runs a main-thread job and completes bundle
    // streams, without which a download waiting for the main thread would not finish. The
    // condition is tested before the first round, so one that already holds runs no completion at
    // all.
    template<class Done>
    static void RunUntil(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            RunMainThreadJob();
            CompleteAllWebAssetBundleStreams();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Tested once more, so a condition met in the last round before the 20-second limit still
        // counts. A failure here ends only this function, and the caller continues.
        ASSERT_TRUE(done());
    }

    // The request's end (its error code) with the handler attached.
    uint32_t Fetch(const std::string& path, DownloadHandlerAssetBundle& handler)
    {
        VornaWebRequest* request = CreateWebRequest();
        request->GetURL() = m_Server.URL(path);
        // The caller keeps its own reference to the handler and releases it after using the load.
        request->SetDownloadHandler(&handler);
        EXPECT_EQ(request->Begin(), 0u);
        // The comparison also ends the wait for states that come after kStateDone.
        RunUntil([&] { return request->GetState() >= VornaWebRequest::kStateDone; });
        // Read before the release, after which the request must not be touched.
        const uint32_t error = request->GetError();
        request->Release();
        return error;
    }

    // Picks out the errors in the order they were logged, so warnings and plain messages don't
    // disturb the counts.
    static std::vector<std::string> Errors(const LogRecorderForTests& log)
    {
        std::vector<std::string> errors;
        for (const LoggedMessageForTests& entry : log.entries)
            if (entry.type == kLogTypeError)
                errors.push_back(entry.message);
        return errors;
    }

    // Expects the bundle to be the only one registered, as the manager's count must be zero
    // afterwards.
    static void UnloadCompletely(AssetBundle& bundle)
    {
        ExpectUnloadedWithItsObjects(bundle);
        EXPECT_FALSE(GetPersistentManager().IsStreamLoaded("archive:/CAB-park/CAB-park"));
        EXPECT_EQ(GetAssetBundleManager().GetBundleCount(), 0u);
    }

    MainJobSystemForTests m_Jobs;
    LoopbackHttpServer m_Server;
};
}

TEST_F(AssetBundleDownloadTest, AWebRequestStreamsTheServedBundleIntoMemoryAndItLoadsWithItsObjectsInOrder)
{
    // No version is given, so the bundle stays out of the cache; the "mem:/" data folder below
    // shows that.
    auto* handler = VORNA_NEW(DownloadHandlerAssetBundle, kMemWebRequest)(m_Server.URL("/park.bundle").c_str(), 0);
    EXPECT_EQ(Fetch("/park.bundle", *handler), 0u);
    EXPECT_TRUE(handler->IsDone());
    EXPECT_EQ(handler->GetLoadState(), DownloadHandlerAssetBundle::kLoadStateLoaded);
    EXPECT_GT(handler->GetReceivedLength(), 0u);
    AssetBundle* bundle = WaitForAssetBundleLoad(*handler->GetLoad());
    ASSERT_NE(bundle, nullptr);
    // rfind from position 0 matches only at the start, so this tests the prefix and leaves the
    // rest of the folder name open.
    EXPECT_EQ(bundle->GetDataFolder().rfind("mem:/CAB-park", 0), 0u) << bundle->GetDataFolder();
    EXPECT_EQ(Contents(*bundle), kParkAssets);
    UnloadCompletely(*bundle);
    handler->Release();
}

TEST_F(AssetBundleDownloadTest, AVersionedBundleIsCachedAnsweredWithoutATransferAndADamagedEntryIsDownloadedAgain)
{
    const std::string url = m_Server.URL("/park.bundle");
    // The entry's folder is worked out here independently of the handler. Its version must match
    // the one passed in the lambda below, or the data folder comparison fails.
    const std::string entry = GetCachingManager().GetCurrentCache().GetEntryPath(CacheFileNameForURL(false, "", url, Hash128(0, 3)), false);
    // The argument is the total number of requests the server has seen by then, not the number
    // this load makes: the calls below expect 1, 1 and 2.
    auto load = [&](size_t requestsAfter) {
        auto* handler = VORNA_NEW(DownloadHandlerAssetBundle, kMemWebRequest)(url.c_str(), 0, 3, 0);
        EXPECT_EQ(Fetch("/park.bundle", *handler), 0u);
        EXPECT_EQ(m_Server.GetRequests().size(), requestsAfter);
        AssetBundle* bundle = WaitForAssetBundleLoad(*handler->GetLoad());
        EXPECT_NE(bundle, nullptr);
        // A guard instead of a fatal assertion, so the handler is released even when the load
        // fails.
        if (bundle != nullptr)
        {
            EXPECT_EQ(bundle->GetDataFolder(), entry);
            EXPECT_EQ(Contents(*bundle), kParkAssets);
            // Unloading between the rounds makes the next one open the entry again instead of
            // meeting a live bundle.
            UnloadCompletely(*bundle);
        }
        handler->Release();
    };
    load(1);
    EXPECT_TRUE(IsExistingFile(JoinPath(entry, "__data").c_str()));
    // In the cache: done with 0, and the server sees no request.
    load(1);
    // An entry whose data no longer opens is deleted and the bundle downloaded again.
    FILE* damaged = std::fopen(JoinPath(entry, "__data").c_str(), "wb");
    // Opening with "wb" has already emptied the file, so the short text below replaces the whole
    // archive.
    ASSERT_NE(damaged, nullptr);
    std::fputs("damaged", damaged);
    std::fclose(damaged);
    {
        LogRecorderForTests quiet;
        load(2);
    }
}

TEST_F(AssetBundleDownloadTest, ADownloadWithoutBytesEndsWithNoDataAndABrokenOneWithAnError)
{
    LogRecorderForTests log;
    auto* empty = VORNA_NEW(DownloadHandlerAssetBundle, kMemWebRequest)(m_Server.URL("/empty").c_str(), 0);
    // The transfer itself succeeds; 19 is the code for a handler that received nothing.
    EXPECT_EQ(Fetch("/empty", *empty), 19u);
    EXPECT_EQ(empty->GetLoadState(), DownloadHandlerAssetBundle::kLoadStateFailed);
    EXPECT_EQ(Errors(log), std::vector<std::string> {"Asset Bundle download is complete, but no data have been received"});
    empty->Release();

    // Plenty of bytes, but not an archive, so the handler fails on the contents and not on their
    // absence.
    m_Server.Answer("/page", {200, {}, std::string(80000, 'x')});
    auto* page = VORNA_NEW(DownloadHandlerAssetBundle, kMemWebRequest)(m_Server.URL("/page").c_str(), 0);
    // Error 2 instead of 19 tells unusable data from missing data, although the server answered
    // 200 both times.
    EXPECT_EQ(Fetch("/page", *page), 2u);
    EXPECT_EQ(page->GetLoadState(), DownloadHandlerAssetBundle::kLoadStateFailed);
    const std::vector<std::string> messages = Errors(log);
    // Fatal because the second message is indexed next. Only its fixed beginning is compared.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].rfind("Error while downloading Asset Bundle: ", 0), 0u) << messages[1];
    page->Release();
}

TEST_F(AssetBundleDownloadTest, ALegacyDownloadOfABundleStreamsItAndOfAnythingElseDoesNot)
{
    // No handler is chosen here: the legacy download itself recognises a bundle by its first bytes
    // and then creates the loader.
    WWW* www = WWW::Create(m_Server.URL("/park.bundle").c_str(), nullptr, 0, {}, false, false, 0, 0, 0);
    RunUntil([&] { return www->IsDone(); });
    EXPECT_EQ(www->GetError(), nullptr);
    WWWAssetBundleLoader* loader = www->GetAssetBundleLoader();
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(www->WasLoadedIntoCache());
    // The end of the download is not yet the end of the load, so the bundle is waited for
    // separately.
    AssetBundle* bundle = WaitForAssetBundleLoad(*loader->GetLoad());
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(Contents(*bundle), kParkAssets);
    UnloadCompletely(*bundle);
    www->Release();

    // A bundle cut short: the loader's failure is the download's error, with its URL.
    const std::vector<uint8_t> bytes = BundleArchiveBytes("park", kParkAssets);
    // The start of the archive is intact, so the download is still taken for a bundle and fails
    // only when the data runs out.
    m_Server.Answer("/cut.bundle", {200, {}, std::string(bytes.begin(), bytes.begin() + bytes.size() / 2)});
    const std::string cutURL = m_Server.URL("/cut.bundle");
    WWW* cut = WWW::Create(cutURL.c_str(), nullptr, 0, {}, false, false, 0, 0, 0);
    RunUntil([&] { return cut->IsDone(); });
    ASSERT_NE(cut->GetError(), nullptr);
    // The URL appears twice: in the loader's own message, and in the suffix that the download
    // adds.
    EXPECT_EQ(std::string(cut->GetError()), "Failed to decompress data for the AssetBundle '" + cutURL + "'. URL: " + cutURL);
    cut->Release();

    m_Server.Answer("/page", {200, {}, "<html>not a bundle</html>"});
    WWW* page = WWW::Create(m_Server.URL("/page").c_str(), nullptr, 0, {}, false, false, 0, 0, 0);
    RunUntil([&] { return page->IsDone(); });
    // The first bytes don't match a bundle, so there is no loader and the 25 bytes of text count
    // as an ordinary download.
    EXPECT_EQ(page->GetAssetBundleLoader(), nullptr);
    EXPECT_EQ(page->GetSize(), 25u);
    page->Release();
    // The frames' completions take every ended stream off the list (the page's download may end
    // before the loop above runs a single completion).
    RunUntil([] { return GetWebAssetBundleStreamCount() == 0u; });
}
