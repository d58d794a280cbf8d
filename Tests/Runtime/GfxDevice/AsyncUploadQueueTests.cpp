// The asynchronous texture upload over real files and the read manager's thread: the ring's
// allocation and release, ring sizing and freeing, failed and refused reads, the time slice,
// conversions, the wait target and waiting on a command.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/AsyncUploadQueue.h"
#include "Runtime/GfxDevice/AsyncUploadRing.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/Runtime/GfxDevice/Support/ErrorRecording.h"

namespace
{
// One row of the ring test's table: a single operation and the state the ring must report right
// after it. The rows depend on each other, because they all run on one ring in the order listed.
struct RingStep
{
    // Positive: allocate that many bytes; negative: release that many.
    int32_t bytes;
    // The allocation's offset, -1 for a refused one (unused for releases).
    int32_t offset;
    // The reader's byte position expected after the step. It moves on releases and stays put on
    // allocations.
    uint32_t read;
    // The writer's byte position expected after the step. A refused allocation must leave it where
    // it was.
    uint32_t write;
    // True from the moment the writer restarts at offset 0 until the reader has followed it there.
    // It tells a full ring from an empty one when both positions are equal.
    bool wrapped;
};

// Walks one ring through filling, refusal, wrapping and emptying. Equal positions occur in both
// senses: at 100/100 with the wrapped flag the ring is full and refuses even 4 bytes, while at
// 252/252 without it the ring is empty and takes 200 bytes from offset 0.
TEST(AsyncUploadRing, AllocatesWrapsRefusesWhenFullAndReleasesInOrder)
{
    // With 256 bytes, two allocations of 100 leave a tail too short for a third, so the next
    // success must come from the freed start. Changing the size invalidates the offsets in the
    // table.
    AsyncUploadRing ring(256);
    const RingStep steps[] = {
        {100, 0, 0, 100, false},
        {100, 100, 0, 200, false},
        {100, -1, 0, 200, false},  // 56 bytes at the end, the start still held: full
        {-100, 0, 100, 200, false},
        {100, 0, 100, 100, true},  // the end is too short, the freed start takes it
        {4, -1, 100, 100, true},   // the writer caught up with the reader
        {-100, 0, 200, 100, true}, // the reader reaches where the writer wrapped
        {-100, 0, 100, 100, false}, // and wraps itself
        {152, 100, 100, 252, false},
        {-152, 0, 252, 252, false},
        {200, 0, 252, 200, true},  // an empty ring reuses its whole start
    };
    int32_t index = 0;
    for (const RingStep& step : steps)
    {
        if (step.bytes > 0)
        {
            uint8_t* at = ring.Allocate(uint32_t(step.bytes));
            // The pointer is turned into an offset from the ring's base, with null mapped to -1,
            // so one comparison covers both placement and refusal.
            EXPECT_EQ(step.offset, at == nullptr ? -1 : int32_t(at - ring.GetData())) << "step " << index;
        }
        else
            ring.Release(uint32_t(-step.bytes));
        EXPECT_EQ(step.read, ring.GetReadPosition()) << "step " << index;
        EXPECT_EQ(step.write, ring.GetWritePosition()) << "step " << index;
        EXPECT_EQ(step.wrapped, ring.IsWrapped()) << "step " << index;
        ++index;
    }
}

// Lives at namespace scope because the hook is a plain function that carries no state. SetUp
// clears it, so each test sees its own lines.
std::vector<std::string> s_Console;

bool RecordConsole(int, const char* format, va_list args)
{
    char line[512];
    // Formats into a fixed buffer, so a line keeps at most 511 characters. A very long temporary
    // folder path would cut the failure messages that are compared in full.
    vsnprintf(line, sizeof(line), format, args);
    s_Console.push_back(line);
    return false;
}

using gfxtest::RecordError;
using gfxtest::s_Errors;

// Records each texture creation with its first byte.
class UploadRecordingDevice : public RecordingGfxDevice
{
public:
    // Flattens the call into one string such as "2D 11 4096 256x4 mips 1 first 0". The first byte
    // shows which file range reached the device; with size 0 the data is not read and -1 is
    // written instead.
    void CreateTexture2DWithData(TextureID texture, const void* data, uint32_t size, int32_t width, int32_t height,
                                 GfxTextureFormat, int32_t mips, GfxTextureUploadFlags) override
    {
        calls.push_back("2D " + std::to_string(texture) + " " + std::to_string(size) + " " + std::to_string(width) + "x" +
            std::to_string(height) + " mips " + std::to_string(mips) + " first " +
            std::to_string(size != 0 ? static_cast<const uint8_t*>(data)[0] : -1));
    }
    void CreateCubemapWithData(TextureID texture, const void*, uint32_t size, int32_t faceSize, GfxTextureFormat, int32_t,
                               GfxTextureUploadFlags) override
    {
        calls.push_back("cube " + std::to_string(texture) + " " + std::to_string(size) + " " + std::to_string(faceSize));
    }
    // Labels go into the same list as the creations, so a test can check that the label follows
    // the texture it names.
    void SetTextureDebugLabel(TextureID texture, const char* label) override
    {
        calls.push_back("label " + std::to_string(texture) + " " + label);
    }
};

// Gives each test a fresh queue, read manager, file system and folder. A test queues commands,
// calls Step to issue reads, calls WaitForReads until the bytes are there, then calls Step again
// to upload; the recording device and the two log lists hold the results.
class AsyncUploadQueueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Console.clear();
        s_Errors.clear();
        SetPrintConsoleHook(&RecordConsole);
        RegisterLogMessageCallback(&RecordError);
        CreateFileSystem();
        CreateAsyncReadManager();
        // The process id in the folder name keeps test processes running at the same time from
        // overwriting each other's files.
        m_Folder = std::filesystem::temp_directory_path() / ("vorna-async-upload-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        m_Queue = new AsyncUploadQueue();
    }
    void TearDown() override
    {
        // Teardown runs against the order of SetUp: the queue goes while the read manager still
        // exists, and the read manager goes before the file system.
        delete m_Queue;
        DestroyAsyncReadManager();
        DestroyFileSystem();
        // The folder is removed after the read manager is gone, so no read is still working on a
        // file in it.
        std::filesystem::remove_all(m_Folder);
        // The hook table is global state. Resetting it keeps the hooks of the conversion test from
        // acting in the tests that follow.
        SetAsyncUploadTextureHooks(nullptr);
        UnregisterLogMessageCallback(&RecordError);
        SetPrintConsoleHook(nullptr);
    }

