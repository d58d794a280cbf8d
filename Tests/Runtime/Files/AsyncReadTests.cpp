#include <memory>
#include <string>
#include <vector>

#include "FilesTestSupport.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/StreamedResource.h"

namespace
{
class AsyncReadTest : public AsyncReadFileSystemTest
{
protected:
    bool ReadAndWait(AsyncReadCommand& command, const std::string& path, void* buffer, uint64_t size, uint64_t offset = 0)
    {
        command.path = path;
        command.buffer = buffer;
        command.size = size;
        command.offset = offset;
        GetAsyncReadManager().Request(command);
        GetAsyncReadManager().WaitForRequest(command);
        return command.status == kAsyncReadDone;
    }
};
}

TEST_F(AsyncReadTest, FiveFilesStayOpenLeastRecentlyUsedFirstOut)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i)
    {
        paths.push_back(m_Folder / ("file" + std::to_string(i)));
        WriteFile(paths.back(), "contents " + std::to_string(i));
    }
    AsyncReadCommand command;
    char buffer[16] = {};
    for (const std::string& path : paths)
        ASSERT_TRUE(ReadAndWait(command, path, buffer, 10));
    EXPECT_EQ(GetAsyncReadManager().GetOpenCount(), 6u);
    // The sixth read pushed the first file out; the seventh read opens it again.
    ASSERT_TRUE(ReadAndWait(command, paths[0], buffer, 10));
    EXPECT_STREQ(buffer, "contents 0");
    EXPECT_EQ(GetAsyncReadManager().GetOpenCount(), 7u);
    // The last five stay cached.
    ASSERT_TRUE(ReadAndWait(command, paths[5], buffer, 10));
    EXPECT_EQ(GetAsyncReadManager().GetOpenCount(), 7u);
    // Closing a path drops it from the cache; a path that is not cached closes quietly.
    GetAsyncReadManager().RequestByPath(paths[5].c_str());
    GetAsyncReadManager().RequestByPath((m_Folder / "never").c_str());
    ASSERT_TRUE(ReadAndWait(command, paths[5], buffer, 10));
    EXPECT_EQ(GetAsyncReadManager().GetOpenCount(), 8u);
}

TEST_F(AsyncReadTest, RequestsCompleteInOrderWithTheirStatus)
{
    const std::string path = m_Folder / "data";
    WriteFile(path, "0123456789");
    AsyncReadCommand commands[4];
    char buffers[4][8] = {};
    const uint64_t sizes[4] = { 4, 4, 20, 2 };
    const uint64_t offsets[4] = { 0, 6, 0, 8 };
    for (int i = 0; i < 4; ++i)
    {
        commands[i].path = i == 3 ? m_Folder / "missing" : path;
        commands[i].buffer = buffers[i];
        commands[i].size = sizes[i] > 8 ? 8 : sizes[i];
        commands[i].offset = offsets[i];
    }
    commands[2].size = 20;
    std::vector<char> big(20);
    commands[2].buffer = big.data();
    OutputCapture capture;
    for (AsyncReadCommand& command : commands)
        GetAsyncReadManager().Request(command);
    // Requests are performed in order, so waiting for the last covers the others.
    GetAsyncReadManager().WaitForRequest(commands[3]);
    EXPECT_EQ(commands[0].status, kAsyncReadDone);
    EXPECT_EQ(commands[1].status, kAsyncReadDone);
    EXPECT_EQ(commands[2].status, kAsyncReadFailed);
    EXPECT_EQ(commands[3].status, kAsyncReadFailed);
    EXPECT_EQ(std::string(buffers[0], 4), "0123");
    EXPECT_EQ(std::string(buffers[1], 4), "6789");
    EXPECT_TRUE(capture.LogContains("Could not open file " + (m_Folder / "missing") + " for read"));
    // Waiting on a completed command returns at once.
    GetAsyncReadManager().WaitForRequest(commands[0]);
}

namespace
{
struct RecordingTransfer
{
    std::vector<std::string> names;
    template<class T>
    void Transfer(T&, const char* name)
    {
        names.push_back(name);
    }
};
}

TEST(StreamedResource, TransfersItsFieldsInOrder)
{
    StreamedResource resource;
    RecordingTransfer transfer;
    resource.Transfer(transfer);
    EXPECT_EQ(transfer.names, (std::vector<std::string> { "m_Source", "m_Offset", "m_Size" }));
    StreamedResource other = resource;
    EXPECT_EQ(other, resource);
    other.m_Size = 1;
    EXPECT_NE(other, resource);
}

// A requester that polls the status may let the command go the moment it reads done, while the
// reading thread is still in its completion: the completion touches nothing of the command after
// the status (the thread sanitizer sees the free race with any later read).
TEST_F(AsyncReadTest, ACommandFreedAsSoonAsItsStatusReadsDoneIsNotTouchedAgain)
{
    const std::string path = m_Folder / "data";
    WriteFile(path, "0123456789");
    char buffer[4] = {};
    for (int i = 0; i < 200; ++i)
    {
        auto command = std::make_unique<AsyncReadCommand>();
        command->path = path;
        command->buffer = buffer;
        command->size = 4;
        GetAsyncReadManager().Request(*command);
        while (command->status.load() == kAsyncReadQueued)
        {
        }
        ASSERT_EQ(command->status.load(), kAsyncReadDone);
        command.reset();
    }
    EXPECT_EQ(std::string(buffer, 4), "0123");
}
