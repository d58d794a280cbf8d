/*
 * Implements the helpers the file tests share: temporary folders, captured output, small disk
 * functions and the fixtures. The disk functions use the standard library and system calls
 * directly, so what they report does not depend on the file system under test.
 */
#include "FilesTestSupport.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Utilities/Logging.h"

// The console hook gets no user pointer, so the active capture is found through this variable.
// Only one capture can therefore be active at a time.
static OutputCapture* s_Capture = nullptr;

TempFolder::TempFolder()
{
    char pattern[] = "/tmp/vorna-files-XXXXXX";
    const char* made = mkdtemp(pattern);
    // mkdtemp returns null on failure. The path is then empty, which FileSystemTest::SetUp turns
    // into a failed test and the destructor skips.
    m_Path = made != nullptr ? made : "";
}

static int RemoveItem(const char* path, const struct stat*, int, struct FTW*)
{
    return remove(path);
}

TempFolder::~TempFolder()
{
    // FTW_DEPTH visits a folder's contents before the folder, as remove needs it empty. FTW_PHYS
    // does not follow links, so a link is removed and its target is left alone.
    if (!m_Path.empty())
        nftw(m_Path.c_str(), RemoveItem, 16, FTW_DEPTH | FTW_PHYS);
}

OutputCapture::OutputCapture()
{
    s_Capture = this;
    SetPrintConsoleHook(&OnConsole);
    RegisterLogMessageCallback(&OnLog, this);
}

OutputCapture::~OutputCapture()
{
    UnregisterLogMessageCallback(&OnLog, this);
    SetPrintConsoleHook(nullptr);
    s_Capture = nullptr;
}

bool OutputCapture::OnConsole(int, const char* format, va_list args)
{
    // Text beyond 4095 characters is cut.
    char buffer[4096];
    va_list copy;
    // Formatting uses up an argument list, so a copy is read and the caller's list stays usable.
    va_copy(copy, args);
    vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    if (s_Capture != nullptr)
        s_Capture->m_Console.push_back(buffer);
    return false;
}

void OutputCapture::OnLog(const void* self, const char* message, const char*, LogType, bool)
{
    static_cast<OutputCapture*>(const_cast<void*>(self))->m_Logs.push_back(message);
}

bool OutputCapture::LogContains(const std::string& text) const
{
    for (const std::string& log : m_Logs)
    {
        if (log.find(text) != std::string::npos)
            return true;
    }
    return false;
}

void WriteFile(const std::string& path, const std::string& contents)
{
    // The stream closes when the function returns, so the bytes are on hand for whatever opens the
    // file next.
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Exists(const std::string& path)
{
    struct stat status;
    // lstat does not follow links, so a link counts as existing even when its target is gone.
    return lstat(path.c_str(), &status) == 0;
}

void FileSystemTest::SetUp()
{
    ASSERT_FALSE(m_Folder.Path().empty());
    CreateFileSystem();
}

void FileSystemTest::TearDown()
{
    DestroyFileSystem();
}

void AsyncReadFileSystemTest::SetUp()
{
    FileSystemTest::SetUp();
    CreateAsyncReadManager();
}

void AsyncReadFileSystemTest::TearDown()
{
    // Torn down in reverse order, so the read manager is gone before the file system.
    DestroyAsyncReadManager();
    FileSystemTest::TearDown();
}
