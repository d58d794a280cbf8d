// The cloud web-services manager and its service handlers: handlers by type (none for 0 and 3),
// the frame update list (the editor type leaves it at once), release and the manager's end, the
// service folders and the project keys that cannot name one, the file operations (synchronous and
// on the worker), and the strictly serial download queue with its ETag answers from 127.0.0.1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/CloudServices/CloudServiceHandler.h"
#include "Runtime/CloudServices/CloudWebServicesManager.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Core/ManagerContext.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/LoopbackHttpServerForTests.h"
#include "Tests/Runtime/CloudServices/CloudServicesTestSupport.h"

using namespace VornaEngine::CloudWebService;

namespace
{
class RecordingClient : public ICloudServiceHandlerListener
{
public:
    struct Download
    {
        std::string name;
        std::string etag;
        bool changed;
        int32_t code;
    };
    struct Read
    {
        std::string name;
        std::string content;
        bool ok;
    };
    void OnDownloadComplete(const core::string& name, const core::string& etag, bool changed, int32_t code) override
    {
        downloads.push_back({name.c_str(), etag.c_str(), changed, code});
    }
    void OnFileRead(CloudFileReadRequest& request, const core::string& content, bool ok) override
    {
        reads.push_back({request.GetName().c_str(), content.c_str(), ok});
    }
    std::vector<Download> downloads;
    std::vector<Read> reads;
};

using CloudServiceHandlerTest = CloudHandlerTest;
}

TEST_F(CloudServiceHandlerTest, HandlersAreMadeOncePerNamedTypeAndTheFrameHookUpdatesThemUntilTheyLeave)
{
    EXPECT_EQ(GetPlayerLoopHooks().CloudServicesFrameStart, &CloudServicesFrameUpdate);
    for (int32_t type : {0, 3, -1, 7})
        EXPECT_EQ(m_Manager->GetOrCreateHandler(type), nullptr) << type;
    EXPECT_EQ(m_Manager->GetHandlerCount(), 0u);

    CloudServiceHandler& analytics = MakeHandler(1);
    EXPECT_EQ(m_Manager->GetOrCreateHandler(1), &analytics);
    EXPECT_EQ(analytics.GetServiceName(), "Analytics");
    EXPECT_FALSE(analytics.Initialize("ride-project")) << "a second initialisation";
    CloudServiceHandler& editor = MakeHandler(2);
    EXPECT_EQ(editor.GetServiceName(), "EditorAnalytics");
    EXPECT_EQ(m_Manager->GetHandlerCount(), 2u);
    EXPECT_EQ(m_Manager->GetUpdateListSize(), 2u);

    // The editor's service leaves the list on its first frame and never polls its downloads.
    LoopbackHttpServer server;
    RecordingClient client;
    editor.SetListener(&client);
    server.Answer("/config", {200, {}, "{}"});
    ASSERT_TRUE(editor.DownloadFile("config.json", server.URL("/config").c_str(), {}));
    PumpFrame();
    EXPECT_EQ(m_Manager->GetUpdateListSize(), 1u);
    for (int frame = 0; frame < 30; ++frame)
        PumpFrame();
    EXPECT_TRUE(client.downloads.empty());
    EXPECT_EQ(editor.GetQueuedDownloadCount(), 1u);

    // Released at its last reference: shut down, out of the map and the list.
    analytics.Release();
    EXPECT_EQ(m_Manager->GetHandlerCount(), 1u);
    EXPECT_EQ(m_Manager->GetUpdateListSize(), 0u);
    EXPECT_NE(m_Manager->GetOrCreateHandler(1), nullptr) << "a new one on demand";
}

