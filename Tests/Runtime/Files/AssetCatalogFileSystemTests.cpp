/*
 * Checks the read-only file system that serves the files of a bundle's DataAssets folder under the
 * "res:" prefix. The fixture builds a real folder on disk and mounts it, so paths opened through
 * FileAccessor and FileSystemEntry reach the catalog handler. Some tests also build a handler of
 * their own to ask it directly for asset names, or to point it at a folder without DataAssets. The
 * tests cover which paths name an asset, how reads and seeks move the position, and that writing,
 * creating, deleting and listing are refused.
 */
#include <sys/stat.h>
#include <thread>

#include "FilesTestSupport.h"
#include "Runtime/Files/AssetCatalogFileSystemHandler.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileEntryInfo.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Sixty characters: the offsets in the read and seek tests are worked out from this length.
const std::string kAssetText = "0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmn";

// A bundle folder with DataAssets holding "level", an empty "empty" and "sub/deep".
class AssetCatalogTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        mkdir((m_Folder / "DataAssets").c_str(), 0755);
        mkdir((m_Folder / "DataAssets/sub").c_str(), 0755);
        WriteFile(m_Folder / "DataAssets/level", kAssetText);
        WriteFile(m_Folder / "DataAssets/empty", "");
        WriteFile(m_Folder / "DataAssets/sub/deep", "deep");
        // A real file next to DataAssets. A path that climbed out of the catalog would find it, so
        // the lookups in the escape test cannot fail merely because nothing is there.
        WriteFile(m_Folder / "outside", "secret");
        MountDataAssets(m_Folder.Path().c_str());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the mount goes first, then the base fixture's part.
        UnmountDataAssets();
        FileSystemTest::TearDown();
    }
};

// Expects ReadAt to succeed and returns the count it reported. Starting from 99 shows that the
// count is written even when no byte is read. The buffer takes at most 128 bytes, so a caller must
// not have more than that read.
uint64_t ReadCount(FileAccessor& file, uint64_t position, uint64_t length)
{
    char buffer[128] = {};
    uint64_t count = 99;
    EXPECT_TRUE(file.ReadAt(position, length, buffer, &count));
    return count;
}
}

TEST_F(AssetCatalogTest, PrefixWithAnyNumberOfSlashesNamesOneAsset)
{
    // Serves only the AssetName checks, while the paths opened below go through the mounted file
    // system.
    AssetCatalogFileSystemHandler handler("res:", m_Folder.Path().c_str());
    for (const char* path : {"res:level", "res:/level", "res:///level"})
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(core::string("level"), handler.AssetName(path));
        FileAccessor file;
        ASSERT_TRUE(file.OpenPath(path, kFileOpenRead));
        EXPECT_EQ(kAssetText.size(), file.Size());
        EXPECT_STREQ("AssetCatalog", file.Entry().Handler()->GetName());
    }
    FileSystemEntry deep("res:sub/deep");
    EXPECT_TRUE(deep.Exists());
    EXPECT_EQ(4u, deep.Size());
    FileSystemEntry empty("res:empty");
    // Both an empty and a missing asset have size 0, so only Exists tells them apart.
    EXPECT_TRUE(empty.Exists());
    EXPECT_EQ(0u, empty.Size());
}

TEST_F(AssetCatalogTest, NamesThatWouldLeaveTheCatalogMakeNoAsset)
{
    AssetCatalogFileSystemHandler handler("res:", m_Folder.Path().c_str());
    // These either name nothing, climb above the catalog or end at its root.
    // "res:sub/../../outside" goes one level down, back to the root and then above it, while
    // "res:sub/.." stops at the root, which is a folder and no asset.
    for (const char* path : {"res:", "res:///", "res:../outside", "res:sub/../../outside", "res:sub/.."})
    {
        SCOPED_TRACE(path);
        EXPECT_TRUE(handler.AssetName(path).empty());
        FileSystemEntry entry(path);
        EXPECT_FALSE(entry.Exists());
        FileAccessor file;
        EXPECT_FALSE(file.OpenPath(path, kFileOpenRead));
    }
    // The folder is there on disk, but only files count as assets.
    FileSystemEntry folder("res:sub");
    EXPECT_FALSE(folder.Exists());
    FileSystemEntry missing("res:missing");
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(0u, missing.Size());
}

TEST_F(AssetCatalogTest, ReadsStopAtTheEndAndMoveThePosition)
{
    FileAccessor file;
    ASSERT_TRUE(file.OpenPath("res:level", kFileOpenRead));
    const uint64_t length = kAssetText.size();
    // Position 50 of 60 leaves ten bytes of the hundred asked for. A short read is a success with
    // a smaller count, and ReadAt leaves the position behind the last byte read.
    EXPECT_EQ(10u, ReadCount(file, length - 10, 100));
    EXPECT_EQ(length, file.Tell());
    EXPECT_EQ(0u, ReadCount(file, length + 5, 4));
    char buffer[8] = {};
    uint64_t count = 0;
    // Needed because ReadAt has moved the position.
    ASSERT_TRUE(file.Seek(0, kSeekBegin));
    ASSERT_TRUE(file.Read(4, buffer, &count));
    EXPECT_EQ(4u, count);
    EXPECT_EQ("0123", std::string(buffer, 4));
    ASSERT_TRUE(file.Read(3, buffer, &count));
    EXPECT_EQ("456", std::string(buffer, 3));
    EXPECT_TRUE(file.Close());

    FileAccessor empty;
    ASSERT_TRUE(empty.OpenPath("res:empty", kFileOpenRead));
    EXPECT_EQ(0u, ReadCount(empty, 0, 16));
}

