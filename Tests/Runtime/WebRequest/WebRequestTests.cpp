#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Platform/Shell/WebTransfer.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/VersionString.h"
#include "Runtime/WebRequest/DownloadHandler.h"
#include "Runtime/WebRequest/StatusHelper.h"
#include "Runtime/WebRequest/TransportiPhone.h"
#include "Runtime/WebRequest/UploadHandler.h"
#include "Runtime/WebRequest/VornaWebRequest.h"
#include "Runtime/WebRequest/WebRequestModule.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/LoopbackHttpServerForTests.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/WebRequest/WebRequestModuleForTests.h"

namespace
{
class WebRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_WebRequests.Start();
    }

    void TearDown() override
    {
        for (DownloadHandlerBuffer* buffer : m_Buffers)
            buffer->Release();
        m_WebRequests.Stop();
        EXPECT_EQ(GetLiveWebRequestCount(), 0u);
    }

    // A request to the URL with a buffer to receive its body.
    VornaWebRequest* NewRequest(const std::string& url, int32_t method = VornaWebRequest::kMethodGet)
    {
        VornaWebRequest* request = CreateWebRequest();
        request->GetURL() = url;
        request->SetMethod(method);
        DownloadHandlerBuffer* buffer = VORNA_NEW(DownloadHandlerBuffer, kMemWebRequest)();
        request->SetDownloadHandler(buffer);
        m_Buffers.push_back(buffer);
        return request;
    }

    static void SetBody(VornaWebRequest& request, const std::string& body)
    {
        UploadHandlerRaw* upload = VORNA_NEW(UploadHandlerRaw, kMemWebRequest)(body.data(), body.size());
        request.SetUploadHandler(upload);
        upload->Release();
    }

    // Begins the request with its async operation and waits, running the main thread's jobs, until
    // the operation's completion has run.
    void RunToEnd(VornaWebRequest& request)
    {
        VornaWebRequestAsyncOperation* operation = CreateWebRequestAsyncOperation(request);
        m_CompletedOnMainThread = false;
        m_Completed = false;
        operation->SetCoroutineCallback(&OnCompleted, nullptr, this, nullptr);
        ASSERT_EQ(request.Begin(), 0u);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_Completed && std::chrono::steady_clock::now() < deadline)
        {
            RunMainThreadJob();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(m_Completed);
        EXPECT_TRUE(operation->IsDone());
        operation->Release();
    }

    static std::string BodyOf(VornaWebRequest& request)
    {
        const DownloadHandlerBuffer& buffer = *static_cast<DownloadHandlerBuffer*>(request.GetDownloadHandler());
        return std::string(reinterpret_cast<const char*>(buffer.GetBytes().data()), buffer.GetBytes().size());
    }

    static void OnCompleted(Object*, void* userData)
    {
        WebRequestTest& self = *static_cast<WebRequestTest*>(userData);
        self.m_CompletedOnMainThread = Thread::CurrentThreadIsMainThread();
        self.m_Completed = true;
    }

    WebRequestModuleForTests m_WebRequests;
    LoopbackHttpServer m_Server;
    std::vector<DownloadHandlerBuffer*> m_Buffers;
    bool m_CompletedOnMainThread = false;
    std::atomic<bool> m_Completed {false};
};

// An abort that reaches a transport before its send has made a transfer (a shutdown or an abort
// just as the request turns in flight) keeps the send from starting one: the send would otherwise
// clear the abort's error code and wait on a peer nobody stops any more.
TEST_F(WebRequestTest, ATransportAbortedBeforeItsSendStartsNoTransfer)
{
    m_Server.Answer("/never", {200, {}, "x"});
    TransportiPhone transport;
    StatusHelper response;
    transport.Abort();
    EXPECT_EQ(transport.SendRequest(m_Server.URL("/never").c_str(), TransportiPhone::kNoTimeout, VornaWebRequest::kMethodGet,
                                    nullptr, false, false, nullptr, nullptr, nullptr, &response),
              17u);
    EXPECT_EQ(transport.GetErrorCode(), 17u);
    EXPECT_TRUE(m_Server.GetRequests().empty());
}

