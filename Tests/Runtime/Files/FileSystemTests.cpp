/*
 * Checks how the file system picks a handler for a path, how paths are resolved and limited, and
 * how a data archive is placed before the local disk. Memory file systems serve as extra handlers,
 * mounted directly or handed out by a factory that replaces the real archive's. The chain fixture
 * installs that factory and sets its switches anew for each test. Most of the remaining tests ask
 * which handler a path reaches after each mount or unmount, or which text a path turns into.
 */
#include <cstring>

#include "FilesTestSupport.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileEntryInfo.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/LocalFileSystemHandler.h"
#include "Runtime/Files/MemoryFileSystem.h"

namespace
{
// Stands in for the archive handler: a memory file system at the archive's mount point.
bool s_ArchiveMounts = true;
// The archive made last, for tests that put files straight into it. It stays null until the
// factory has made one in the current test.
MemoryFileSystem* s_LastArchive = nullptr;

// The second argument is ignored, so the contents of the archive file on disk play no part.
// Whether a mount succeeds depends on s_ArchiveMounts alone.
FileSystemHandler* MakeTestArchive(const char* mountPoint, const char*)
{
    if (!s_ArchiveMounts)
        return nullptr;
    s_LastArchive = new MemoryFileSystem(mountPoint);
    return s_LastArchive;
}

class FileSystemChainTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        // These are globals, so a switch or pointer left by an earlier test would otherwise carry
        // over into this one.
        s_ArchiveMounts = true;
        s_LastArchive = nullptr;
        FileSystem::SetDataArchiveFactory(&MakeTestArchive);
    }
    void TearDown() override
    {
        // The factory is set through a static function and not on one file system, so it is
        // cleared here to keep later tests from getting the memory archive.
        FileSystem::SetDataArchiveFactory(nullptr);
        FileSystemTest::TearDown();
    }
};
}

TEST_F(FileSystemTest, MountRulesAndLaterMountWins)
{
    FileSystem& fs = GetFileSystem();
    MemoryFileSystem first("claim:/");
    MemoryFileSystem second("claim:/");
    EXPECT_EQ(fs.ResolveHandler("/x"), fs.GetLocalHandler());
    EXPECT_FALSE(fs.Mount(nullptr));
    EXPECT_TRUE(fs.Mount(&first));
    // The same handler cannot be mounted twice, but another one with the same prefix can, and the
    // newest one that claims a path gets it. Unmounting the second brings the first back.
    EXPECT_FALSE(fs.Mount(&first));
    EXPECT_EQ(fs.ResolveHandler("claim:/a"), &first);
    EXPECT_TRUE(fs.Mount(&second));
    EXPECT_EQ(fs.ResolveHandler("claim:/a"), &second);
    EXPECT_EQ(fs.ResolveHandler("/other"), fs.GetLocalHandler());
    EXPECT_TRUE(fs.Unmount(&second));
    EXPECT_FALSE(fs.Unmount(&second));
    EXPECT_EQ(fs.ResolveHandler("claim:/a"), &first);
    // Both handlers live on the stack and are gone before TearDown destroys the file system, so
    // they must be unmounted within the test.
    EXPECT_TRUE(fs.Unmount(&first));
}

TEST_F(FileSystemTest, EntryStoresSlashesAndRefusesOverlongPaths)
{
    FileSystemEntry entry("C:\\dir\\file.txt");
    EXPECT_STREQ(entry.Path(), "C:/dir/file.txt");
    EXPECT_STREQ(entry.GetFileName(), "file.txt");
    EXPECT_EQ(entry.Handler(), GetFileSystem().GetLocalHandler());

    // A path of exactly kMaxPathLength characters is still accepted; the limit is inclusive.
    std::string exact(FileSystemEntry::kMaxPathLength, 'a');
    exact[0] = '/';
    FileSystemEntry fits(exact.c_str());
    EXPECT_NE(fits.Handler(), nullptr);

    OutputCapture capture;
    // The shortened form names an existing file: the long path must still not reach it.
    const std::string target = m_Folder / "victim";
    WriteFile(target, "keep");
    std::string longPath = target + "/" + std::string(FileSystemEntry::kMaxPathLength, 'x');
    longPath.replace(0, target.size(), target);
    FileSystemEntry tooLong(longPath.c_str());
    // A refused entry has no handler and an empty path, and each operation on it answers false
    // instead of acting on a shortened path.
    EXPECT_EQ(tooLong.Handler(), nullptr);
    EXPECT_STREQ(tooLong.Path(), "");
    EXPECT_FALSE(tooLong.Exists());
    EXPECT_FALSE(tooLong.Delete(true));
    EXPECT_FALSE(tooLong.CreateDirectory());
    EXPECT_EQ(ReadFile(target), "keep");
    EXPECT_TRUE(capture.LogContains("longer than 1039"));
}