TEST_F(CloudServiceHandlerTest, AHandlerAClientStillHoldsOutlivesTheManagerWithoutReachingIt)
{
    CloudServiceHandler& handler = MakeHandler(1);
    handler.Retain();
    m_Manager->CleanupBeforeDestroy();
    Object::DeleteLocked(m_Manager);
    EXPECT_FALSE(handler.IsInitialized());
    handler.Release();
    // The fixture's own manager for its tear-down.
    m_Manager = static_cast<CloudWebServicesManager*>(
        Object::Produce(CloudWebServicesManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(kCloudWebServicesManagerSlot, m_Manager);
}

TEST_F(CloudServiceHandlerTest, TheServiceFolderLiesUnderThePersistentFolderAndAKeyThatIsNoFolderNameIsRefused)
{
    const std::vector<std::string> refused = {"", "/", "a/b", "a\\b", "..", "up..", std::string("a\0b", 3)};
    for (const std::string& key : refused)
    {
        CloudServiceHandler* handler = m_Manager->GetOrCreateHandler(1);
        handler->UseScheduler(m_Scheduler);
        LogRecorderForTests log;
        EXPECT_FALSE(handler->Initialize(core::string(key.data(), key.size()))) << key;
        EXPECT_FALSE(handler->IsInitialized());
        EXPECT_FALSE(log.entries.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(Home() + "/.config/vorna3d/Vorna"));
    EXPECT_EQ(m_Manager->GetUpdateListSize(), 0u);

    CloudServiceHandler& handler = MakeHandler(1, "ride-project");
    const std::string folder = Home() + "/.config/vorna3d/Vorna/ride-project/Analytics";
    EXPECT_EQ(handler.GetServiceFolder(), folder);
    EXPECT_EQ(handler.GetArchiveFolder(), folder + "/ArchivedEvents");
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/ArchivedEvents"));
}

TEST_F(CloudServiceHandlerTest, FilesAreWrittenAndReadInsideTheServiceFolderAndOnTheWorkerForTheListener)
{
    CloudServiceHandler* idle = m_Manager->GetOrCreateHandler(2);
    core::string content;
    EXPECT_FALSE(idle->WriteFile("a", "x", 1)) << "not initialised";
    EXPECT_FALSE(idle->ReadFile("a", content));
    EXPECT_FALSE(idle->ReadFileAsync("a"));
    EXPECT_FALSE(idle->DownloadFile("a", "http://127.0.0.1:1/", {}));

    CloudServiceHandler& handler = MakeHandler(1);
    RecordingClient client;
    handler.SetListener(&client);
    ASSERT_TRUE(handler.WriteFile("config/values.json", "{\"v\":1}", 7));
    EXPECT_EQ(ReadFile(handler.GetServiceFolder().c_str() + std::string("/config/values.json")), "{\"v\":1}");
    ASSERT_TRUE(handler.ReadFile("config/values.json", content));
    EXPECT_EQ(content, "{\"v\":1}");
    ASSERT_TRUE(handler.WriteFile("empty", "", 0));
    EXPECT_FALSE(handler.ReadFile("empty", content)) << "an empty file reads as nothing";
    EXPECT_FALSE(handler.ReadFile("missing", content));
    EXPECT_FALSE(handler.WriteFile("../outside", "x", 1));
    EXPECT_FALSE(std::filesystem::exists(handler.GetServiceFolder().c_str() + std::string("/../outside")));

    ASSERT_TRUE(handler.ReadFileAsync("config/values.json"));
    ASSERT_TRUE(handler.ReadFileAsync("missing"));
    EXPECT_TRUE(client.reads.empty()) << "read on the worker";
    m_Scheduler.RunAll();
    ASSERT_EQ(client.reads.size(), 2u);
    EXPECT_EQ(client.reads[0].name, "config/values.json");
    EXPECT_EQ(client.reads[0].content, "{\"v\":1}");
    EXPECT_TRUE(client.reads[0].ok);
    EXPECT_EQ(client.reads[1].content, "");
    EXPECT_FALSE(client.reads[1].ok);

    // A read queued before the shut-down finds the handler off.
    ASSERT_TRUE(handler.ReadFileAsync("config/values.json"));
    handler.Shutdown();
    m_Scheduler.RunAll();
    EXPECT_EQ(client.reads.size(), 2u);
}

TEST_F(CloudServiceHandlerTest, DownloadsGoOneAtATimeAndTheETagSaysWhetherTheFileChanged)
{
    LoopbackHttpServer server;
    server.SetHandler([](const LoopbackHttpRequest& request) {
        if (request.Header("If-None-Match") == "\"v2\"")
            return LoopbackHttpAnswer {304, {{"ETag", "\"v2\""}}, ""};
        return LoopbackHttpAnswer {200, {{"ETag", "\"v2\""}}, "{\"speed\":3}"};
    });
    CloudServiceHandler& handler = MakeHandler(1);
    RecordingClient client;
    handler.SetListener(&client);
    ASSERT_TRUE(handler.DownloadFile("remote.json", server.URL("/config").c_str(), {}));
    ASSERT_TRUE(handler.DownloadFile("remote.json", server.URL("/config").c_str(), {{"If-None-Match", "\"v2\""}}));
    EXPECT_FALSE(handler.DownloadFile("../remote.json", server.URL("/config").c_str(), {}));
    EXPECT_EQ(handler.GetQueuedDownloadCount(), 2u);

    // The second request goes out only in the frame the first one completes.
    ASSERT_TRUE(PumpUntil([&] {
        EXPECT_LE(server.GetRequests().size(), client.downloads.empty() ? 1u : 2u);
        return client.downloads.size() == 2;
    }));
    EXPECT_EQ(client.downloads[0].name, "remote.json");
    EXPECT_EQ(client.downloads[0].etag, "\"v2\"");
    EXPECT_TRUE(client.downloads[0].changed);
    EXPECT_EQ(client.downloads[0].code, 200);
    EXPECT_EQ(client.downloads[1].etag, "\"v2\"");
    EXPECT_FALSE(client.downloads[1].changed);
    EXPECT_EQ(client.downloads[1].code, 304);
    EXPECT_EQ(handler.GetQueuedDownloadCount(), 0u);
    core::string content;
    ASSERT_TRUE(handler.ReadFile("remote.json", content));
    EXPECT_EQ(content, "{\"speed\":3}") << "the not-modified answer leaves the file";
}

TEST_F(CloudServiceHandlerTest, ADownloadOrFileLargerThanTheCapIsRefusedAndLeavesTheFileAsItWas)
{
    const std::string huge(size_t(CloudServiceHandler::kMaxFileBytes) + 1, ' ');
    LoopbackHttpServer server;
    server.Answer("/config", LoopbackHttpAnswer {200, {}, huge});
    CloudServiceHandler& handler = MakeHandler(1);
    RecordingClient client;
    handler.SetListener(&client);
    ASSERT_TRUE(handler.WriteFile("remote.json", "{}", 2));
    LogRecorderForTests log;
    const auto errors = [&] {
        std::vector<std::string> texts;
        for (const LoggedMessageForTests& entry : log.entries)
            if (entry.type == kLogTypeError)
                texts.push_back(entry.message);
        return texts;
    };
    ASSERT_TRUE(handler.DownloadFile("remote.json", server.URL("/config").c_str(), {}));
    ASSERT_TRUE(PumpUntil([&] { return client.downloads.size() == 1; }));
    core::string content;
    ASSERT_TRUE(handler.ReadFile("remote.json", content));
    EXPECT_EQ(content, "{}");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("larger than 1048576 bytes"), std::string::npos) << errors()[0];

    // A file put there by other means is not read whole into memory either.
    ASSERT_TRUE(handler.WriteFile("remote.json", huge.data(), huge.size()));
    EXPECT_FALSE(handler.ReadFile("remote.json", content));
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[1].find("remote.json is larger than 1048576 bytes"), std::string::npos) << errors()[1];
}
