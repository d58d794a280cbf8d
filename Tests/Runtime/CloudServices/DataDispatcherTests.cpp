// A handler's dispatcher against an events endpoint on 127.0.0.1: a block sent in requests of the
// configured size with the counting headers, the pause after a run of requests, retries after the
// configured waits with the same body, client errors taken as delivered, expired archive folders
// dropped and counted, a folder that will not go reported once (its path escaped), the line form,
// a second handler sending what the first one archived, and what one killed while saving had saved.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "Runtime/CloudServices/CloudServiceHandler.h"
#include "Runtime/CloudServices/CloudWebServicesManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/LocalFileSystemPosix.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/SpookyHash.h"
#include "Tests/LoopbackHttpServerForTests.h"
#include "Tests/Runtime/CloudServices/CloudServicesTestSupport.h"

using namespace VornaEngine::CloudWebService;

namespace
{
// The same list as the connect configuration's defaults. The dispatcher starts from the second
// entry after a first failure, which is why the tests below expect 2 and not 1.
const std::vector<int32_t> kRetryWaits = {1, 2, 30, 60, 120, 300};

// Adds an events endpoint to the handler fixture. A test scripts the answers, starts dispatching,
// queues a block and pumps frames, then reads what the server received. The waits run on the test
// clock, so no test has to sleep through them.
class DataDispatcherTest : public CloudHandlerTest
{
protected:
    void SetUp() override
    {
        CloudHandlerTest::SetUp();
        m_Server.SetHandler([this](const LoopbackHttpRequest&) {
            // Each request takes one status off the front, and the lock keeps that apart from
            // AnswerWith, whichever thread the server answers on. An empty list means 200, so a
            // test scripts only its failures.
            std::lock_guard<std::mutex> lock(m_StatusMutex);
            if (m_Statuses.empty())
                return LoopbackHttpAnswer {200, {}, ""};
            const int status = m_Statuses.front();
            m_Statuses.erase(m_Statuses.begin());
            return LoopbackHttpAnswer {status, {}, ""};
        });
    }

    // The next answers' statuses (then 200).
    void AnswerWith(std::vector<int> statuses)
    {
        std::lock_guard<std::mutex> lock(m_StatusMutex);
        m_Statuses = std::move(statuses);
    }

    // Sets only the request size, the address and the retry waits; everything else, such as the
    // length of a run and the pause after it, keeps the default of DispatchConfig.
    DispatchConfig Config(int32_t eventsPerRequest) const
    {
        DispatchConfig config;
        config.m_MaxEventsPerRequest = eventsPerRequest;
        config.m_Url = m_Server.URL("/events").c_str();
        config.m_RetryIntervals = kRetryWaits;
        return config;
    }

    // A session of count events, finished as one block.
    static void QueueBlock(CloudServiceHandler& handler, int count, const char* header = "{\"sid\":7}")
    {
        ASSERT_TRUE(handler.StartSession(header, 300, 300));
        for (int i = 0; i < count; ++i)
        {
            EventRecord* event = EventRecord::Create(("{\"n\":" + std::to_string(i) + "}").c_str(), 0);
            ASSERT_TRUE(handler.QueueEvent(event));
            // Drops the test's own reference. The event is still sent later, so the queue has to
            // hold on to it by itself.
            event->Release();
        }
    }

    size_t Requests() const { return m_Server.GetRequests().size(); }
    std::vector<std::string> ArchiveEntries(CloudServiceHandler& handler) const
    {
        // Lists the block folders directly under the archive, in no particular order. The iterator
        // throws if the archive folder does not exist, so this needs a handler that has made it.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(handler.GetArchiveFolder().c_str()))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // A few frames in which nothing is expected to happen.
    void PumpFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            PumpFrame();
    }

    static std::string HashOf(const std::string& body)
    {
        // Computes the block id independently of the dispatcher, from the body as the server
        // received it, so a body changed on its way would not match its header.
        Hash128 hash;
        SpookyHash::Hash128(body.data(), body.size(), &hash.u64[0], &hash.u64[1]);
        return Hash128ToHexString(hash).c_str();
    }

