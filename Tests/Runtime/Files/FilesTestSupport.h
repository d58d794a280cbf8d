// Shared helpers of the file tests: a temporary folder per test, the file system, and
// captured console and log output.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Logging.h"

// A fresh folder under /tmp, removed with everything in it at destruction.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

// Collects console output and error/warning log texts while it exists.
class OutputCapture
{
public:
    OutputCapture();
    ~OutputCapture();
    const std::vector<std::string>& Console() const { return m_Console; }
    const std::vector<std::string>& Logs() const { return m_Logs; }
    bool LogContains(const std::string& text) const;

private:
    static bool OnConsole(int level, const char* format, va_list args);
    static void OnLog(const void* self, const char* message, const char* stack, LogType type, bool mainThread);

    std::vector<std::string> m_Console;
    std::vector<std::string> m_Logs;
};

// Test files on disk.
void WriteFile(const std::string& path, const std::string& contents);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);

// Every test runs with the file system created (and the read thread where asked for).
class FileSystemTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    TempFolder m_Folder;
};

// The same with the read thread running.
class AsyncReadFileSystemTest : public FileSystemTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};
