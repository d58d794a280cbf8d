// The GI data files: their names, how they are opened (an archive folder tried again in the
// archive's "Lightmaps" folder), the loaders with their two messages and quiet mode, the engine's
// own kinds (chart maps, probe positions) with sizes the file does not hold refused before
// anything is allocated, and the page-cached stream the kit reads and writes through.
#include "Tests/Runtime/GI/GITestSupport.h"

#include <string>

#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/MemoryFileSystem.h"
#include "Runtime/GI/VornaGeoStream.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace gitest
{
namespace
{
// The first word adds up to 0xB4. Cases get file names through BuildGIFileName instead of spelling
// them out, so the value can change freely.
const Hash128 kHash(0x00000000000000AAull + 0x0A, 0x1);

TEST(GIDataFilesTest, NamesCarryTheFirstBytesFolderAndThePlatform)
{
    Hash128 hash;
    // Byte 0 supplies both the folder name and the first two digits of the file name; byte 15
    // supplies the last two.
    hash.u8[0] = 0x0A;
    hash.u8[15] = 0xFF;
    EXPECT_EQ("0a/0a0000000000000000000000000000ff.vis", BuildGIFileName(hash, "vis"));
    // Passing a platform appends its name as a second extension; -1 gives neo here.
    EXPECT_EQ("0a/0a0000000000000000000000000000ff.iws.neo", BuildGIFileName(hash, "iws", -1));
    struct Case
    {
        int32_t platform;
        const char* name;
    };
    // Both -1 and 5 map to neo, and numbers without a name of their own, such as 2, 4 and 6, give
    // nil.
    for (const Case& c : {Case{-1, "neo"}, Case{0, "ref"}, Case{1, "sse"}, Case{2, "nil"}, Case{4, "nil"}, Case{5, "neo"}, Case{6, "nil"}})
        EXPECT_STREQ(c.name, GetGIPlatformName(c.platform)) << c.platform;
}

TEST(GIDataFilesTest, AFileIsOpenedInItsFolderOrAnArchivesLightmapsFolder)
{
    TemporaryFolder folder;
    const core::string name = BuildGIFileName(kHash, "vis");
    ASSERT_TRUE(WriteBytes(folder.path, name, {1, 2, 3}));
    FileAccessor accessor;
    EXPECT_TRUE(OpenGIFile(accessor, folder.path.c_str(), name, false));
    accessor.Close();
    // An empty folder: the relative name alone, against the current directory.
    const core::string previous = GetFileSystem().SetCurrentDirectory(folder.path.c_str());
    EXPECT_TRUE(OpenGIFile(accessor, "", name, false));
    accessor.Close();
    GetFileSystem().SetCurrentDirectory(previous.c_str());

    // In an archive two levels below its root the file is looked for in the root's "Lightmaps".
    MemoryFileSystem* archive = new MemoryFileSystem("archive:/");
    ASSERT_TRUE(GetFileSystem().Mount(archive));
    {
        FileAccessor writer;
        // The file exists only below Lightmaps, so opening it through Levels/GI succeeds only by
        // way of the second place.
        ASSERT_TRUE(writer.OpenPath(("archive:/Lightmaps/" + std::string(name.c_str())).c_str(), kFileOpenWrite));
        uint64_t written = 0;
        writer.Write(3, "abc", &written);
        writer.Close();
    }
    EXPECT_TRUE(OpenGIFile(accessor, "archive:/Levels/GI", name, false));
    accessor.Close();
    {
        LogCapture log;
        EXPECT_FALSE(OpenGIFile(accessor, "archive:/Levels/GI", BuildGIFileName(kHash, "rgb"), false));
        // One message is logged even though more than one place may be tried, and it names the
        // relative file, not the folder.
        ASSERT_EQ(1u, log.messages.size());
        EXPECT_EQ("Failed opening GI file: '" + std::string(BuildGIFileName(kHash, "rgb").c_str()) + "'.\n", log.messages[0]);
    }
    {
        LogCapture log;
        EXPECT_FALSE(OpenGIFile(accessor, folder.path.c_str(), BuildGIFileName(kHash, "rgb"), true));
        EXPECT_TRUE(log.messages.empty());
    }
    // Unmounted before it is deleted, so the global file system does not keep a pointer to a dead
    // object.
    GetFileSystem().Unmount(archive);
    delete archive;
}

class GIDataLoaderTest : public testing::Test
{
protected:
    // A failing ASSERT leaves only this helper, not the case that called it.
    void Write(const char* extension, const std::vector<uint8_t>& bytes) { ASSERT_TRUE(WriteBytes(m_Folder.path, BuildGIFileName(kHash, extension), bytes)); }
    core::string Folder() const { return m_Folder.path.c_str(); }
    TemporaryFolder m_Folder;
};

// Packs the values in the machine's own byte order, four bytes each, to build file contents by
// hand.
std::vector<uint8_t> Ints(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

TEST_F(GIDataLoaderTest, ChartMapsAndProbePositionsReadOnlyWhatTheFileHolds)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loads;
        int32_t values;
    };
    std::vector<uint8_t> full = Ints({2, 2, 5, 6, 7, 8});
    std::vector<uint8_t> shortMap = Ints({2, 2, 5, 6, 7});
    // A map is width, height, then one integer per cell. A product of zero or less, as from 0 x 5
    // or -1 x 5, loads as an empty map, but -3 x -7 gives 21 and is refused. 0x10000 x 0x10000 is
    // 2^32, which would wrap to 0 in 32 bits and pass for an empty map.
    const Case maps[] = {
        {"width 0 height 5", Ints({0, 5}), true, 0},
        {"negative", Ints({-1, 5}), true, 0},
        {"two by two", full, true, 4},
        {"short", shortMap, false, 0},
        {"huge", Ints({0x10000, 0x10000, 1}), false, 0},
        {"both negative", Ints({-3, -7}), false, 0},
        {"no height", Ints({4}), false, 0},
    };
    for (const Case& c : maps)
    {
        Write("ecm", c.bytes);
        // Starts as null, so the check after a refused load also shows that no half-built map was
        // handed out.
        ChartMap* map = nullptr;
        // Created anew in each round, so the count of one message applies to a single file.
        LogCapture log;
        EXPECT_EQ(c.loads, LoadChartMap(map, Folder(), kHash, false)) << c.name;
        EXPECT_EQ(c.loads, map != nullptr) << c.name;
        if (map != nullptr)
        {
            EXPECT_EQ(c.values, map->width * map->height > 0 ? map->width * map->height : 0) << c.name;
            DestroyChartMap(map);
        }
        else
        {
            ASSERT_EQ(1u, log.messages.size()) << c.name;
            EXPECT_EQ("Failed reading from: '" + std::string(BuildGIFileName(kHash, "ecm").c_str()) + "'.\n", log.messages[0]) << c.name;
        }
    }
    // Ten announced, nine there.
    std::vector<uint8_t> positions = Ints({10});
    // A position takes 16 bytes after the 4-byte count. Nine make 148 bytes, while the announced
    // ten need 164.
    positions.resize(4 + 9 * 16);
    Write("pos", positions);
    ProbeSetPositions* read = nullptr;
    {
        LogCapture log;
        EXPECT_FALSE(LoadProbeSetPositions(read, Folder(), kHash, false));
        EXPECT_EQ(nullptr, read);
    }
    positions.resize(4 + 10 * 16);
    Write("pos", positions);
    ASSERT_TRUE(LoadProbeSetPositions(read, Folder(), kHash, false));
    EXPECT_EQ(10u, read->size());
    // The loader allocates the array and the caller has to give it back through the matching
    // function.
    DestroyProbeSetPositions(read);
    // A count far beyond the file is refused before the array is sized.
    Write("pos", Ints({0x7FFFFFFF}));
    // 0x7FFFFFFF positions of 16 bytes would come to nearly 32 GiB.
    LogCapture log;
    EXPECT_FALSE(LoadProbeSetPositions(read, Folder(), kHash, false));
}

TEST_F(GIDataLoaderTest, AnUnreadableFileWarnsUnlessQuietAndAMissingOneIsAnError)
{
    Write("rsc.neo", {0x74, 0x51, 0x10, 0xAD, 99, 0, 0, 0});
    Enlighten::RadSystemCore* core = nullptr;
    {
        LogCapture log;
        // The file exists and opens but its content is not accepted, so the message speaks of
        // reading, not of opening.
        EXPECT_FALSE(LoadRadSystemCore(core, Folder(), kHash, false, -1));
        ASSERT_EQ(1u, log.messages.size());
        EXPECT_EQ("Failed reading from: '" + std::string(BuildGIFileName(kHash, "rsc", -1).c_str()) + "'.\n", log.messages[0]);
    }
    {
        LogCapture log;
        // In quiet mode an unreadable file counts as success and the pointer stays null, so a
        // caller must test the pointer and not just the result.
        EXPECT_TRUE(LoadRadSystemCore(core, Folder(), kHash, true, -1));
        EXPECT_EQ(nullptr, core);
        EXPECT_TRUE(log.messages.empty());
    }
    LogCapture log;
    Enlighten::RadProbeSetCore* probeSet = nullptr;
    // Here no file was written at all, which gives the message about opening.
    EXPECT_FALSE(LoadRadProbeSetCore(probeSet, Folder(), kHash, false, -1));
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ("Failed opening GI file: '" + std::string(BuildGIFileName(kHash, "rpc", -1).c_str()) + "'.\n", log.messages[0]);
}

// Reads through the stream over a file of the given bytes.
class GeoStreamTest : public testing::Test
{
protected:
    void Open(const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(WriteBytes(m_Folder.path, "data", bytes));
        ASSERT_TRUE(m_File.OpenPath((m_Folder.path + "/data").c_str(), kFileOpenRead));
    }
    // Closes the file before the temporary folder that holds it is destroyed.
    ~GeoStreamTest() override { m_File.Close(); }

    TemporaryFolder m_Folder;
    FileAccessor m_File;
};

TEST_F(GeoStreamTest, ReadsAcrossPagesAndAShortReadClearsTheOkFlagForGood)
{
    std::vector<uint8_t> bytes(9000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    Open(bytes);
    VornaGeoStream stream(m_File);
    uint8_t eight[8];
    // Eight bytes at 4,092 straddle the page: read from the file directly.
    stream.SetPosition(4092);
    ASSERT_EQ(1u, stream.Read(eight, 8, 1));
    EXPECT_EQ(0, std::memcmp(eight, bytes.data() + 4092, 8));
    EXPECT_EQ(4100, stream.GetPosition());
    uint32_t word = 0;
    // Visits three different pages and then returns to the first, so the cached page has to be
    // replaced each time and must not serve stale bytes.
    for (int64_t at : {int64_t(0), int64_t(4096), int64_t(8192), int64_t(12)})
    {
        stream.SetPosition(at);
        ASSERT_EQ(1u, stream.Read(&word, 4, 1)) << at;
        EXPECT_EQ(0, std::memcmp(&word, bytes.data() + at, 4)) << at;
    }
    EXPECT_TRUE(stream.IsOk());
    EXPECT_FALSE(stream.IsEof());
    // Four bytes from 8998 would end at 9002, beyond the 9000 there are. The incomplete item is
    // not counted, and the result is 0.
    stream.SetPosition(8998);
    EXPECT_EQ(0u, stream.Read(&word, 4, 1));
    EXPECT_FALSE(stream.IsOk());
    // A later read succeeds again but does not restore the flag, so one check after a series of
    // reads covers them all.
    stream.SetPosition(0);
    EXPECT_EQ(1u, stream.Read(&word, 4, 1));
    EXPECT_FALSE(stream.IsOk());
    // Items of size zero give a count of 0, whatever number is asked for.
    EXPECT_EQ(0u, stream.Read(&word, 0, 4));
    // A byte count past the range fails instead of reading a wrapped, smaller one.
    VornaGeoStream huge(m_File);
    // 2^33 times 2^31 + 1 is 2^64 + 2^33, which wraps to 2^33 in 64 bits. A new stream is used
    // because the flag of the first one is already cleared.
    EXPECT_EQ(0u, huge.Read(&word, size_t(1) << 33, (size_t(1) << 31) + 1));
    EXPECT_FALSE(huge.IsOk());
    EXPECT_EQ(0, huge.GetPosition());
}

TEST_F(GeoStreamTest, WritesGatherInTheBufferAndLargeOnesGoStraightToTheFile)
{
    const std::string path = m_Folder.path + "/written";
    std::vector<uint8_t> large(6000);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = uint8_t(i * 3);
    {
        FileAccessor file;
        ASSERT_TRUE(file.OpenPath(path.c_str(), kFileOpenWrite));
        VornaGeoStream stream(file);
        const uint32_t head = 0x01020304;
        EXPECT_EQ(1u, stream.Write(&head, 4, 1));
        // The four bytes of the head are still waiting in the buffer, so they have to reach the
        // file before this block does, or the order would be wrong.
        EXPECT_EQ(1u, stream.Write(large.data(), large.size(), 1));
        EXPECT_EQ(3u, stream.Write("xyz", 1, 3));
        // Pushes out the last three bytes, which are still buffered; this has to happen before the
        // file is closed.
        EXPECT_TRUE(stream.Flush());
        EXPECT_TRUE(stream.IsOk());
        file.Close();
    }
    ASSERT_TRUE(m_File.OpenPath(path.c_str(), kFileOpenRead));
    // 4 + 6000 + 3 makes 6007 bytes, so nothing was lost or written twice.
    EXPECT_EQ(4u + large.size() + 3u, m_File.Size());
    VornaGeoStream stream(m_File);
    uint32_t head = 0;
    std::vector<uint8_t> middle(large.size());
    char tail[3];
    EXPECT_EQ(1u, stream.Read(&head, 4, 1));
    // A single item larger than a page must come back whole, with the stream's position right for
    // the tail that follows.
    EXPECT_EQ(1u, stream.Read(middle.data(), middle.size(), 1));
    EXPECT_EQ(3u, stream.Read(tail, 1, 3));
    EXPECT_EQ(0x01020304u, head);
    EXPECT_EQ(large, middle);
    EXPECT_EQ(0, std::memcmp(tail, "xyz", 3));
}
} // namespace
} // namespace gitest