    LoopbackHttpServer m_Server;
    std::mutex m_StatusMutex;
    std::vector<int> m_Statuses;
};
}

// 65 events at 30 a request make 30, 30 and 5.
TEST_F(DataDispatcherTest, ABlockGoesOutInRequestsOfTheConfiguredSizeWithTheirCountingHeadersAndItsFolderGoes)
{
    CloudServiceHandler& handler = MakeHandler();
    ASSERT_TRUE(handler.StartDispatching(Config(30), {{"X-Ride-Project", "ride-project"}}));
    QueueBlock(handler, 65);
    handler.FlushAndDispatch();
    ASSERT_TRUE(PumpUntil([&] { return Requests() == 3 && handler.GetDispatcher().IsIdle(); }));
    // The wait above ends as soon as the third request is in. These frames give a surplus request
    // the chance to appear before the count is checked again.
    PumpFrames(3);
    const std::vector<LoopbackHttpRequest> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 3u);
    const char* const counts[] = {"30", "30", "5"};
    for (size_t i = 0; i < 3; ++i)
    {
        const LoopbackHttpRequest& request = requests[i];
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/events");
        EXPECT_EQ(request.Header("event_count"), counts[i]);
        EXPECT_EQ(request.Header("data_retry_count"), "1");
        // This header numbers the requests of a run, 1 to 3 here, while data_retry_count stays at
        // 1 because each body goes out for the first time.
        EXPECT_EQ(request.Header("continuous_request"), std::to_string(i + 1));
        EXPECT_EQ(request.Header("expired_session_dropped"), "0");
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
        EXPECT_EQ(request.Header("Accept"), "*/*");
        EXPECT_EQ(request.Header("X-Ride-Project"), "ride-project");
        EXPECT_EQ(request.Header("data_block_id"), HashOf(request.body));
        // 128 bits written as hex digits, four bits to each.
        EXPECT_EQ(request.Header("data_block_id").size(), 32u);
    }
    // rfind with position 0 can match only at the start, so this tests a prefix. The second
    // request begins at event 30, which shows that nothing is skipped or repeated between
    // requests, and the last body is short enough to compare whole, closing brackets included.
    EXPECT_EQ(requests[0].body.rfind("{\"header\":{\"sid\":7},\"events\":[{\"n\":0},{\"n\":1},", 0), 0u);
    EXPECT_EQ(requests[1].body.rfind("{\"header\":{\"sid\":7},\"events\":[{\"n\":30},", 0), 0u);
    EXPECT_EQ(requests[2].body, "{\"header\":{\"sid\":7},\"events\":[{\"n\":60},{\"n\":61},{\"n\":62},{\"n\":63},{\"n\":64}]}");
    EXPECT_TRUE(ArchiveEntries(handler).empty());
}

TEST_F(DataDispatcherTest, ARunOfRequestsPausesAndTheNextGoesOutAfterThePauseCountingFromOne)
{
    CloudServiceHandler& handler = MakeHandler();
    ASSERT_TRUE(handler.StartDispatching(Config(1), {}));
    // One event a request makes 21 requests, one more than a run allows. The empty header also
    // shows the body form without a header member.
    QueueBlock(handler, 21, "");
    handler.FlushAndDispatch();
    // The pause is reported through the same getter as a retry wait, although no request failed.
    // The run of 20 and the 60 seconds are defaults, as Config sets neither.
    ASSERT_TRUE(PumpUntil([&] { return handler.GetDispatcher().GetRetryWait() == 60; }));
    EXPECT_EQ(Requests(), 20u);
    // One second short of the pause, nothing may go out; the next second releases the last event.
    CloudTestClock::Advance(59);
    PumpFrames(5);
    EXPECT_EQ(Requests(), 20u);
    CloudTestClock::Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return Requests() == 21 && handler.GetDispatcher().IsIdle(); }));
    const LoopbackHttpRequest last = m_Server.GetRequests().back();
    EXPECT_EQ(last.Header("continuous_request"), "1");
    EXPECT_EQ(last.body, "{\"events\":[{\"n\":20}]}") << "no header, no leading comma";
}

