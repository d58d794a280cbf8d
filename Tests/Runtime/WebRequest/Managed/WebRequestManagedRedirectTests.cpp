// Redirects in a program that runs managed code: the engine asks the managed side where a Location
// leads, on the main thread, while the request's thread waits.
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/WebRequest/DownloadHandler.h"
#include "Runtime/WebRequest/VornaWebRequest.h"
#include "Runtime/WebRequest/WebRequestModule.h"
#include "Tests/LoopbackHttpServerForTests.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/WebRequest/WebRequestModuleForTests.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
// Starts the script host once for the whole test program: gtest sets global environments up before
// the first test and tears them down after the last.
class ManagedRedirectEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptHostClassesForTests();
        m_Host.Start("WebRequestManagedTests", {});
    }
    void TearDown() override { m_Host.Stop(); }

private:
    ScriptHostForTests m_Host;
};

// Registered during static initialisation, before the tests run. gtest takes ownership of the
// object, so nothing here deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ManagedRedirectEnvironment);

// Gives each test its own module and server. TearDown runs before the members are destroyed, so
// the module stops while the server still exists.
class ManagedRedirectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_WebRequests.Start();
    }
    void TearDown() override
    {
        m_WebRequests.Stop();
    }

    // Runs the request to its end, running the main thread's jobs (the managed resolution) meanwhile.
    VornaWebRequest* Run(const std::string& url, DownloadHandlerBuffer*& buffer)
    {
        VornaWebRequest* request = CreateWebRequest();
        request->GetURL() = url;
        buffer = VORNA_NEW(DownloadHandlerBuffer, kMemWebRequest)();
        request->SetDownloadHandler(buffer);
        // URL and handler are in place before Begin. The caller keeps a reference to both the
        // request and the buffer and has to release the two.
        EXPECT_EQ(request->Begin(), 0u);
        // Keeps a stuck request from hanging the run: after 20 seconds the request is returned
        // unfinished and the caller's state check fails.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (request->GetState() < VornaWebRequest::kStateDone && std::chrono::steady_clock::now() < deadline)
        {
            RunMainThreadJob();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return request;
    }

    WebRequestModuleForTests m_WebRequests;
    LoopbackHttpServer m_Server;
};

TEST_F(ManagedRedirectTest, TheManagedSideSaysWhereARedirectLeads)
{
    // Relative to /a/from, "../to" leaves the /a directory and gives /to; the query comes along
    // and must show up in the request's final URL.
    m_Server.Answer("/a/from", {302, {{"Location", "../to?via=managed"}}, ""});
    m_Server.Answer("/to", {200, {}, "arrived"});
    DownloadHandlerBuffer* buffer = nullptr;
    VornaWebRequest* request = Run(m_Server.URL("/a/from"), buffer);
    EXPECT_EQ(request->GetState(), VornaWebRequest::kStateDone);
    EXPECT_EQ(request->GetURL(), m_Server.URL("/to?via=managed"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->GetBytes().data()), buffer->GetBytes().size()), "arrived");
    request->Release();
    buffer->Release();
}

TEST_F(ManagedRedirectTest, ARedirectWaitsForTheMainThread)
{
    m_Server.Answer("/from", {307, {{"Location", "/to"}}, ""});
    m_Server.Answer("/to", {200, {}, "arrived"});
    // Started by hand because Run would begin serving the main thread's jobs at once, which is
    // what this test has to hold back.
    VornaWebRequest* request = CreateWebRequest();
    request->GetURL() = m_Server.URL("/from");
    ASSERT_EQ(request->Begin(), 0u);
    while (m_Server.GetRequests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Leaves time for a second request to reach the server, should the redirect be followed
    // without the main thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Until the main thread runs its jobs the Location is not resolved, so nothing more is sent.
    EXPECT_EQ(request->GetState(), VornaWebRequest::kStateInFlight);
    EXPECT_EQ(m_Server.GetRequests().size(), 1u);
    while (request->GetState() < VornaWebRequest::kStateDone)
    {
        RunMainThreadJob();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(request->GetError(), 0u);
    // The original request and the one that followed the redirect.
    EXPECT_EQ(m_Server.GetRequests().size(), 2u);
    request->Release();
}
}
