#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Platform/Shell/WebOperationQueue.h"
#include "Platform/Shell/WebTransfer.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/LoopbackHttpServerForTests.h"

namespace
{
// Every callback a transfer makes, as one line each, in order.
struct TransferEvents
{
    std::mutex mutex;
    std::vector<std::string> events;
    std::string headerText;
    bool headerTextNull = false;
    std::string body;

    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
    }
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
};

int32_t OnStatus(void* userData, int64_t code, const char* text)
{
    static_cast<TransferEvents*>(userData)->Add("status " + std::to_string(code) + " " + (text ? text : "(null)"));
    return 0;
}

void OnResponseHeaders(void* userData, int32_t status, int32_t expectedLength, const char* headerText)
{
    TransferEvents& events = *static_cast<TransferEvents*>(userData);
    {
        std::lock_guard<std::mutex> lock(events.mutex);
        events.headerText = headerText != nullptr ? headerText : "";
        events.headerTextNull = headerText == nullptr;
    }
    events.Add("headers " + std::to_string(status) + " " + std::to_string(expectedLength));
}

void OnData(void* userData, const uint8_t* bytes, int32_t length, int32_t)
{
    TransferEvents& events = *static_cast<TransferEvents*>(userData);
    std::lock_guard<std::mutex> lock(events.mutex);
    if (events.events.empty() || events.events.back() != "data")
        events.events.push_back("data");
    events.body.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
}

void OnComplete(void* userData)
{
    static_cast<TransferEvents*>(userData)->Add("complete");
}

void OnUploadProgress(void* userData, uint64_t, uint64_t)
{
    TransferEvents& events = *static_cast<TransferEvents*>(userData);
    std::lock_guard<std::mutex> lock(events.mutex);
    if (events.events.empty() || events.events.back() != "upload")
        events.events.push_back("upload");
}

class WebTransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetWebTransferCallbacks({&OnStatus, &OnResponseHeaders, &OnData, &OnComplete, &OnUploadProgress});
        SetWebTransferCAFile("");
    }
    // Every transfer's thread has let go of what it held, as the engine's shutdown waits for too.
    void TearDown() override { EXPECT_TRUE(WaitForWebOperationQueuesIdle(5.0)); }

    // A synchronous transfer run to its end; the handle is destroyed.
    void Run(const std::string& url, const char* method = "GET", const std::string& body = "", bool synchronous = true,
             uint64_t timeoutSeconds = 0, const WebHeaderDictionary* headers = nullptr)
    {
        WebTransfer* transfer = CreateWebTransfer(&events, method, headers, url.c_str());
        ASSERT_NE(transfer, nullptr);
        StartWebTransfer(transfer, body.empty() ? nullptr : body.data(), static_cast<uint32_t>(body.size()), synchronous,
                         timeoutSeconds);
        WaitForWebTransfer(transfer);
        EXPECT_TRUE(IsWebTransferDone(transfer));
        DestroyWebTransfer(transfer);
    }

    TransferEvents events;
    LoopbackHttpServer server;
};

TEST_F(WebTransferTest, ResponsesReachTheEngineInTheShellsOrder)
{
    server.Answer("/ok", {200, {{"X-First", "1"}, {"X-Second", "2"}}, "hello"});
    server.Answer("/missing", {404, {}, "gone!"});
    Run(server.URL("/ok"));
    EXPECT_EQ(events.Events(), (std::vector<std::string> {"headers 200 5", "data", "complete"}));
    EXPECT_EQ(events.body, "hello");
    EXPECT_EQ(events.headerText.rfind("Status: HTTP/1.1 200 OK\n", 0), 0u) << events.headerText;
    EXPECT_LT(events.headerText.find("X-First: 1\n"), events.headerText.find("X-Second: 2\n"));

    events.events.clear();
    events.body.clear();
    Run(server.URL("/missing"));
    EXPECT_EQ(events.Events(), (std::vector<std::string> {"status 404 Not Found", "headers 404 5", "data", "complete"}));
    EXPECT_EQ(events.body, "gone!");
}

TEST_F(WebTransferTest, SynchronousStartStopsAtARedirectAndReportsItsAbsoluteTarget)
{
    server.Answer("/from", {302, {{"Location", "/to?x=1"}}, "redirect body"});
    server.Answer("/to", {200, {}, "final"});
    Run(server.URL("/from"));
    EXPECT_EQ(events.Events(), (std::vector<std::string> {"headers 302 0"}));
    EXPECT_NE(events.headerText.find("Location: " + server.URL("/to?x=1") + "\n"), std::string::npos) << events.headerText;
    EXPECT_EQ(events.body, "");
    EXPECT_EQ(server.GetRequests().size(), 1u);

    events.events.clear();
    Run(server.URL("/from"), "GET", "", false);
    EXPECT_EQ(events.Events(), (std::vector<std::string> {"headers 200 5", "data", "complete"}));
    EXPECT_EQ(events.body, "final");
}