TEST_F(DataDispatcherTest, AServerErrorIsRetriedAfterTheConfiguredWaitsWithTheSameBody)
{
    CloudServiceHandler& handler = MakeHandler();
    // Four failures and then the default 200 make five requests in all. 500 and 503 are treated
    // alike.
    AnswerWith({500, 500, 500, 503});
    ASSERT_TRUE(handler.StartDispatching(Config(10), {}));
    QueueBlock(handler, 3);
    handler.FlushAndDispatch();
    // The first failure waits the list's second interval.
    for (uint32_t wait : {2u, 30u, 60u, 120u})
    {
        ASSERT_TRUE(PumpUntil([&] { return handler.GetDispatcher().GetRetryWait() == wait; })) << wait;
        // Counted once the wait is in force, so the failed request is already included. Advancing
        // to one second before the end must add nothing, and the last second must add exactly one
        // request.
        const size_t before = Requests();
        CloudTestClock::Advance(wait - 1);
        PumpFrames(3);
        EXPECT_EQ(Requests(), before) << wait;
        CloudTestClock::Advance(1);
        ASSERT_TRUE(PumpUntil([&] { return Requests() == before + 1; })) << wait;
    }
    ASSERT_TRUE(PumpUntil([&] { return handler.GetDispatcher().IsIdle() && ArchiveEntries(handler).empty(); }));
    const std::vector<LoopbackHttpRequest> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 5u);
    for (size_t i = 0; i < requests.size(); ++i)
    {
        // The attempt number rises from 1 to 5 while the id and the body stay the same, which lets
        // a receiver recognise a block it has already taken.
        EXPECT_EQ(requests[i].Header("data_retry_count"), std::to_string(i + 1));
        EXPECT_EQ(requests[i].Header("data_block_id"), requests[0].Header("data_block_id"));
        EXPECT_EQ(requests[i].body, requests[0].body);
    }
}

// Two events go in the first request and one in the second. If the 404 led to a retry, the second
// request would carry two events again and a wait would be set; instead the dispatcher moves on at
// once.
TEST_F(DataDispatcherTest, AClientErrorCountsAsDeliveredAndTheEventsAreDropped)
{
    CloudServiceHandler& handler = MakeHandler();
    AnswerWith({404});
    ASSERT_TRUE(handler.StartDispatching(Config(2), {}));
    QueueBlock(handler, 3);
    handler.FlushAndDispatch();
    ASSERT_TRUE(PumpUntil([&] { return Requests() == 2 && handler.GetDispatcher().IsIdle(); }));
    PumpFrames(3);
    EXPECT_EQ(handler.GetDispatcher().GetRetryWait(), 0u);
    const std::vector<LoopbackHttpRequest> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("event_count"), "2");
    EXPECT_EQ(requests[1].Header("event_count"), "1") << "the 404's events are not sent again";
    EXPECT_TRUE(ArchiveEntries(handler).empty());
}

TEST_F(DataDispatcherTest, AnExpiredArchiveFolderIsDeletedUnsentAndCountedInTheNextRequest)
{
    CloudServiceHandler& handler = MakeHandler();
    const uint32_t now = CloudTestClock::Now();
    auto archive = [&](uint32_t created, const char* text) {
        // The block takes its age from the clock, so the clock is set before the block is made.
        // The block is saved straight into the handler's archive without a session, as if an
        // earlier run had left it.
        CloudTestClock::Set(created);
        DataBlock block;
        block.m_Root = handler.GetArchiveFolder();
        block.m_Header = "{\"sid\":1}";
        EventRecord* event = EventRecord::Create(text, 0);
        block.Append(event);
        event->Release();
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void and this lambda returns the folder's name.
        EXPECT_TRUE(block.Save());
        return std::string(block.m_Folder.c_str());
    };
    // 31 days are 2678400 seconds, past the expiry; the block made one day ago is well within it.
    const std::string old = archive(now - 31 * 86400, "{\"old\":1}");
    archive(now - 86400, "{\"fresh\":1}");
    // The last archive call left the clock a day back, where the old block would be only 30 days
    // old. It must return to now before dispatching looks at the ages.
    CloudTestClock::Set(now);
    ASSERT_EQ(ArchiveEntries(handler).size(), 2u);

    ASSERT_TRUE(handler.StartDispatching(Config(10), {}));
    ASSERT_TRUE(PumpUntil([&] { return Requests() == 1 && handler.GetDispatcher().IsIdle(); }));
    const LoopbackHttpRequest request = m_Server.GetRequests()[0];
    EXPECT_EQ(request.body, "{\"header\":{\"sid\":1},\"events\":[{\"fresh\":1}]}");
    // Only the fresh block is sent, and its request carries the number of folders dropped before
    // it.
    EXPECT_EQ(request.Header("expired_session_dropped"), "1");
    EXPECT_TRUE(ArchiveEntries(handler).empty()) << old;
}