    // A file of `size` bytes whose byte i is (i + seed) & 0xFF.
    std::string WriteFile(const char* name, size_t size, uint8_t seed)
    {
        const std::string path = (m_Folder / name).string();
        std::vector<char> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = char((i + seed) & 0xFF);
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(size));
        return path;
    }

    // Fills a free command for a 2D texture and queues it without running a step. The returned
    // command is what the tests watch for completion.
    AsyncUploadCommand* Queue2D(int32_t texture, const std::string& path, int64_t bytes, int64_t offset = 0,
                                const char* name = "")
    {
        AsyncUploadCommand* command = m_Queue->GetFreeCommand();
        command->textureId = texture;
        command->imageBytes = bytes;
        command->width = 256;
        // A row is taken as 1024 bytes, 256 pixels of 4 bytes, so 4096 bytes give a height of 4
        // and 1.5 MB gives 1536. Sizes should be multiples of 1024, since the division drops the
        // rest.
        command->height = int32_t(bytes / 1024);
        command->format = 4;
        // The shift binds tighter than the or, so the kind is moved into its bits first and then
        // combined with the 1 in the low bits.
        command->description = 1 | kAsyncUploadKind2D << kAsyncUploadKindShift;
        command->path = path.c_str();
        command->fileOffset = offset;
        command->debugName = name;
        return m_Queue->QueueTextureUpload(command);
    }

    // Steps with the given slice until the read manager finished every read issued.
    void Step(int32_t sliceMs, int32_t bufferMB = 1, int32_t target = 0)
    {
        // Runs exactly one step. The default buffer is 1 MB, and a target of 0 matches none of the
        // texture ids the tests use.
        m_Queue->AsyncResourceUpload(m_Device, sliceMs, bufferMB, target);
    }
    // Blocks until the reads issued so far are finished, by sending one more request behind them.
    // It uploads nothing itself: the finished bytes reach the device in a later step.
    void WaitForReads()
    {
        // The byte read here is discarded; it just gives the request somewhere to write.
        static uint8_t byte = 0;
        AsyncReadCommand flush;
        flush.type = kAsyncReadFile;
        flush.path = WriteFile("flush", 1, 0).c_str();
        flush.buffer = &byte;
        flush.size = 1;
        // The read thread serves requests in order: one after ours finishes after them.
        GetAsyncReadManager().Request(flush);
        // The request lives on this function's stack, so the function must not return before the
        // read manager is done with it.
        GetAsyncReadManager().WaitForRequest(flush);
    }
    // Picks the texture calls out of everything the device recorded, keeping their order. A
    // command that is also labelled contributes two entries, which matters wherever a test
    // compares the size.
    std::vector<std::string> Uploads() const
    {
        std::vector<std::string> found;
        for (const std::string& call : m_Device.calls)
            if (call.rfind("2D", 0) == 0 || call.rfind("cube", 0) == 0 || call.rfind("label", 0) == 0)
                found.push_back(call);
        return found;
    }

    std::filesystem::path m_Folder;
    AsyncUploadQueue* m_Queue = nullptr;
    UploadRecordingDevice m_Device;
};