TEST_F(WebTransferTest, BodiesCarryTheirLengthAndNothingIsAddedWithoutOne)
{
    server.Answer("/echo", {200, {}, ""});
    WebHeaderDictionary* headers = NewMutableDictionary(2);
    DictionarySetStringPair(headers, "Content-Type", "text/plain");
    DictionarySetStringPair(headers, "X-Order", "first");
    DictionarySetStringPair(headers, "Content-Type", "application/json");
    ASSERT_EQ(headers->pairs.size(), 2u);
    EXPECT_EQ(headers->pairs[0], (std::pair<std::string, std::string> {"Content-Type", "application/json"}));
    Run(server.URL("/echo"), "POST", "12345", true, 0, headers);
    DestroyMutableDictionary(headers);
    Run(server.URL("/echo"), "POST");
    Run(server.URL("/echo"), "PATCH", "ab");

    const std::vector<LoopbackHttpRequest> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].Header("Content-Length"), "5");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].body, "12345");
    EXPECT_FALSE(requests[0].HasHeader("Expect"));
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_FALSE(requests[1].HasHeader("Content-Length"));
    EXPECT_FALSE(requests[1].HasHeader("Content-Type"));
    EXPECT_EQ(requests[2].method, "PATCH");
    EXPECT_EQ(requests[2].body, "ab");
}

TEST_F(WebTransferTest, UserInformationLeavesTheURLAndIsOfferedOnce)
{
    server.Answer("/private", {401, {{"WWW-Authenticate", "Basic realm=\"x\""}}, "no"});
    const std::string url = "http://name:secret@127.0.0.1:" + std::to_string(server.GetPort()) + "/private?page=2#top";
    Run(url);
    const std::vector<LoopbackHttpRequest> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/private?page=2");
    EXPECT_EQ(requests[0].Header("Authorization"), "Basic bmFtZTpzZWNyZXQ=");
    EXPECT_EQ(events.Events().front(), "status 401 Unauthorized");

    struct Case
    {
        const char* url;
        const char* withoutUser;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {"https://a:b@host:8080/p/q?x=1&y=2#f", "https://host:8080/p/q?x=1&y=2#f", "a", "b"},
        {"http://only@host/", "http://host/", "only", ""},
        {"http://host/path?q", "http://host/path?q", "", ""},
    };
    for (const Case& c : cases)
    {
        std::string user, password;
        EXPECT_EQ(WebURLWithoutUserInfo(c.url, &user, &password), c.withoutUser) << c.url;
        EXPECT_EQ(user, c.user) << c.url;
        EXPECT_EQ(password, c.password) << c.url;
    }
}

TEST_F(WebTransferTest, FileURLsAreNotHTTPResponses)
{
    char path[] = "/tmp/vorna-webtransfer-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    ASSERT_EQ(write(file, "file!", 5), 5);
    close(file);
    Run(std::string("file://") + path);
    EXPECT_EQ(events.Events(), (std::vector<std::string> {"headers 200 0", "data", "complete"}));
    EXPECT_TRUE(events.headerTextNull);
    EXPECT_EQ(events.body, "file!");
    unlink(path);

    events.events.clear();
    Run(std::string("file://") + path);
    ASSERT_EQ(events.Events().size(), 2u);
    EXPECT_EQ(events.Events()[0].rfind("status -1102 ", 0), 0u) << events.Events()[0];
    EXPECT_EQ(events.Events()[1], "complete");
}