TEST_F(DataDispatcherTest, TheLineFormPutsTheHeaderAndEachEventOnALine)
{
    CloudServiceHandler& handler = MakeHandler();
    // Zero sets no limit on the events in a request, so the block goes out whole.
    DispatchConfig config = Config(0);
    config.m_JsonForm = false;
    config.m_HeaderKey = "session";
    ASSERT_TRUE(handler.StartDispatching(config, {}));
    QueueBlock(handler, 3);
    handler.FlushAndDispatch();
    ASSERT_TRUE(PumpUntil([&] { return Requests() == 1 && handler.GetDispatcher().IsIdle(); }));
    // The header key becomes the name of the member around the header on the first line. Every
    // line ends in a newline, the last one included.
    EXPECT_EQ(m_Server.GetRequests()[0].body, "{\"session\":{\"sid\":7}}\n{\"n\":0}\n{\"n\":1}\n{\"n\":2}\n");
    EXPECT_EQ(m_Server.GetRequests()[0].Header("event_count"), "3");
}

TEST_F(DataDispatcherTest, ASecondHandlerSendsWhatTheFirstArchived)
{
    // The first one on its own worker thread, never dispatching: its block stays in the archive
    // (its worker finishes the queued appends before it stops).
    CloudServiceHandler* first = m_Manager->GetOrCreateHandler(1);
    ASSERT_TRUE(first->Initialize("ride-project"));
    QueueBlock(*first, 4);
    // Ends the session before the handler is released, so the open block is complete and reaches
    // the archive.
    first->StopSession(true);
    first->Release();
    // Made with the same type and project key as the first, so it works on the same archive folder
    // and finds the block there.
    CloudServiceHandler& second = MakeHandler();
    ASSERT_EQ(ArchiveEntries(second).size(), 1u);

    ASSERT_TRUE(second.StartDispatching(Config(10), {}));
    ASSERT_TRUE(PumpUntil([&] { return Requests() == 1 && second.GetDispatcher().IsIdle(); }));
    EXPECT_EQ(m_Server.GetRequests()[0].body, "{\"header\":{\"sid\":7},\"events\":[{\"n\":0},{\"n\":1},{\"n\":2},{\"n\":3}]}");
    EXPECT_TRUE(ArchiveEntries(second).empty());
}

namespace
{
// The local disk under a folder, where the process is killed (SIGKILL) halfway through writing the
// events file of a block.
class KilledMidWriteFileSystem : public LocalFileSystemPosix
{
public:
    explicit KilledMidWriteFileSystem(std::string folder) : m_Folder(std::move(folder)) {}
    // Takes every path that begins with the folder, so all writes of the archive pass through
    // Write below while this is mounted.
    bool HandlesPath(const char* path) override { return std::strncmp(path, m_Folder.c_str(), m_Folder.size()) == 0; }
    bool Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t* bytesWritten) override
    {
        const std::string path = entry.Path();
        // Picks out the events file by its name: a path ending in /e, or one containing /e. as a
        // variant with a suffix would. Other files, such as a block's s, are written normally.
        if (path.size() < 2 || (path.compare(path.size() - 2, 2, "/e") != 0 && path.find("/e.") == std::string::npos))
            return LocalFileSystemPosix::Write(entry, length, data, bytesWritten);
        LocalFileSystemPosix::Write(entry, length / 2, data, bytesWritten);
        // SIGKILL cannot be caught, so no destructor or later write can tidy up. The disk is left
        // with exactly the first half of the data.
        raise(SIGKILL);
        return false;
    }

private:
    std::string m_Folder;
};
}