TEST_F(FileSystemTest, ResolvePathUsesCurrentDirectoryAndHome)
{
    FileSystem& fs = GetFileSystem();
    // SetCurrentDirectory returns the former directory, which is empty in a new file system. The
    // call with "" further down therefore returns "/data/folder".
    EXPECT_EQ(fs.SetCurrentDirectory("/data/folder"), "");
    EXPECT_EQ(fs.ResolvePath("level0"), "/data/folder/level0");
    EXPECT_EQ(fs.ResolvePath("/abs/x"), "/abs/x");
    const char* home = getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(fs.ResolvePath("~/x"), std::string(home) + "/x");
    EXPECT_EQ(fs.SetCurrentDirectory(""), "/data/folder");
    EXPECT_TRUE(fs.IsAbsolutePath("/a"));
}

TEST_F(FileSystemTest, OverlongCurrentDirectoryIsRefusedAndTheFormerOneStays)
{
    FileSystem& fs = GetFileSystem();
    const core::string former = fs.SetCurrentDirectory("/data/folder");
    // Cut to the limit, this path would name another folder than the one asked for.
    const std::string tooLong = "/data/folder/" + std::string(FileSystemEntry::kMaxPathLength, 'a');
    OutputCapture capture;
    EXPECT_EQ(fs.SetCurrentDirectory(tooLong.c_str()), "/data/folder");
    EXPECT_TRUE(capture.LogContains("Current directory is longer than 1039 characters and is refused"));
    EXPECT_EQ(fs.GetCurrentDirectory(), "/data/folder");
    EXPECT_EQ(fs.ResolvePath("level0"), "/data/folder/level0");

    // The slash and kMaxPathLength - 1 letters make exactly 1039 characters, the longest directory
    // that is taken.
    const std::string fits = "/" + std::string(FileSystemEntry::kMaxPathLength - 1, 'b');
    EXPECT_EQ(fs.SetCurrentDirectory(fits.c_str()), "/data/folder");
    EXPECT_STREQ(fs.GetCurrentDirectory().c_str(), fits.c_str());
    fs.SetCurrentDirectory(former.c_str());
    EXPECT_FALSE(fs.IsAbsolutePath("a"));
}

TEST_F(FileSystemTest, MemoryFileSystemIsMountedWhileUsed)
{
    FileSystem& fs = GetFileSystem();
    EXPECT_EQ(fs.ResolveHandler("mem:/a"), fs.GetLocalHandler());
    MemoryFileSystem* memory = fs.AcquireMemoryFileSystem();
    // Acquiring is counted: both calls give the same object, and after two of them the first
    // release leaves it mounted and the second unmounts it.
    EXPECT_EQ(fs.AcquireMemoryFileSystem(), memory);
    EXPECT_EQ(fs.ResolveHandler("mem:/a"), memory);
    fs.ReleaseMemoryFileSystem();
    EXPECT_EQ(fs.ResolveHandler("mem:/a"), memory);
    fs.ReleaseMemoryFileSystem();
    EXPECT_EQ(fs.ResolveHandler("mem:/a"), fs.GetLocalHandler());
}

TEST_F(FileSystemChainTest, MissingArchiveChangesNothingAndPrintsNothing)
{
    OutputCapture capture;
    // No such file was written, so the mount is skipped without a message. A file that exists but
    // cannot be mounted is reported, as the next test shows.
    GetFileSystem().MountDataArchive(m_Folder.Path().c_str(), (m_Folder / "data.vorna3d").c_str());
    EXPECT_EQ(GetFileSystem().GetDefaultHandler(), GetFileSystem().GetLocalHandler());
    EXPECT_TRUE(capture.Console().empty());
}