TEST_F(AssetCatalogTest, SeekOriginsAndRefusals)
{
    FileAccessor file;
    ASSERT_TRUE(file.OpenPath("res:level", kFileOpenRead));
    const uint64_t length = kAssetText.size();
    // From kSeekEnd the offset counts backwards: 4 gives 60 - 4 = 56, and -1 would give 61, past
    // the end. The end itself is allowed, one byte more is not, and 20 - 21 falls before the
    // start. A refused seek, also one with an unknown origin, leaves the position at 20.
    struct Case
    {
        int64_t offset;
        uint32_t origin;
        bool succeeds;
        uint64_t position;
    };
    // Each case starts at position 20.
    const Case cases[] = {
        {0, kSeekEnd, true, length},
        {4, kSeekEnd, true, length - 4},
        {5, kSeekBegin, true, 5},
        {-5, kSeekCurrent, true, 15},
        {7, kSeekCurrent, true, 27},
        {static_cast<int64_t>(length) + 1, kSeekBegin, false, 20},
        {-1, kSeekEnd, false, 20},
        {-21, kSeekCurrent, false, 20},
        {3, 0, false, 20},
        {3, 7, false, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.offset << " from origin " << c.origin);
        // Sets the start anew, so no case depends on where the one before it ended.
        ASSERT_TRUE(file.Seek(20, kSeekBegin));
        EXPECT_EQ(c.succeeds, file.Seek(c.offset, c.origin));
        EXPECT_EQ(c.position, file.Tell());
    }
}

TEST_F(AssetCatalogTest, EverythingButReadingFails)
{
    FileAccessor writer;
    EXPECT_FALSE(writer.OpenPath("res:level", kFileOpenWrite));
    EXPECT_FALSE(writer.OpenPath("res:level", kFileOpenReadWrite));
    EXPECT_FALSE(writer.OpenPath("res:level", kFileOpenAppend));

    FileAccessor file;
    ASSERT_TRUE(file.OpenPath("res:level", kFileOpenRead));
    uint64_t written = 0;
    EXPECT_FALSE(file.Write(1, "x", &written));
    EXPECT_FALSE(file.WriteAt(0, 1, "x", &written));
    EXPECT_FALSE(file.Truncate(1));

    FileSystemEntry created("res:created");
    EXPECT_FALSE(created.CreateFile());
    EXPECT_FALSE(created.CreateDirectory());
    FileSystemEntry level("res:level");
    EXPECT_FALSE(level.Delete(false));
    EXPECT_FALSE(level.IsDirectory());
    // Asks the disk itself, since a refused Delete must also have left the file in place.
    EXPECT_TRUE(Exists(m_Folder / "DataAssets/level"));
    dynamic_array<FileEntryInfo> list(kMemFile);
    // The catalog cannot be listed, although its folder has files in it.
    EXPECT_FALSE(GetFileSystem().Enumerate("res:", list, true, 0));
    EXPECT_TRUE(list.empty());
}

TEST_F(AssetCatalogTest, WithoutTheFolderEveryLookupSaysSoAndFails)
{
    TempFolder bare;
    // Built on an empty folder and called directly, so the mounted catalog plays no part.
    AssetCatalogFileSystemHandler handler("res:", bare.Path().c_str());
    OutputCapture output;
    FileSystemEntry entry("res:/level");
    EXPECT_FALSE(handler.Exists(entry));
    EXPECT_EQ(0u, handler.Size(entry));
    EXPECT_FALSE(handler.Open(entry, kFileOpenRead, 0));
    // One line for each of the three calls above. The path in it is the asset name, without the
    // prefix and the slash.
    ASSERT_EQ(3u, output.Console().size());
    for (const std::string& line : output.Console())
        EXPECT_EQ("Asset catalog file system is since iOS9 (path: \"level\")", line);
}

TEST_F(AssetCatalogTest, ALoadingThreadReadsThroughTheFileSystem)
{
    std::string read;
    // A failure here only leaves the string empty, and the comparison after the join reports it.
    // The string is read only once the thread has ended, so it needs no lock.
    std::thread loader([&read]() {
        FileAccessor file;
        if (!file.OpenPath("res:/sub/deep", kFileOpenRead))
            return;
        char buffer[16] = {};
        uint64_t count = 0;
        // Asks for 16 bytes of a four-byte asset, so the string is built from the count and not
        // from the buffer's size.
        if (file.Read(sizeof(buffer), buffer, &count))
            read.assign(buffer, count);
    });
    loader.join();
    EXPECT_EQ("deep", read);
}
