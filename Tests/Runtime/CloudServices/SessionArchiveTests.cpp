// A session's events in blocks on disk: full blocks, blocks an event closes or saves at once, the
// time-out, the folder names and their round trip, the event lines read back across chunks, a
// session closed while appends are queued, the slots the dispatcher holds, and folder deletion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Runtime/CloudServices/SessionArchive.h"
#include "Tests/Runtime/CloudServices/CloudServicesTestSupport.h"

namespace
{
using namespace VornaEngine::CloudWebService;

// What the dispatcher would be told; holds finished blocks when asked.
class RecordingListener : public IDataProducerListener
{
public:
    void OnBlockStarted(DataBlock& block) override { started.push_back(block.m_Folder.c_str()); }
    void OnBlockFinished(DataBlock& block) override
    {
        finished.push_back(block.m_Folder.c_str());
        counts.push_back(block.m_Events.GetCount());
        if (hold)
            block.m_HeldByDispatcher = true;
    }
    std::vector<std::string> started;
    std::vector<std::string> finished;
    std::vector<size_t> counts;
    bool hold = false;
};

class SessionArchiveTest : public CloudFolderTest
{
protected:
    void SetUp() override
    {
        CloudFolderTest::SetUp();
        ASSERT_TRUE(m_Container.Initialize(m_Folder.c_str(), m_Scheduler));
        m_Container.SetListener(&m_Listener);
    }
    void TearDown() override
    {
        m_Container.Shutdown();
        CloudFolderTest::TearDown();
    }

    void Queue(const char* text, uint32_t flags = 0)
    {
        EventRecord* event = EventRecord::Create(text, flags);
        EXPECT_TRUE(m_Container.QueueEvent(event));
        event->Release();
    }

    std::set<std::string> Folders() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    CloudTestClock m_Clock {1700000000};
    ManualCloudScheduler m_Scheduler;
    SessionContainer m_Container;
    RecordingListener m_Listener;
};
}

TEST_F(SessionArchiveTest, AFullBlockIsOneFolderOfItsEventLinesNamedByItsIdAndHeaderHash)
{
    ASSERT_TRUE(m_Container.StartSession("{\"appid\":\"p\"}", 3, 300));
    Queue("{\"type\":\"a\"}");
    Queue("{\"type\":\"b\"}");
    Queue("{\"type\":\"c\"}");
    EXPECT_EQ(m_Container.GetPendingJobs(), 3);
    m_Scheduler.RunAll();
    EXPECT_EQ(m_Container.GetPendingJobs(), 0);
    ASSERT_EQ(m_Listener.finished.size(), 1u);
    EXPECT_EQ(m_Listener.counts[0], 3u);
    const std::set<std::string> folders = Folders();
    ASSERT_EQ(folders.size(), 1u);
    const std::string name = *folders.begin();
    EXPECT_EQ(name, m_Listener.finished[0]);
    EXPECT_EQ(ReadFile(Path(name + "/e")), "{\"type\":\"a\"}\n{\"type\":\"b\"}\n{\"type\":\"c\"}\n");
    EXPECT_EQ(ReadFile(Path(name + "/s")), "{\"appid\":\"p\"}");
    // The id, a point and eight hexadecimal digits; loading it back gives its creation and counter.
    const size_t point = name.find('.');
    ASSERT_NE(point, std::string::npos);
    EXPECT_EQ(name.size() - point - 1, 8u);
    const uint64_t id = std::stoull(name.substr(0, point));
    EXPECT_EQ(id / 100000u, 1700000000u);
    DataBlock loaded;
    loaded.m_Root = m_Folder.c_str();
    uint8_t buffer[2048];
    ASSERT_TRUE(loaded.Load(name.c_str(), buffer, sizeof buffer));
    EXPECT_EQ(loaded.m_Created, 1700000000u);
    EXPECT_EQ(loaded.m_Counter, uint16_t(id % 100000u));
    EXPECT_EQ(loaded.m_Events.GetCount(), 3u);
    EXPECT_EQ(loaded.m_Header, "{\"appid\":\"p\"}");
    EXPECT_EQ(loaded.MakeFolderName(), name.c_str());
}

TEST_F(SessionArchiveTest, FlaggedEventsCloseOrSaveTheirBlockAtOnce)
{
    ASSERT_TRUE(m_Container.StartSession("{}", 300, 300));
    // Bit 0 closes the block, first event or not.
    Queue("{\"type\":\"appStart\"}", EventRecord::kFlagCloseBlock);
    m_Scheduler.RunAll();
    ASSERT_EQ(m_Listener.finished.size(), 1u);
    EXPECT_EQ(m_Listener.counts[0], 1u);
    EXPECT_TRUE(m_Listener.started.empty());
    // Bit 1 saves it and tells the listener it started, before any time-out.
    Queue("{\"type\":\"deviceInfo\"}", EventRecord::kFlagSaveBlock);
    m_Scheduler.RunAll();
    ASSERT_EQ(m_Listener.started.size(), 1u);
    EXPECT_EQ(m_Listener.finished.size(), 1u);
    EXPECT_EQ(ReadFile(Path(m_Listener.started[0] + "/e")), "(2){\"type\":\"deviceInfo\"}\n");
}

