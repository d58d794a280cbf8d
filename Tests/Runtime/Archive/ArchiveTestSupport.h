// Shared pieces of the archive tests: a temporary folder with the file system, captured
// log texts, test data and hand-built containers.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Archive/ArchiveStorageFormat.h"
#include "Runtime/Utilities/Logging.h"

class ArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string& name) const { return m_Folder + "/" + name; }
    bool LogContains(const std::string& text) const;
    std::string m_Folder;
    std::vector<std::string> m_Logs;
private:
    static void OnLog(const void* self, const char* message, const char* stack, LogType type, bool mainThread);
};

std::vector<uint8_t> PatternData(size_t size, uint32_t seed);     // compressible
std::vector<uint8_t> RandomData(size_t size, uint32_t seed);      // incompressible
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

// One block of a hand-built container: its flags and uncompressed contents.
struct TestBlock
{
    uint16_t flags;
    std::vector<uint8_t> data;
};

// A current-layout container (blocks info uncompressed after the header) whose data
// stream is the blocks' contents in order; prefix bytes are put in front of it.
std::vector<uint8_t> BuildArchive(const std::vector<TestBlock>& blocks, const std::vector<ArchiveNode>& nodes,
                                  size_t prefix = 0, uint32_t version = 6);
std::vector<uint8_t> CompressLz4(const std::vector<uint8_t>& data);
std::vector<uint8_t> CompressLzma(const std::vector<uint8_t>& data);
// A legacy "VornaWeb"/"VornaRaw" file of one block holding data (stored as given).
std::vector<uint8_t> LegacyWeb(const char* signature, uint32_t version, const std::vector<uint8_t>& data,
                               uint32_t earlyPairs = 1);
// A legacy data stream: the directory, then each file filled with its name's first letter.
std::vector<uint8_t> LegacyDirectory(const std::vector<std::pair<std::string, uint32_t>>& files);