TEST_F(WebRequestTest, AFreshRequestHasItsDefaultsAndBeginsOnce)
{
    VornaWebRequest* request = CreateWebRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetState(), VornaWebRequest::kStateCreated);
    EXPECT_EQ(request->GetError(), 0u);
    EXPECT_EQ(request->GetTimeout(), 0u);
    EXPECT_EQ(request->GetRedirects().GetRedirectLimit(), 32u);
    EXPECT_EQ(request->GetMethod(), VornaWebRequest::kMethodGet);
    EXPECT_TRUE(request->GetChunkedTransfer());
    EXPECT_TRUE(request->GetUseHttpContinue());
    EXPECT_EQ(request->GetUploadHandler(), nullptr);
    EXPECT_EQ(request->GetDownloadHandler(), nullptr);
    EXPECT_TRUE(request->GetResponses().IsEmpty());
    EXPECT_EQ(GetPlayerLoopHooks().WebRequestFrameStart, &WebRequestFrameUpdate);

    m_Server.Answer("/", {200, {}, "x"});
    request->GetURL() = m_Server.URL("/");
    VornaWebRequestAsyncOperation* operation = CreateWebRequestAsyncOperation(*request);
    EXPECT_FLOAT_EQ(operation->GetProgress(), 0.0f);
    EXPECT_EQ(request->Begin(), 0u);
    EXPECT_EQ(request->Begin(), 35u);
    while (!operation->IsDone())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_EQ(request->Begin(), 35u);
    EXPECT_EQ(request->SetDownloadHandler(nullptr), 31u);
    EXPECT_EQ(request->GetState(), VornaWebRequest::kStateDone);
    EXPECT_EQ(m_Server.GetRequests().size(), 1u);
    while (operation->GetRefCount() > 1)
        RunMainThreadJob();
    operation->Release();
    DestroyWebRequest(request);
}

TEST_F(WebRequestTest, RequestsNeedTheStartedSystemAndItsQueue)
{
    ShutdownWebRequestModule();
    {
        LogRecorderForTests log;
        EXPECT_EQ(CreateWebRequest(), nullptr);
        EXPECT_EQ(log.Messages(), (std::vector<std::string> {"Cannot create web request without initializing the system"}));
    }
    InitializeWebRequestSystem();
    VornaWebRequest* request = CreateWebRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Begin(), 3u);
    request->Release();
    CreateWebRequestJobQueue();
}

TEST_F(WebRequestTest, AGetCarriesTheEngineVersionAndCompletesOnTheMainThread)
{
    m_Server.Answer("/hello", {200, {{"X-Answer", "yes"}}, "hello"});
    VornaWebRequest* request = NewRequest(m_Server.URL("/hello"));
    request->GetRequestHeaders().SetHeader("x-vorna-version", "forged", true);
    RunToEnd(*request);
    EXPECT_EQ(request->GetState(), VornaWebRequest::kStateDone);
    EXPECT_EQ(request->GetError(), 0u);
    EXPECT_EQ(request->GetResponses().Last().GetStatus(), 200);
    EXPECT_EQ(*request->GetResponses().Last().GetHeaders().Get("x-answer"), "yes");
    EXPECT_EQ(BodyOf(*request), "hello");
    EXPECT_TRUE(request->GetDownloadHandler()->IsDone());
    EXPECT_TRUE(m_CompletedOnMainThread);
    const std::vector<LoopbackHttpRequest> seen = m_Server.GetRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Header("X-Vorna-Version"), GetEngineVersionText());
    EXPECT_FALSE(seen[0].HasHeader("Content-Length"));
    EXPECT_FALSE(seen[0].HasHeader("Content-Type"));
    DestroyWebRequest(request);
}

