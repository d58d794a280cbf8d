// The analytics REST layer: the response parse (status lines and the transport's status header,
// lower-cased names, last value wins, 200 without a status, error texts), requests through the
// engine WWW to a server on 127.0.0.1 (success only for 200–204, the file left alone by a failed
// answer, ETag evaluation, a second send starting over) and the file receiver's lazy open.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/CloudServices/RestClient.h"
#include "Runtime/WebRequest/WebRequestModule.h"
#include "Tests/LoopbackHttpServerForTests.h"
#include "Tests/Runtime/CloudServices/CloudServicesTestSupport.h"

using namespace VornaEngine::CloudWebService;

namespace
{
struct ParseCase
{
    const char* name;
    const char* headerText;
    const char* errorText;
    int32_t code;
    std::vector<std::pair<std::string, std::string>> headers;
};

TEST(RestResponseParse, StatusHeadersAndErrorTextsGiveTheCodeAndTheLowerCasedHeaders)
{
    const std::vector<ParseCase> cases = {
        {"status line then ETag", "HTTP/1.1 304 Not Modified\r\nETag: \"v2\"\r\n", nullptr, 304, {{"etag", "\"v2\""}}},
        {"the transport's status header", "Status: HTTP/1.1 404 Not Found\nContent-Type: text/plain\n", nullptr, 404,
         {{"content-type", "text/plain"}, {"status", "HTTP/1.1 404 Not Found"}}},
        {"no status line", "Content-Length: 0\n", nullptr, 200, {{"content-length", "0"}}},
        {"nothing at all", "", nullptr, 200, {}},
        {"last value wins", "X-Tag: a\nx-tag: b\nX-TAG: c", nullptr, 200, {{"x-tag", "c"}}},
        {"interim status then the final one", "HTTP/1.1 100 Continue\nHTTP/1.1 204 No Content\nA: 1\n", nullptr, 204, {{"a", "1"}}},
        {"a status line after a header is ignored", "HTTP/1.1 200 OK\nA: 1\nHTTP/1.1 500 Oops\n", nullptr, 200, {{"a", "1"}}},
        {"status without a code part", "HTTP/1.1\nB: x: y\n", nullptr, 200, {{"b", "x: y"}}},
        {"lines without a separator", "garbage\n:\nC:d\n", nullptr, 200, {}},
        {"error text with a number", "", "503 Service Unavailable", 503, {}},
        {"error text without a number and no response", "", "Cannot connect to destination host", 0, {}},
        {"error text without a number keeps the answered status", "Status: HTTP/1.1 404 Not Found\n", "Not Found", 404,
         {{"status", "HTTP/1.1 404 Not Found"}}},
    };
    for (const ParseCase& c : cases)
    {
        WWWRestHeaderMap headers;
        EXPECT_EQ(WWWRestClient::ParseResponse(c.headerText, c.errorText, headers), c.code) << c.name;
        const std::vector<std::pair<std::string, std::string>> got(headers.begin(), headers.end());
        EXPECT_EQ(got, c.headers) << c.name;
    }
}

class Completions : public IRestDownloaderListener
{
public:
    void OnRequestComplete(RestDownloader&) override { ++count; }
    int count = 0;
};

class RestClientTest : public CloudFolderTest
{
protected:
    void SetUp() override
    {
        CloudFolderTest::SetUp();
        InitializeWebRequestModule();
    }
    void TearDown() override
    {
        ShutdownWebRequestModule();
        CloudFolderTest::TearDown();
    }

    // Polls as the main thread does each frame until the receiver is done.
    static void PollUntilDone(IRestClient& client, RestDownloader& receiver)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!receiver.IsDone() && std::chrono::steady_clock::now() < deadline)
        {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(receiver.IsDone());
    }

    LoopbackHttpServer m_Server;
};
}

TEST_F(RestClientTest, OnlyTwoHundredToTwoHundredFourSucceedAndAPostCarriesItsBodyAndHeaders)
{
    const std::vector<std::pair<int, bool>> answers = {{200, true}, {204, true}, {205, false}, {404, false}, {500, false}};
    for (const auto& [status, succeeds] : answers)
    {
        const std::string path = "/events/" + std::to_string(status);
        m_Server.Answer(path, {status, {{"X-Answer", "yes"}}, status == 204 ? "" : "answer"});
        // The receiver outlives the client, whose end resets it.
        RestDownloader receiver;
        WWWRestClient client;
        Completions completions;
        receiver.SetListener(&completions);
        client.SetUrl(m_Server.URL(path).c_str());
        client.SetDownloader(&receiver);
        client.SetRequestHeader("Content-Type", "application/json");
        const std::string body = "{\"n\":" + std::to_string(status) + "}";
        client.SetBody(body.data(), body.size());
        ASSERT_TRUE(client.NeedsPolling());
        ASSERT_TRUE(client.Post());
        PollUntilDone(client, receiver);
        EXPECT_EQ(receiver.IsFailed(), !succeeds) << status;
        EXPECT_EQ(completions.count, 1) << status;
        EXPECT_EQ(client.GetResponseCode(), status);
        const core::string* answer = client.GetResponseHeader("X-Answer");
        ASSERT_NE(answer, nullptr) << status;
        EXPECT_EQ(*answer, "yes");
        EXPECT_FALSE(client.IsDone()) << "the download is let go once the receiver is told";
    }
    const std::vector<LoopbackHttpRequest> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), answers.size());
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "{\"n\":200}");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
}