// Follows one oversized command through its whole life: parked at the first step, read at the
// second, uploaded at the third. The ring goes from 1 MB to 2 MB to nothing.
TEST_F(AsyncUploadQueueTest, ATextureLargerThanTheBufferGrowsTheRingAndAnIdleStepFreesIt)
{
    const int64_t bytes = 3 << 19; // 1.5 MB
    const std::string path = WriteFile("large", size_t(bytes), 7);
    AsyncUploadCommand* command = Queue2D(11, path, bytes, 0, "Large");
    // The count is taken before any step runs, so it stands for the state in which the upload is
    // still to come. Read later, it could already include the completion being tested for.
    const int32_t counter = command->completionCount.load();
    Step(100);
    EXPECT_EQ(1u << 20, m_Queue->GetRingSize());
    // 1.5 MB cannot fit in the 1 MB ring of the first step, so the command is set aside instead of
    // being dropped.
    EXPECT_TRUE(m_Queue->HasParkedCommand());
    Step(100);
    // The second step replaces the ring with one of 2 MB, which holds the 1,572,864 bytes, and the
    // parked command gets its read.
    EXPECT_EQ(2u << 20, m_Queue->GetRingSize());
    EXPECT_FALSE(m_Queue->HasParkedCommand());
    EXPECT_EQ(1u, m_Queue->GetReadsIssued());
    WaitForReads();
    Step(100);
    EXPECT_TRUE(AsyncUploadQueue::HasUploadCompleted(*command, counter));
    EXPECT_EQ((std::vector<std::string>{"2D 11 1572864 256x1536 mips 1 first 7", "label 11 Large"}), Uploads());
    // Nothing left: this step freed the ring.
    EXPECT_EQ(0u, m_Queue->GetRingSize());
    // The largest size is remembered after the ring itself has been freed.
    EXPECT_EQ(2u << 20, m_Queue->GetLargestRingSize());
    // The value falls back to 0 once the upload is done, so it counts reads still being handled
    // and is not a running total.
    EXPECT_EQ(0u, m_Queue->GetReadsIssued());
    EXPECT_TRUE(s_Errors.empty());
}