TEST_F(WebRequestTest, RedirectsAfterAPostKeepOrDropMethodAndBody)
{
    struct Case
    {
        int status;
        const char* method;
        const char* body;
    };
    const Case cases[] = {{301, "POST", ""}, {302, "GET", ""}, {303, "GET", ""}, {307, "POST", "payload"}};
    m_Server.Answer("/target", {200, {}, "landed"});
    for (const Case& c : cases)
    {
        const std::string from = "/from" + std::to_string(c.status);
        m_Server.Answer(from, {c.status, {{"Location", "target?via=" + std::to_string(c.status)}}, ""});
        VornaWebRequest* request = NewRequest(m_Server.URL(from), VornaWebRequest::kMethodPost);
        SetBody(*request, "payload");
        RunToEnd(*request);
        EXPECT_EQ(request->GetState(), VornaWebRequest::kStateDone) << c.status;
        EXPECT_EQ(BodyOf(*request), "landed") << c.status;
        EXPECT_EQ(request->GetURL(), m_Server.URL("/target?via=" + std::to_string(c.status)));
        EXPECT_EQ(request->GetResponses().GetCount(), 2u);
        const LoopbackHttpRequest second = m_Server.GetRequests().back();
        EXPECT_EQ(second.target, "/target?via=" + std::to_string(c.status));
        EXPECT_EQ(second.method, c.method) << c.status;
        EXPECT_EQ(second.body, c.body) << c.status;
        DestroyWebRequest(request);
    }
}

TEST_F(WebRequestTest, RedirectsThatCannotBeFollowedEndTheRequest)
{
    m_Server.Answer("/loop", {302, {{"Location", "/loop"}}, "redirect body"});
    m_Server.Answer("/nowhere", {302, {}, ""});
    m_Server.Answer("/local", {302, {{"Location", "file:///etc/passwd"}}, ""});
    struct Case
    {
        const char* path;
        int32_t limit;
        uint32_t error;
        size_t requests;
    };
    const Case cases[] = {{"/loop", 0, 18, 1}, {"/loop", 2, 18, 3}, {"/nowhere", 32, 30, 1}, {"/local", 32, 30, 1}};
    for (const Case& c : cases)
    {
        const size_t before = m_Server.GetRequests().size();
        VornaWebRequest* request = NewRequest(m_Server.URL(c.path));
        request->GetRedirects().SetRedirectLimit(c.limit);
        RunToEnd(*request);
        EXPECT_EQ(request->GetState(), VornaWebRequest::kStateError) << c.path;
        EXPECT_EQ(request->GetError(), c.error) << c.path;
        EXPECT_EQ(BodyOf(*request), "") << c.path;
        EXPECT_EQ(m_Server.GetRequests().size() - before, c.requests) << c.path;
        DestroyWebRequest(request);
    }
}

TEST_F(WebRequestTest, AnErrorStatusKeepsItsBody)
{
    m_Server.Answer("/missing", {404, {}, "not here"});
    VornaWebRequest* request = NewRequest(m_Server.URL("/missing"));
    RunToEnd(*request);
    EXPECT_EQ(request->GetState(), VornaWebRequest::kStateError);
    EXPECT_EQ(request->GetError(), 2u);
    EXPECT_EQ(request->GetResponses().Last().GetStatus(), 404);
    EXPECT_EQ(request->GetTransport().GetErrorText(), "Not Found");
    EXPECT_EQ(BodyOf(*request), "not here");
    DestroyWebRequest(request);
}

TEST_F(WebRequestTest, AbortDestroyAndShutdownEndRequestsInFlight)
{
    m_Server.Answer("/silent", {200, {}, "", true});
    for (int destroy = 0; destroy < 2; ++destroy)
    {
        VornaWebRequest* request = NewRequest(m_Server.URL("/silent"));
        VornaWebRequestAsyncOperation* operation = CreateWebRequestAsyncOperation(*request);
        ASSERT_EQ(request->Begin(), 0u);
        while (request->GetState() != VornaWebRequest::kStateInFlight)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto startedAt = std::chrono::steady_clock::now();
        if (destroy == 1)
            DestroyWebRequest(request);
        else
            request->Abort();
        while (!operation->IsDone())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_LT(std::chrono::steady_clock::now() - startedAt, std::chrono::seconds(2));
        EXPECT_EQ(operation->GetRequest().GetError(), 17u);
        EXPECT_EQ(operation->GetRequest().GetState(), VornaWebRequest::kStateError);
        if (destroy == 0)
            DestroyWebRequest(request);
        // The completion job gives up the request's reference on the operation.
        while (operation->GetRefCount() > 1)
            RunMainThreadJob();
        operation->Release();
    }

    VornaWebRequest* request = NewRequest(m_Server.URL("/silent"));
    VornaWebRequestAsyncOperation* operation = CreateWebRequestAsyncOperation(*request);
    ASSERT_EQ(request->Begin(), 0u);
    while (request->GetState() != VornaWebRequest::kStateInFlight)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ShutdownWebRequestModule();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(request->GetError(), 17u);
    while (operation->GetRefCount() > 1)
        RunMainThreadJob();
    operation->Release();
    DestroyWebRequest(request);
    InitializeWebRequestModule();
}