TEST_F(RestClientTest, ANotModifiedAnswerLeavesTheFileAsItWasAndTheETagDecidesWhetherItChanged)
{
    const std::string file = Path("config/remote.json");
    m_Server.SetHandler([](const LoopbackHttpRequest& request) {
        if (request.Header("If-None-Match") == "\"v2\"")
            return LoopbackHttpAnswer {304, {{"ETag", "\"v2\""}}, ""};
        return LoopbackHttpAnswer {200, {{"ETag", "\"v2\""}}, "{\"speed\":3}"};
    });
    auto download = [&](const char* ifNoneMatch) {
        auto downloader = std::make_unique<WebFileDownloader>();
        EXPECT_TRUE(downloader->Open(file.c_str()));
        EXPECT_EQ(downloader->GetName(), file);
        downloader->GetClient().SetUrl(m_Server.URL("/config").c_str());
        if (ifNoneMatch != nullptr)
            downloader->GetClient().SetRequestHeader("If-None-Match", ifNoneMatch);
        EXPECT_TRUE(downloader->GetClient().Get());
        PollUntilDone(downloader->GetClient(), *downloader);
        downloader->EvaluateETag();
        return downloader;
    };

    auto fresh = download(nullptr);
    EXPECT_FALSE(fresh->IsFailed());
    EXPECT_TRUE(fresh->IsChanged());
    EXPECT_EQ(fresh->GetETag(), "\"v2\"");
    EXPECT_EQ(fresh->GetBytesWritten(), 11u);
    fresh.reset();
    EXPECT_EQ(ReadFile(file), "{\"speed\":3}");

    auto same = download("\"v2\"");
    EXPECT_TRUE(same->IsFailed());
    EXPECT_EQ(same->GetClient().GetResponseCode(), 304);
    EXPECT_FALSE(same->IsChanged());
    same.reset();
    EXPECT_EQ(ReadFile(file), "{\"speed\":3}");

    auto older = download("\"v1\"");
    EXPECT_FALSE(older->IsFailed());
    EXPECT_TRUE(older->IsChanged());
}

TEST_F(RestClientTest, ASecondSendWhileTheFirstIsInFlightStartsOver)
{
    m_Server.Answer("/slow", {200, {}, "slow", true});
    m_Server.Answer("/fast", {200, {}, "fast"});
    {
        RestFileDownloader receiver;
        ASSERT_TRUE(receiver.Open(Path("answer").c_str()));
        WWWRestClient client;
        client.SetDownloader(&receiver);
        client.SetUrl(m_Server.URL("/slow").c_str());
        ASSERT_TRUE(client.Get());
        client.Poll();
        EXPECT_FALSE(receiver.IsDone());
        client.SetUrl(m_Server.URL("/fast").c_str());
        ASSERT_TRUE(client.Get());
        PollUntilDone(client, receiver);
        EXPECT_FALSE(receiver.IsFailed());
    }
    EXPECT_EQ(ReadFile(Path("answer")), "fast");
    m_Server.Stop();
}

TEST_F(CloudFolderTest, AFileReceiverOpensAtItsFirstWriteAndAfterAFailedOpenAcceptsNothing)
{
    const std::string path = Path("downloads/a/file.bin");
    WriteFile(Path("kept.bin"), "old bytes");
    {
        RestFileDownloader kept;
        ASSERT_TRUE(kept.Open(Path("kept.bin").c_str()));
        kept.OnFailed();
    }
    EXPECT_EQ(ReadFile(Path("kept.bin")), "old bytes");

    RestFileDownloader receiver;
    ASSERT_TRUE(receiver.Open(path.c_str()));
    EXPECT_TRUE(std::filesystem::exists(path));
    // Whatever stands at the path when the bytes come decides the open.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_EQ(receiver.Write("abc", 3), 0u);
    std::filesystem::remove(path);
    WriteFile(path, "");
    EXPECT_EQ(receiver.Write("abc", 3), 0u) << "a failed open is not tried again";
    receiver.OnComplete();
    EXPECT_TRUE(receiver.IsDone());
    EXPECT_EQ(ReadFile(path), "");

    RestFileDownloader folderInTheWay;
    EXPECT_FALSE(folderInTheWay.Open(m_Folder.c_str()));
    EXPECT_EQ(folderInTheWay.Write("abc", 3), 0u);
}