// Steps of an idle queue change nothing; a command queued after them is read at the next step.
TEST_F(AsyncUploadQueueTest, IdleStepsLeaveTheQueueIdleAndTheNextCommandIsReadAtOnce)
{
    for (int i = 0; i < 3; ++i)
        Step(100);
    // No ring is allocated while there is nothing to load; the first queued command brings it into
    // being.
    EXPECT_EQ(0u, m_Queue->GetRingSize());
    EXPECT_EQ(0u, m_Queue->GetReadsIssued());
    EXPECT_EQ(0u, m_Queue->GetCommandsQueued());
    const std::string path = WriteFile("afteridle", 1024, 3);
    AsyncUploadCommand* command = Queue2D(12, path, 1024, 0, "");
    const int32_t counter = command->completionCount.load();
    Step(100);
    EXPECT_NE(0u, m_Queue->GetRingSize());
    // The read goes out in the very step that first sees the command, so the idle steps before it
    // cost no delay.
    EXPECT_EQ(1u, m_Queue->GetReadsIssued());
    WaitForReads();
    Step(100);
    EXPECT_TRUE(AsyncUploadQueue::HasUploadCompleted(*command, counter));
    EXPECT_EQ(1u, Uploads().size());
    Step(100);
    EXPECT_EQ(0u, m_Queue->GetRingSize());
    EXPECT_TRUE(s_Errors.empty());
}

// Mixes two bad reads with a good one in a single step. The bad ones must neither block the queue
// nor keep their callers waiting.
TEST_F(AsyncUploadQueueTest, FailedAndRefusedReadsCompleteTheirCommandsAndLaterUploadsProceed)
{
    const std::string path = WriteFile("small", 4096, 1);
    AsyncUploadCommand* missing = Queue2D(11, (m_Folder / "missing").string(), 4096, 0, "Missing");
    // A range from asset data running past the end of the file is refused before reading.
    AsyncUploadCommand* pastEnd = Queue2D(12, path, 4096, 1024, "PastEnd");
    // This range ends at 1024 + 2048 = 3072, inside the 4096 bytes of the file; the one before it
    // would end at 5120.
    AsyncUploadCommand* good = Queue2D(13, path, 2048, 1024, "Good");
    const int32_t counters[3] = {missing->completionCount.load(), pastEnd->completionCount.load(),
                                 good->completionCount.load()};
    Step(100);
    // The refused range counts as an issued read like the other two, so it passes through the same
    // completion path.
    EXPECT_EQ(3u, m_Queue->GetReadsIssued());
    WaitForReads();
    Step(100);
    // Completion says that the queue is finished with a command, not that a texture exists. The
    // failures show up in the console lines and in the missing device calls.
    EXPECT_TRUE(AsyncUploadQueue::HasUploadCompleted(*missing, counters[0]));
    EXPECT_TRUE(AsyncUploadQueue::HasUploadCompleted(*pastEnd, counters[1]));
    EXPECT_TRUE(AsyncUploadQueue::HasUploadCompleted(*good, counters[2]));
    EXPECT_EQ((std::vector<std::string>{"async texture load: failed to load Missing from " + (m_Folder / "missing").string() + "\n",
                                        "async texture load: failed to load PastEnd from " + path + "\n"}),
              s_Console);
    // Byte 1024 of the file is (1024 + 1) & 0xFF.
    EXPECT_EQ((std::vector<std::string>{"2D 13 2048 256x2 mips 1 first 1", "label 13 Good"}), Uploads());
}

// The time slice limits uploads and not reads, so loading goes on even when a frame has no time
// left for the device.
TEST_F(AsyncUploadQueueTest, AZeroSliceUploadsNothingButStillIssuesReads)
{
    const std::string path = WriteFile("tex", 256 * 256 * 4, 3);
    AsyncUploadCommand* command = Queue2D(11, path, 256 * 256 * 4);
    const int32_t counter = command->completionCount.load();
    Step(0);
    EXPECT_EQ(1u, m_Queue->GetReadsIssued());
    WaitForReads();
    // The bytes have arrived by now, so the zero slice is all that holds the upload back.
    Step(0);
    EXPECT_FALSE(AsyncUploadQueue::HasUploadCompleted(*command, counter));
    EXPECT_TRUE(Uploads().empty());
    // The finished read stayed in the ring through the empty step; a real slice uploads it without
    // reading again.
    Step(100);
    EXPECT_EQ(1u, Uploads().size());
}