TEST_F(WebRequestTest, ASilentServerTimesOut)
{
    m_Server.Answer("/silent", {200, {}, "", true});
    VornaWebRequest* request = NewRequest(m_Server.URL("/silent"));
    request->SetTimeout(1000);
    const auto startedAt = std::chrono::steady_clock::now();
    RunToEnd(*request);
    EXPECT_LT(std::chrono::steady_clock::now() - startedAt, std::chrono::seconds(5));
    EXPECT_EQ(request->GetError(), 14u);
    EXPECT_EQ(request->GetResponses().Last().GetStatus(), -1001);
    DestroyWebRequest(request);
}

TEST_F(WebRequestTest, UploadsSendTheirBodyWithItsLengthAndType)
{
    m_Server.Answer("/upload", {200, {}, ""});
    VornaWebRequest* request = NewRequest(m_Server.URL("/upload"), VornaWebRequest::kMethodPut);
    SetBody(*request, "12345");
    RunToEnd(*request);
    EXPECT_EQ(request->GetState(), VornaWebRequest::kStateDone);
    EXPECT_FLOAT_EQ(request->GetUploadHandler()->GetProgress(), 1.0f);
    const LoopbackHttpRequest seen = m_Server.GetRequests().back();
    EXPECT_EQ(seen.method, "PUT");
    EXPECT_EQ(seen.Header("Content-Length"), "5");
    EXPECT_EQ(seen.Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(seen.body, "12345");
    DestroyWebRequest(request);
}

TEST_F(WebRequestTest, FileURLsAndURLCredentials)
{
    char path[] = "/tmp/vorna-webrequest-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    ASSERT_EQ(write(file, "on disk", 7), 7);
    close(file);
    VornaWebRequest* local = NewRequest(std::string("file://") + path);
    RunToEnd(*local);
    unlink(path);
    EXPECT_EQ(local->GetState(), VornaWebRequest::kStateDone);
    EXPECT_EQ(BodyOf(*local), "on disk");
    DestroyWebRequest(local);

    m_Server.Answer("/account", {200, {}, "welcome"});
    LogRecorderForTests log;
    VornaWebRequest* request =
        NewRequest("http://rider:hunter2@127.0.0.1:" + std::to_string(m_Server.GetPort()) + "/account?tab=bikes");
    RunToEnd(*request);
    EXPECT_EQ(BodyOf(*request), "welcome");
    const std::vector<LoopbackHttpRequest> seen = m_Server.GetRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/account?tab=bikes");
    EXPECT_EQ(seen[0].Header("Authorization"), "Basic cmlkZXI6aHVudGVyMg==");
    for (const std::string& message : log.Messages())
        EXPECT_EQ(message.find("hunter2"), std::string::npos) << message;
    DestroyWebRequest(request);
}

TEST_F(WebRequestTest, TLSIsVerifiedAgainstTheTrustedCA)
{
    LoopbackTlsIdentity identity("127.0.0.1");
    LoopbackHttpServer secure(&identity);
    secure.Answer("/", {200, {}, "secure"});
    LoopbackTlsIdentity otherHost("elsewhere.invalid");
    LoopbackHttpServer misnamed(&otherHost);

    struct Case
    {
        LoopbackHttpServer* server;
        const std::string caFile;
        uint32_t error;
    };
    const Case cases[] = {{&secure, identity.GetCAFile(), 0}, {&secure, "", 23}, {&misnamed, otherHost.GetCAFile(), 23}};
    for (const Case& c : cases)
    {
        SetWebTransferCAFile(c.caFile.c_str());
        VornaWebRequest* request = NewRequest(c.server->URL("/"));
        RunToEnd(*request);
        EXPECT_EQ(request->GetError(), c.error) << c.caFile;
        EXPECT_EQ(BodyOf(*request), c.error == 0 ? "secure" : "");
        DestroyWebRequest(request);
    }
    SetWebTransferCAFile("");
}
}