TEST_F(SessionArchiveTest, ABlockLeftOpenPastTheTimeOutIsFinishedByTheFrameCheckAndAJob)
{
    ASSERT_TRUE(m_Container.StartSession("{}", 300, 300));
    Queue("{\"type\":\"appRunning\"}");
    m_Scheduler.RunAll();
    m_Container.CheckTimeout();
    CloudTestClock::Advance(299);
    m_Container.CheckTimeout();
    EXPECT_EQ(m_Scheduler.GetQueuedCount(), 0u);
    CloudTestClock::Advance(1);
    m_Container.CheckTimeout();
    EXPECT_EQ(m_Scheduler.GetQueuedCount(), 1u);
    m_Scheduler.RunAll();
    ASSERT_EQ(m_Listener.finished.size(), 1u);
    // A new block in the same slot, a second later, arms a timer of its own.
    CloudTestClock::Advance(1);
    Queue("{\"type\":\"appRunning\"}");
    m_Scheduler.RunAll();
    m_Container.CheckTimeout();
    CloudTestClock::Advance(300);
    m_Container.CheckTimeout();
    m_Scheduler.RunAll();
    EXPECT_EQ(m_Listener.finished.size(), 2u);
}

TEST_F(SessionArchiveTest, ClosingWhileAppendsAreQueuedSavesTheBlockWithoutOfferingIt)
{
    ASSERT_TRUE(m_Container.StartSession("{}", 300, 300));
    Queue("{\"n\":1}");
    Queue("{\"n\":2}");
    Queue("{\"n\":3}");
    ASSERT_TRUE(m_Container.Close());
    // A refused event stays the caller's to release.
    EventRecord* late = EventRecord::Create("late", 0);
    EXPECT_FALSE(m_Container.QueueEvent(late));
    late->Release();
    m_Scheduler.RunAll();
    EXPECT_TRUE(m_Listener.finished.empty());
    const std::set<std::string> folders = Folders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(ReadFile(Path(*folders.begin() + "/e")), "{\"n\":1}\n{\"n\":2}\n{\"n\":3}\n");
}

TEST_F(SessionArchiveTest, EventsAreDroppedWhileTheDispatcherHoldsEverySlot)
{
    m_Listener.hold = true;
    ASSERT_TRUE(m_Container.StartSession("{}", 1, 300));
    for (int i = 0; i < 5; ++i)
        Queue("{\"one\":1}");
    m_Scheduler.RunAll();
    EXPECT_EQ(m_Listener.finished.size(), 4u);
    EXPECT_EQ(Folders().size(), 4u);
    for (int32_t slot = 0; slot < SessionContainer::kSlotCount; ++slot)
        m_Container.GetBlock(slot).Clear();
}

// A record keeps a copy of its text in its own block: every byte (a zero among them), whatever the
// length, unchanged when the caller's string changes or goes away.
TEST(EventRecord, KeepsItsOwnCopyOfTheText)
{
    const std::string texts[] = {"", "x", std::string("a\0b", 3), "{\"type\":\"custom\",\"name\":\"trick\"}", std::string(5000, 'q')};
    for (const std::string& text : texts)
    {
        std::string source = text;
        EventRecord* record = EventRecord::Create(source, 7);
        source.assign(source.size(), '#');
        source.clear();
        source.shrink_to_fit();
        EXPECT_EQ(std::string(record->m_Text), text);
        EXPECT_EQ(record->m_Flags, 7u);
        record->Release();
    }
}

TEST(DataBlock, EventLinesReadBackAcrossChunksWithTheirFlags)
{
    CloudTestClock clock(1);
    char pattern[] = "/tmp/vorna-cloud-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    std::filesystem::create_directories(root + "/5.0000000a");
    {
        std::ofstream events(root + "/5.0000000a/e", std::ios::binary);
        events << "(2){\"type\":\"deviceInfo\",\"long\":\"a line longer than the chunk\"}\n\n(x)plain text\n()\n{\"last\":1}\ncut off";
        std::ofstream header(root + "/5.0000000a/s", std::ios::binary);
        header << "{\"h\":1}";
    }
    DataBlock block;
    block.m_Root = root.c_str();
    uint8_t buffer[7];
    ASSERT_TRUE(block.Load("5.0000000a", buffer, sizeof buffer));
    EXPECT_EQ(block.m_Id, 5u);
    ASSERT_EQ(block.m_Events.GetCount(), 4u);
    EXPECT_EQ(block.m_Events[0]->m_Flags, 2u);
    EXPECT_EQ(block.m_Events[0]->m_Text, "{\"type\":\"deviceInfo\",\"long\":\"a line longer than the chunk\"}");
    EXPECT_EQ(block.m_Events[1]->m_Flags, 0u);
    EXPECT_EQ(block.m_Events[1]->m_Text, "(x)plain text");
    EXPECT_EQ(block.m_Events[2]->m_Text, "()");
    EXPECT_EQ(block.m_Events[3]->m_Text, "{\"last\":1}");
    EXPECT_EQ(block.m_Header, "{\"h\":1}");

    // A sent block's marker, then the folder deleted.
    EXPECT_FALSE(block.HasSentMarker("5.0000000a"));
    block.WriteSentMarker("5.0000000a");
    EXPECT_TRUE(block.HasSentMarker("5.0000000a"));
    EXPECT_TRUE(block.DeleteFolder("5.0000000a"));
    EXPECT_FALSE(std::filesystem::exists(root + "/5.0000000a"));
    EXPECT_FALSE(block.Load("5.0000000a", buffer, sizeof buffer));
    std::filesystem::remove_all(root);
}