TEST_F(FileSystemChainTest, ArchiveThatFailsToMountIsReported)
{
    const std::string archive = m_Folder / "data.vorna3d";
    WriteFile(archive, "not an archive");
    s_ArchiveMounts = false;
    OutputCapture capture;
    GetFileSystem().MountDataArchive(m_Folder.Path().c_str(), archive.c_str());
    EXPECT_EQ(GetFileSystem().GetDefaultHandler(), GetFileSystem().GetLocalHandler());
    ASSERT_EQ(capture.Console().size(), 1u);
    EXPECT_EQ(capture.Console()[0], "Failed to install Player data archive: " + archive + "!");
}

TEST_F(FileSystemChainTest, MountedArchiveIsAskedBeforeTheLocalDisk)
{
    const std::string archive = m_Folder / "data.vorna3d";
    WriteFile(archive, "archive");
    WriteFile(m_Folder / "onDisk.txt", "disk bytes");
    GetFileSystem().MountDataArchive(m_Folder.Path().c_str(), archive.c_str());
    FileSystemHandler* chain = GetFileSystem().GetDefaultHandler();
    ASSERT_NE(chain, GetFileSystem().GetLocalHandler());
    EXPECT_STREQ(chain->GetName(), "Chain");
    ASSERT_NE(s_LastArchive, nullptr);

    // A file only the archive has.
    FileSystemEntry inArchive((m_Folder / "packed.bin").c_str());
    // With an archive mounted, a new entry gets the chain as its handler. The write below goes to
    // the archive directly, so nothing named packed.bin reaches the disk.
    EXPECT_EQ(inArchive.Handler(), chain);
    ASSERT_TRUE(s_LastArchive->Open(inArchive, kFileOpenWrite, 0));
    uint64_t written = 0;
    s_LastArchive->Write(inArchive, 6, "packed", &written);
    s_LastArchive->Close(inArchive);
    // The entry was used for writing, so its path is set anew before the chain is asked about the
    // file.
    inArchive.SetPath((m_Folder / "packed.bin").c_str());
    EXPECT_TRUE(inArchive.Exists());
    EXPECT_EQ(inArchive.Size(), 6u);

    // A file only the disk has: open, size and status fall through.
    FileSystemEntry onDisk((m_Folder / "onDisk.txt").c_str());
    EXPECT_EQ(onDisk.Size(), 10u);
    EXPECT_FALSE(onDisk.IsDirectory());
    FileAccessor reader;
    ASSERT_TRUE(reader.Open(onDisk, kFileOpenRead));
    // After opening, the entry names the handler that really has the file, the local one here, and
    // no longer the chain.
    EXPECT_EQ(reader.Entry().Handler(), GetFileSystem().GetLocalHandler());
    char buffer[16] = {};
    uint64_t count = 0;
    EXPECT_TRUE(reader.Read(10, buffer, &count));
    EXPECT_STREQ(buffer, "disk bytes");

    // Enumerate lists what every handler has.
    dynamic_array<FileEntryInfo> items(kMemTempAlloc);
    EXPECT_TRUE(GetFileSystem().Enumerate(m_Folder.Path().c_str(), items, false, 0));
    // The two files live in different handlers, so seeing both shows that the lists are joined and
    // the first handler's answer does not end the search.
    bool sawPacked = false, sawDisk = false;
    for (const FileEntryInfo& item : items)
    {
        sawPacked |= strstr(item.path, "packed.bin") != nullptr;
        sawDisk |= strstr(item.path, "onDisk.txt") != nullptr;
    }
    EXPECT_TRUE(sawPacked);
    EXPECT_TRUE(sawDisk);

    OutputCapture capture;
    // A second mount is refused with one console line.
    GetFileSystem().MountDataArchive(m_Folder.Path().c_str(), archive.c_str());
    ASSERT_EQ(capture.Console().size(), 1u);
    EXPECT_EQ(capture.Console()[0], "Player data archive is already mounted!");
}