TEST_F(AsyncUploadQueueTest, UploadingStopsAfterTheWaitTargetAndWaitingReturnsAtOnceWhenDone)
{
    const std::string path = WriteFile("tex", 8192, 0);
    AsyncUploadCommand* first = Queue2D(11, path, 4096);
    // The second texture takes the other half of the file, bytes 4096 to 8191, ending exactly at
    // its end.
    AsyncUploadCommand* second = Queue2D(12, path, 4096, 4096);
    const int32_t firstCounter = first->completionCount.load();
    const int32_t secondCounter = second->completionCount.load();
    Step(100);
    WaitForReads();
    // Both reads are finished and the slice is ample, so the target 11 is what stops the step
    // after the first texture.
    Step(100, 1, 11);
    EXPECT_EQ(std::vector<std::string>{"2D 11 4096 256x4 mips 1 first 0"}, Uploads());
    EXPECT_FALSE(AsyncUploadQueue::HasUploadCompleted(*second, secondCounter));

    // Already done: no further step runs, so the second stays where it is.
    m_Queue->WaitForAsyncUpload(m_Device, 11, *first, firstCounter, 1);
    EXPECT_EQ(1u, Uploads().size());
    // Waiting for the second steps until it is uploaded.
    m_Queue->WaitForAsyncUpload(m_Device, 12, *second, secondCounter, 1);
    EXPECT_TRUE(AsyncUploadQueue::HasUploadCompleted(*second, secondCounter));
    EXPECT_EQ(2u, Uploads().size());
    // A command that was never queued cannot hang the caller once the queue is idle.
    Step(100);
    // Taken from the free commands but not queued, so no step could complete it. The wait has to
    // notice that the queue has no work and return.
    AsyncUploadCommand* stray = m_Queue->GetFreeCommand();
    m_Queue->WaitForAsyncUpload(m_Device, 0, *stray, stray->completionCount.load(), 1);
    EXPECT_EQ(0u, m_Queue->GetRingSize());
}

// Queues 40 commands against a smaller number of read slots, so slots must be reused several times
// without changing the upload order.
TEST_F(AsyncUploadQueueTest, MoreCommandsThanReadSlotsWaitTheirTurnAndUploadInOrder)
{
    const std::string path = WriteFile("many", 40 * 1024, 0);
    std::vector<AsyncUploadCommand*> commands;
    std::vector<int32_t> counters;
    for (int32_t i = 0; i < 40; ++i)
    {
        commands.push_back(Queue2D(100 + i, path, 1024, 1024 * i));
        counters.push_back(commands.back()->completionCount.load());
    }
    Step(100);
    // One read per slot; the rest wait in the queue.
    EXPECT_EQ(uint32_t(AsyncUploadQueue::kReadSlots), m_Queue->GetReadsIssued());
    // The limit of six rounds turns a stalled queue into a failed assertion below instead of an
    // endless loop.
    for (int32_t step = 0; step < 6 && Uploads().size() < 40; ++step)
    {
        WaitForReads();
        Step(100);
    }
    // An assertion that ends the test, because the loop below indexes the list up to entry 39.
    ASSERT_EQ(40u, Uploads().size());
    for (int32_t i = 0; i < 40; ++i)
    {
        EXPECT_TRUE(AsyncUploadQueue::HasUploadCompleted(*commands[size_t(i)], counters[size_t(i)])) << i;
        // Texture i reads the file from byte 1024 i, whose value is (1024 i) & 0xFF = 0.
        EXPECT_EQ("2D " + std::to_string(100 + i) + " 1024 256x1 mips 1 first 0", Uploads()[size_t(i)]) << i;
    }
}