TEST_F(WebTransferTest, FailuresCarryThePlatformNumbers)
{
    server.Answer("/silent", {200, {}, "", true});
    const auto startedAt = std::chrono::steady_clock::now();
    Run(server.URL("/silent"), "GET", "", true, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - startedAt, std::chrono::seconds(10));
    ASSERT_EQ(events.Events().size(), 2u);
    EXPECT_EQ(events.Events()[0].rfind("status -1001 ", 0), 0u) << events.Events()[0];

    // A port nobody listens on: a listener closed at once.
    uint16_t closedPort = 0;
    {
        LoopbackHttpServer closed;
        closedPort = closed.GetPort();
    }
    events.events.clear();
    Run("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    ASSERT_FALSE(events.Events().empty());
    EXPECT_EQ(events.Events()[0].rfind("status -1004 ", 0), 0u) << events.Events()[0];

    events.events.clear();
    Run("http://exa mple.com/");
    EXPECT_EQ(events.Events(), (std::vector<std::string> {"status -1000 unsupported URL", "complete"}));

    // A redirect to a file URL is not followed by libcurl either.
    server.Answer("/tofile", {302, {{"Location", "file:///etc/hostname"}}, ""});
    events.events.clear();
    Run(server.URL("/tofile"), "GET", "", false);
    ASSERT_FALSE(events.Events().empty());
    EXPECT_EQ(events.Events()[0].rfind("status -1 ", 0), 0u) << events.Events()[0];
}

TEST_F(WebTransferTest, AbortWakesTheStarterAndSilencesTheTransfer)
{
    server.Answer("/silent", {200, {}, "", true});
    WebTransfer* transfer = CreateWebTransfer(&events, "GET", nullptr, server.URL("/silent").c_str());
    std::thread aborter([&]() {
        while (server.GetRequests().empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        AbortWebTransfer(transfer);
    });
    StartWebTransfer(transfer, nullptr, 0, true, 0);
    aborter.join();
    EXPECT_TRUE(IsWebTransferDone(transfer));
    WaitForWebTransfer(transfer);
    DestroyWebTransfer(transfer);
    // libcurl is woken by the abort: its thread is free long before the silent server lets go.
    EXPECT_TRUE(WaitForWebOperationQueuesIdle(0.5));
    server.Stop();
    EXPECT_TRUE(events.Events().empty());
}

TEST_F(WebTransferTest, ClassNameSettingsChooseTheClassesOrAssert)
{
    LogRecorderForTests log;
    RegisterWWWDelegateClass("NotADelegate", nullptr, false);
    SetWWWDelegateClassName("NotADelegate");
    EXPECT_EQ(CreateWebTransfer(&events, "GET", nullptr, server.URL("/").c_str()), nullptr);
    SetWWWDelegateClassName("VornaWWWConnectionDelegate");
    SetWWWRequestProviderClassName("Missing");
    EXPECT_EQ(CreateWebTransfer(&events, "GET", nullptr, server.URL("/").c_str()), nullptr);
    SetWWWRequestProviderClassName("VornaWWWRequestDefaultProvider");
    EXPECT_EQ(log.Messages(), (std::vector<std::string> {"You MUST subclass VornaWWWConnectionDelegate",
                                                          "You are using download over http. Currently vorna adds "
                                                          "NSAllowsArbitraryLoads to Info.plist to simplify transition, but "
                                                          "it will be removed soon. Please consider updating to https.",
                                                          "You MUST implement VornaWWWRequestProvider protocol"}));

    // A provider of the project's own adds its header to every request.
    RegisterWWWRequestProviderClass(
        "TaggingProvider",
        [](const char* method, const std::string& url, const WebHeaderDictionary*) {
            WebTransferRequest* request = new WebTransferRequest();
            request->method = method;
            request->url = url;
            request->headers.emplace_back("X-Tag", "tagged");
            return request;
        },
        true);
    SetWWWRequestProviderClassName("TaggingProvider");
    Run(server.URL("/"));
    SetWWWRequestProviderClassName("VornaWWWRequestDefaultProvider");
    ASSERT_EQ(server.GetRequests().size(), 1u);
    EXPECT_EQ(server.GetRequests()[0].Header("X-Tag"), "tagged");
}

TEST_F(WebTransferTest, PlainHTTPWarnsWhateverTheCaseOfItsScheme)
{
    struct Case
    {
        const char* url;
        bool warns;
    };
    const Case cases[] = {{"HTTP://127.0.0.1/", true}, {"http://127.0.0.1/", true}, {"https://127.0.0.1/", false},
                          {"file:///tmp/x", false}};
    for (const Case& c : cases)
    {
        LogRecorderForTests log;
        DestroyWebTransfer(CreateWebTransfer(&events, "GET", nullptr, c.url));
        EXPECT_EQ(log.entries.size(), c.warns ? 1u : 0u) << c.url;
    }
}

TEST_F(WebTransferTest, TLSPeersAreVerifiedAgainstTheTrustSetting)
{
    LoopbackTlsIdentity identity("127.0.0.1");
    LoopbackHttpServer secure(&identity);
    secure.Answer("/", {200, {}, "secret"});
    SetWebTransferCAFile(identity.GetCAFile().c_str());
    Run(secure.URL("/"));
    EXPECT_EQ(events.body, "secret");
    EXPECT_EQ(events.Events().back(), "complete");

    SetWebTransferCAFile("");
    events.events.clear();
    Run(secure.URL("/"));
    ASSERT_FALSE(events.Events().empty());
    EXPECT_EQ(events.Events()[0].rfind("status -1202 ", 0), 0u) << events.Events()[0];

    LoopbackTlsIdentity otherHost("elsewhere.invalid");
    LoopbackHttpServer misnamed(&otherHost);
    SetWebTransferCAFile(otherHost.GetCAFile().c_str());
    events.events.clear();
    Run(misnamed.URL("/"));
    ASSERT_FALSE(events.Events().empty());
    EXPECT_EQ(events.Events()[0].rfind("status -1202 ", 0), 0u) << events.Events()[0];
    SetWebTransferCAFile("");
}
}