TEST_F(DataDispatcherTest, AHandlerKilledWhileItSavesLosesNoEventItHadSavedAndTheNextOneDeliversThem)
{
    const int kSaved = 40;
    // The child works on a copy of the fixture but on the same temporary folder, so the files on
    // disk are all that passes from it to the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Each event asks for its block to be saved; the save after the last of them is killed
        // halfway through writing the events file.
        CloudServiceHandler& handler = MakeHandler();
        // The child must leave through _exit: returning would run the rest of the test and the
        // fixture's teardown a second time, on the folder the parent still needs.
        if (!handler.StartSession("{\"sid\":7}", 300, 300))
            _exit(2);
        const auto queue = [&](int n) {
            // The padding makes each event more than 200 bytes long. If a save rewrote the whole
            // events file in place, half a write would keep only about 20 of the 41 events, and
            // the loss would be plain.
            EventRecord* event = EventRecord::Create(("{\"n\":" + std::to_string(n) + ",\"pad\":\"" + std::string(200, 'x') + "\"}").c_str(),
                                                     EventRecord::kFlagSaveBlock);
            handler.QueueEvent(event);
            event->Release();
            // Runs the save before the next event is queued, so each of the first 40 events is on
            // disk by itself and not merely waiting in a job.
            m_Scheduler.RunAll();
        };
        for (int n = 0; n < kSaved; ++n)
            queue(n);
        // Mounted only after the 40 good saves, so the first write it can interrupt is the one for
        // event 40.
        KilledMidWriteFileSystem killer(handler.GetArchiveFolder().c_str());
        GetFileSystem().Mount(&killer);
        queue(kSaved);
        // Reached only if the last save never wrote an events file. The parent then sees an
        // ordinary exit with 3 and fails the signal check.
        _exit(3);
    }
    // A child that hangs (a fork of a threaded program can) is killed rather than waited for.
    int status = 0;
    pid_t ended = 0;
    // WNOHANG makes waitpid answer 0 while the child still runs, so this polls about once a
    // millisecond for some 30 seconds.
    for (int wait = 0; wait < 30000 && ended == 0; ++wait)
        if ((ended = waitpid(child, &status, WNOHANG)) == 0)
            usleep(1000);
    if (ended == 0)
    {
        // The second waitpid collects the killed child. ended stays 0, so the assertion below
        // reports the hang and does not mistake this kill for the expected one.
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_EQ(ended, child) << "the saving child hung";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    CloudServiceHandler& next = MakeHandler();
    // Room for 100 events, so all the saved ones fit in a single request.
    ASSERT_TRUE(next.StartDispatching(Config(100), {}));
    ASSERT_TRUE(PumpUntil([&] { return Requests() == 1 && next.GetDispatcher().IsIdle(); }));
    const std::string body = m_Server.GetRequests()[0].body;
    // The comma after the number keeps event 4 from being found in event 30 or 40. Event 40 itself
    // is not searched for, but the count of exactly 40 shows that its torn write was not
    // delivered.
    for (int n = 0; n < kSaved; ++n)
        EXPECT_NE(body.find("{\"n\":" + std::to_string(n) + ","), std::string::npos) << "event " << n << " lost";
    EXPECT_EQ(m_Server.GetRequests()[0].Header("event_count"), std::to_string(kSaved));
}

namespace
{
// The local disk, except that nothing under the stuck path can be deleted.
class StuckFolderFileSystem : public LocalFileSystemPosix
{
public:
    // With an empty path it handles nothing, so it can be mounted early and takes effect once the
    // test sets the path.
    bool HandlesPath(const char* path) override { return !stuck.empty() && std::strncmp(path, stuck.c_str(), stuck.size()) == 0; }
    bool Delete(FileSystemEntry& entry, bool) override
    {
        entry.SetError(FileSystemError::AccessDenied);
        return false;
    }
    std::string stuck;
};
}