// Drives the global queue through the player loop entry point, which takes its slice and buffer
// size from the settings source instead of from arguments.
TEST_F(AsyncUploadQueueTest, TheFrameStepUsesTheQualityLevelsSliceAndBuffer)
{
    SetAsyncUploadSettingsSource([](int32_t& slice, int32_t& buffer) {
        slice = 0;
        buffer = 2;
    });
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    // The player loop step receives no device, so the recording one is installed as the current
    // device and the previous one is put back at the end.
    InstallGfxDevice(&m_Device);
    AsyncUploadQueue& queue = GetAsyncUploadQueue();
    AsyncUploadCommand* command = queue.GetFreeCommand();
    command->textureId = 11;
    command->imageBytes = 1024;
    command->description = 1 | kAsyncUploadKind2D << kAsyncUploadKindShift;
    command->path = WriteFile("tex", 1024, 0).c_str();
    queue.QueueTextureUpload(command);
    AsyncUploadQueue::PlayerLoopStep();
    // The buffer setting of 2 gives a ring of 2 MB, which shows that the source was consulted.
    EXPECT_EQ(2u << 20, queue.GetRingSize());
    EXPECT_EQ(1u, queue.GetReadsIssued());
    WaitForReads();
    AsyncUploadQueue::PlayerLoopStep();
    // The read is done, but the source's slice of 0 allows no upload.
    EXPECT_TRUE(Uploads().empty());
    // Without a source the step falls back to settings that do allow uploading, and the waiting
    // texture goes through.
    SetAsyncUploadSettingsSource(nullptr);
    AsyncUploadQueue::PlayerLoopStep();
    AsyncUploadQueue::PlayerLoopStep();
    EXPECT_EQ(1u, Uploads().size());
    // TearDown does not delete this queue as it does m_Queue, so the test leaves it with no ring.
    EXPECT_EQ(0u, queue.GetRingSize());
    InstallGfxDevice(previous);
}

// At namespace scope because the conversion hook is a lambda without captures and could not write
// to a local of the test.
AsyncUploadCommand* s_Converted = nullptr;

TEST_F(AsyncUploadQueueTest, ConversionsRunBeforeTheUploadAndOtherKindsFail)
{
    // Static because the queue is handed its address and TearDown resets the hooks after the test
    // body has ended, when a local table would already be gone.
    static const AsyncUploadTextureHooks hooks = {
        [](GfxDevice& device, const AsyncUploadCommand& command) {
            // Uploads from the converted image and not from the bytes read, so the recorded first
            // byte reveals whether the conversion ran beforehand.
            device.CreateTexture2DWithData(command.textureId, command.convertedImages[0], command.converted[0].bytes,
                                           command.width, command.height, GfxTextureFormat(command.format), 1, GfxTextureUploadFlags::None);
            return true;
        },
        [](GfxDevice&, const AsyncUploadCommand&) { return false; },
        [](int32_t) { return 0u; },
        [](AsyncUploadCommand& command) {
            s_Converted = &command;
            // The converted image: each read byte plus 100.
            for (uint32_t i = 0; i < command.converted[0].bytes; ++i)
                command.convertedImages[0][i] = uint8_t(command.data[i] + 100);
        },
    };
    SetAsyncUploadTextureHooks(&hooks);
    const std::string path = WriteFile("tex", 4096, 5);
    AsyncUploadCommand* converted = m_Queue->GetFreeCommand();
    converted->textureId = 11;
    converted->imageBytes = 1024;
    converted->width = 16;
    converted->height = 16;
    converted->description = 1 | kAsyncUploadKind2D << kAsyncUploadKindShift | kAsyncUploadNeedsConversion;
    // The size of the output image, which the conversion hook uses as its loop bound: 16 x 16
    // pixels of 4 bytes are 1024.
    converted->converted[0].bytes = 1024;
    converted->path = path.c_str();
    m_Queue->QueueTextureUpload(converted);
    AsyncUploadCommand* unknownKind = Queue2D(12, path, 1024);
    // Overwrites the kind after queueing but before the first step, so the step meets a command of
    // kind 3.
    unknownKind->description = 1 | 3u << kAsyncUploadKindShift;
    Step(100);
    WaitForReads();
    Step(100);
    EXPECT_EQ(converted, s_Converted);
    // The file starts with its seed 5 and the conversion adds 100, hence 105. The command of kind
    // 3 leaves no device call, only the one error below.
    EXPECT_EQ(std::vector<std::string>{"2D 11 1024 16x16 mips 1 first 105"}, Uploads());
    EXPECT_EQ(std::vector<std::string>{"AsyncResourceUpload failed."}, s_Errors);
}
} // namespace