TEST_F(DataDispatcherTest, ASentFolderThatWillNotGoIsMarkedReportedOnceWithItsPathEscapedAndNeverSentAgain)
{
    // A home whose path holds a quote.
    const std::string quoted = Path("q\"uote");
    std::filesystem::create_directories(quoted);
    // Must come before MakeHandler, because the service folders go under HOME.
    setenv("HOME", quoted.c_str(), 1);
    CloudServiceHandler& handler = MakeHandler();
    StuckFolderFileSystem stuck;
    GetFileSystem().Mount(&stuck);
    ASSERT_TRUE(handler.StartDispatching(Config(10), {}));
    QueueBlock(handler, 2);
    m_Scheduler.RunAll();
    // Dispatching stops before the flush, so the block is archived unsent. The test needs that
    // folder's name before it can make the folder undeletable.
    handler.StopDispatching();
    handler.FlushAndDispatch();
    m_Scheduler.RunAll();
    const std::vector<std::string> folders = ArchiveEntries(handler);
    ASSERT_EQ(folders.size(), 1u);
    stuck.stuck = (handler.GetArchiveFolder() + "/" + folders[0].c_str()).c_str();

    ASSERT_TRUE(handler.StartDispatching(Config(10), {}));
    // The first request is the block and the second the report of the failed deletion. The frames
    // after it would show a second report or a second sending of the block.
    ASSERT_TRUE(PumpUntil([&] { return Requests() == 2 && handler.GetDispatcher().IsIdle(); }));
    PumpFrames(3);
    // stuck is a local object, so it has to leave the file system before it is destroyed, and the
    // teardown can then delete the folder.
    GetFileSystem().Unmount(&stuck);
    const std::vector<LoopbackHttpRequest> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("event_count"), "2");
    const std::string archive = handler.GetArchiveFolder().c_str();
    std::string escapedArchive;
    // Only the quote needs escaping in this path: q"uote becomes q\"uote inside the JSON string.
    for (char c : archive)
        escapedArchive += c == '"' ? std::string("\\\"") : std::string(1, c);
    // The report goes out as an ordinary event under the block's own header, and lists the files e
    // and s that the deletion was refused for.
    EXPECT_EQ(requests[1].body, "{\"header\":{\"sid\":7},\"events\":[{\"type\":\"error\",\"name\":\"delete_failed\",\"custom_params\":{\"path\":\"" +
                                    escapedArchive + "\",\"folder\":\"" + folders[0] +
                                    "\",\"files\":[{\"name\":\"e\",\"result\":0,\"locked\":0},{\"name\":\"s\",\"result\":0,\"locked\":0}]}}]}");
    EXPECT_EQ(requests[1].Header("event_count"), "1");
    // The folder remains and now holds a file d besides those the report listed, and the
    // dispatcher keeps the folder's name among its failed deletes.
    EXPECT_TRUE(std::filesystem::exists(std::string(stuck.stuck) + "/d"));
    EXPECT_EQ(handler.GetDispatcher().GetFailedDeletes().count(folders[0].c_str()), 1u);
}

TEST_F(DataDispatcherTest, AConfiguredWaitOfNoSecondsRetriesAfterOneRatherThanNever)
{
    CloudServiceHandler& handler = MakeHandler();
    AnswerWith({500});
    DispatchConfig config = Config(10);
    // The first failure takes the second entry, here 0. GetRetryWait answers 0 when nothing is
    // being waited for, so a pending retry has to show at least 1.
    config.m_RetryIntervals = {5, 0};
    ASSERT_TRUE(handler.StartDispatching(config, {}));
    QueueBlock(handler, 1);
    handler.FlushAndDispatch();
    ASSERT_TRUE(PumpUntil([&] { return handler.GetDispatcher().GetRetryWait() == 1; }));
    CloudTestClock::Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return Requests() == 2 && handler.GetDispatcher().IsIdle(); }));
    EXPECT_EQ(m_Server.GetRequests()[1].Header("data_retry_count"), "2");
}
