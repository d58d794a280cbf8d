/*
 * Checks the local disk handler and the helper functions over it: open modes, deletion,
 * enumeration, retries, locks, whole-file helpers and the application's and user's folders. Each
 * test prepares real files in its temporary folder, often with plain system calls, acts through
 * the engine's functions and then looks at the disk again. Several tests change state that
 * outlives a single call, such as the current directory, the sleep function, the thread's
 * effective user or HOME, and put it back before they end.
 */
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "FilesTestSupport.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileEntryInfo.h"
#include "Runtime/Files/FileHandle.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Files/LocalFileSystemHandler.h"

using LocalFileSystemTest = FileSystemTest;

TEST(FileSystemError, SystemErrorsTranslate)
{
    EXPECT_EQ(TranslateSystemError(0), FileSystemError::None);
    EXPECT_EQ(TranslateSystemError(ENOENT), FileSystemError::NotFound);
    EXPECT_EQ(TranslateSystemError(EPERM), FileSystemError::AccessDenied);
    EXPECT_EQ(TranslateSystemError(EACCES), FileSystemError::AccessDenied);
    EXPECT_EQ(TranslateSystemError(EXDEV), FileSystemError::CrossDevice);
    EXPECT_EQ(TranslateSystemError(EIO), FileSystemError::Failure);
    // Pins the number itself, so adding or moving an enumerator before this one fails here.
    EXPECT_EQ(uint32_t(FileSystemError::NotSupported), 15u);
}

TEST(DateTimePacking, SecondsSplitIntoTheTwoHalves)
{
    const DateTime time(0x0000123456789ABCull);
    uint64_t packed = 0;
    // The raw bytes are compared because the layout matters, not only the value. The seconds
    // 0x0000123456789ABC have the upper half 0x00001234 and the lower half 0x56789ABC. The upper
    // half is stored first, so a little-endian 64-bit read gives 0x56789ABC00001234.
    memcpy(&packed, &time, sizeof(packed));
    EXPECT_EQ(packed, 0x56789ABC00001234ull);
    EXPECT_EQ(time.GetSeconds(), 0x0000123456789ABCull);
}

TEST_F(LocalFileSystemTest, OpenModes)
{
    const std::string missing = m_Folder / "missing.bin";
    FileAccessor reader;
    EXPECT_FALSE(reader.OpenPath(missing.c_str(), kFileOpenRead));
    EXPECT_EQ(reader.Entry().Error(), FileSystemError::NotFound);

    FileAccessor both;
    // Opening for reading failed and created nothing; opening the same path for reading and
    // writing creates the file.
    EXPECT_TRUE(both.OpenPath(missing.c_str(), kFileOpenReadWrite));
    EXPECT_TRUE(Exists(missing));
    uint64_t count = 0;
    EXPECT_TRUE(both.Write(5, "hello", &count));
    EXPECT_TRUE(both.Close());

    FileAccessor append;
    ASSERT_TRUE(append.OpenPath(missing.c_str(), kFileOpenAppend));
    // Appending starts behind the five bytes of "hello".
    EXPECT_EQ(append.Tell(), 5u);
    EXPECT_TRUE(append.Write(3, " ok", &count));
    append.Close();
    EXPECT_EQ(ReadFile(missing), "hello ok");

    FileAccessor atEnd;
    ASSERT_TRUE(atEnd.OpenPath(missing.c_str(), kFileOpenRead));
    char buffer[16];
    EXPECT_TRUE(atEnd.Seek(0, kSeekEnd));
    // Reading at the end answers false with a count of 0 but leaves the error at None, so a caller
    // can tell the end of the file from a failed read.
    EXPECT_FALSE(atEnd.Read(4, buffer, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(atEnd.Entry().Error(), FileSystemError::None);
    EXPECT_FALSE(atEnd.Write(1, "x", &count));

    FileAccessor bad;
    // An unknown mode is refused before the file is touched, as the unchanged contents below show.
    EXPECT_FALSE(bad.OpenPath(missing.c_str(), 7));
    EXPECT_EQ(ReadFile(missing), "hello ok");
}

// Permissions bind root only as another user: there the open runs with this thread's effective
// user switched to an unprivileged one that owns the file (the raw call changes the calling thread
// alone, and switching back restores root's rights).
class EffectiveUserOfThisThread
{
public:
    // Passing -1 keeps the real and the saved user as they are. Both stay root, which is what lets
    // the destructor switch the effective user back. For a caller that is not root nothing is
    // switched.
    explicit EffectiveUserOfThisThread(uid_t user) : m_Switched(geteuid() == 0 && syscall(SYS_setresuid, -1, user, -1) == 0) {}
    ~EffectiveUserOfThisThread()
    {
        if (m_Switched)
            syscall(SYS_setresuid, -1, 0, -1);
    }
    // A copy would restore the user in its own destructor, while the first object still counts on
    // the switch.
    EffectiveUserOfThisThread(const EffectiveUserOfThisThread&) = delete;
    EffectiveUserOfThisThread& operator=(const EffectiveUserOfThisThread&) = delete;
    bool Switched() const { return m_Switched; }

private:
    bool m_Switched;
};

TEST_F(LocalFileSystemTest, ReadWriteFileOpenIsNotEmptiedWhenOnlyUnreadable)
{
    constexpr uid_t kUnprivileged = 65534;
    const bool root = geteuid() == 0;
    const std::string path = m_Folder / "writeonly.bin";
    WriteFile(path, "precious");
    if (root)
    {
        // mkdtemp makes the folder with mode 0700. The other user needs the execute bit to reach
        // the file in it.
        ASSERT_EQ(chmod(m_Folder.Path().c_str(), 0711), 0);
        // The file gets the other user as owner, so the owner bits of the mode set below, write
        // without read, are the ones that apply.
        ASSERT_EQ(chown(path.c_str(), kUnprivileged, kUnprivileged), 0);
    }
    chmod(path.c_str(), 0200);
    {
        // The inner block ends the switch before the mode is changed back and the contents are
        // read.
        const EffectiveUserOfThisThread user(kUnprivileged);
        ASSERT_EQ(user.Switched(), root);
        FileAccessor file;
        // The file exists but may not be read. An open that took this failure for a missing file
        // and created it anew would empty it.
        EXPECT_FALSE(file.OpenPath(path.c_str(), kFileOpenReadWrite));
        EXPECT_EQ(file.Entry().Error(), FileSystemError::AccessDenied);
    }
    chmod(path.c_str(), 0600);
    EXPECT_EQ(ReadFile(path), "precious");
}

TEST_F(LocalFileSystemTest, BareNameIsJoinedToTheCurrentDirectory)
{
    // The temporary folder becomes the base for the bare names below, so nothing is written into
    // the process's own working directory.
    GetFileSystem().SetCurrentDirectory(m_Folder.Path().c_str());
    EXPECT_TRUE(WriteBytesToFile("abc", 3, "relative.txt"));
    EXPECT_EQ(ReadFile(m_Folder / "relative.txt"), "abc");
    core::string text;
    EXPECT_TRUE(ReadTextFile(text, "relative.txt"));
    EXPECT_EQ(text, "abc");
    // A relative name without a separator is created, not merely reported as created.
    EXPECT_TRUE(CreateDirectoryRecursive("made"));
    struct stat status;
    EXPECT_TRUE(stat((m_Folder / "made").c_str(), &status) == 0 && S_ISDIR(status.st_mode));
    GetFileSystem().SetCurrentDirectory("");
}

TEST_F(LocalFileSystemTest, DeletingALinkToAFolderRemovesOnlyTheLink)
{
    const std::string target = m_Folder / "target";
    mkdir(target.c_str(), 0755);
    WriteFile(target + "/inside.txt", "x");
    const std::string link = m_Folder / "link";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    FileSystemEntry entry(link.c_str());
    // IsDirectory follows the link while IsSymLink looks at the link itself, so both are true. A
    // recursive delete must ask the second question, or it would empty the target folder.
    EXPECT_TRUE(entry.IsDirectory());
    EXPECT_TRUE(entry.Handler()->IsSymLink(entry));
    EXPECT_TRUE(entry.Delete(true));
    EXPECT_FALSE(Exists(link));
    EXPECT_TRUE(Exists(target + "/inside.txt"));

    FileSystemEntry folder(target.c_str());
    EXPECT_TRUE(folder.Handler()->DeleteTree(folder));
    EXPECT_FALSE(Exists(target));
    // DeleteTree answers what the deletion did.
    EXPECT_FALSE(folder.Handler()->DeleteTree(folder));
}

TEST_F(LocalFileSystemTest, EnumerateFiltersAndNeverEntersLinkedFolders)
{
    mkdir((m_Folder / "CVS").c_str(), 0755);
    mkdir((m_Folder / "sub").c_str(), 0755);
    mkdir((m_Folder / ".hiddenDir").c_str(), 0755);
    WriteFile(m_Folder / "backup~", "");
    WriteFile(m_Folder / ".hidden", "");
    WriteFile(m_Folder / "note.TMP", "");
    WriteFile(m_Folder / "sub/deep.txt", "");
    // A link back to the top would loop forever if it were entered.
    symlink(m_Folder.Path().c_str(), (m_Folder / "sub/loop").c_str());

    auto names = [&](uint32_t flags, bool recursive) {
        dynamic_array<FileEntryInfo> items(kMemTempAlloc);
        EXPECT_TRUE(GetFileSystem().Enumerate(m_Folder.Path().c_str(), items, recursive, flags));
        std::set<std::string> found;
        // Drops the folder's path and the slash after it, leaving names such as "sub/deep.txt".
        // The set makes the comparison independent of the listing order.
        for (const FileEntryInfo& item : items)
            found.insert(item.path + m_Folder.Path().size() + 1);
        return found;
    };
    EXPECT_EQ(names(0, false), (std::set<std::string> { "CVS", "sub", ".hiddenDir", "backup~", ".hidden", "note.TMP" }));
    // The flag drops the two dot names, CVS and "backup~", files and folders alike.
    EXPECT_EQ(names(kEnumerateSkipDotCvsAndBackups, false), (std::set<std::string> { "sub", "note.TMP" }));
    // Here "note.TMP" goes despite its capitals, ".hidden" goes as a hidden file, and CVS and
    // "sub" go as visible folders. The hidden folder stays, because the hidden flag covers files
    // only.
    EXPECT_EQ(names(kEnumerateSkipTmpFiles | kEnumerateSkipHiddenFiles | kEnumerateSkipVisibleDirectories, false),
              (std::set<std::string> { ".hiddenDir", "backup~" }));
    const std::set<std::string> all = names(0, true);
    EXPECT_TRUE(all.count("sub/deep.txt"));
    // The link is listed as an item of its own, but nothing below it is.
    EXPECT_TRUE(all.count("sub/loop"));
    EXPECT_FALSE(all.count("sub/loop/sub"));
}

TEST_F(LocalFileSystemTest, EnumerateLeavesOutOverlongItemsAndSaysSo)
{
    // A folder whose path plus a child name passes the path limit.
    std::string deep = m_Folder.Path();
    // Each round adds 51 characters. The temporary path has 23, so with the limit of 1039 the loop
    // stops at the first length of at least 979, which is 23 + 19 * 51 = 992. Adding "/short"
    // gives 998 and fits, while the name of 100 letters gives 1093 and does not.
    while (deep.size() < FileSystemEntry::kMaxPathLength - 60)
    {
        deep += "/" + std::string(50, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
    }
    WriteFile(deep + "/short", "");
    WriteFile(deep + "/" + std::string(100, 'n'), "");
    OutputCapture capture;
    dynamic_array<FileEntryInfo> items(kMemTempAlloc);
    // The answer is false because the list is incomplete, yet the items that fit are still
    // delivered.
    EXPECT_FALSE(GetFileSystem().Enumerate(deep.c_str(), items, false, 0));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(std::string(items[0].path), deep + "/short");
    // A recursive delete cannot remove the folder; it deletes nothing rather than guess.
    EXPECT_FALSE(DeletePath(deep.c_str(), true));
    EXPECT_TRUE(Exists(deep + "/short"));
}

TEST_F(LocalFileSystemTest, FileHandleRetriesFiveTimesWhenAsked)
{
    // Static variables can be used in the lambda without a capture. They keep their values between
    // runs, so they are reset first.
    static int s_Sleeps;
    static std::string s_Appear;
    s_Sleeps = 0;
    s_Appear.clear();
    // Counts the pauses instead of waiting; makes the file appear during the third one.
    FileHandle::SetSleepFunction([](double seconds) {
        EXPECT_DOUBLE_EQ(seconds, 0.2);
        if (++s_Sleeps == 3 && !s_Appear.empty())
            WriteFile(s_Appear, "arrived");
    });
    FileHandle handle;
    EXPECT_FALSE(handle.Open((m_Folder / "never.bin").c_str(), kFileOpenRead, 3));
    // Five attempts have four pauses of 0.2 seconds between them; there is none after the last.
    // With the flags 1 below, the open is tried without pausing.
    EXPECT_EQ(s_Sleeps, 4);
    EXPECT_FALSE(handle.IsOpen());
    s_Sleeps = 0;
    EXPECT_FALSE(handle.Open((m_Folder / "never.bin").c_str(), kFileOpenRead, 1));
    EXPECT_EQ(s_Sleeps, 0);

    s_Appear = m_Folder / "late.bin";
    ASSERT_TRUE(handle.Open(s_Appear.c_str(), kFileOpenRead, kFileHandleRetryOpen));
    // The file appears during the third pause, so the fourth attempt opens it.
    EXPECT_EQ(s_Sleeps, 3);
    char buffer[8] = {};
    EXPECT_EQ(handle.Read(buffer, 3), 3u);
    EXPECT_EQ(handle.Position(), 3u);
    // "arrived" has 7 bytes, so from offset 4 only 3 are left of the 10 asked for. ReadAt also
    // moves the position, to 4 + 3 = 7.
    EXPECT_EQ(handle.ReadAt(4, buffer, 10), 3u);
    EXPECT_EQ(handle.Position(), 7u);
    EXPECT_EQ(handle.Size(), 7u);
    EXPECT_TRUE(handle.Close());
    // The sleep function is shared by all handles, so the counting one must not stay behind for
    // later tests.
    FileHandle::SetSleepFunction(nullptr);
}

TEST_F(LocalFileSystemTest, LocksAreAdvisoryAndNeverWaited)
{
    const std::string path = m_Folder / "lockfile";
    FileHandle first;
    ASSERT_TRUE(first.Open(path.c_str(), kFileOpenReadWrite));
    EXPECT_TRUE(first.Lock(kFileLockExclusive));
    EXPECT_TRUE(IsFileLocked(path.c_str()));
    EXPECT_TRUE(IsFileLocked(m_Folder.Path().c_str()));
    FileSystemEntry other(path.c_str());
    // The lock is refused at once instead of waited for, even though the holder is in the same
    // process.
    EXPECT_FALSE(other.Lock(kFileLockExclusive, nullptr));
    EXPECT_TRUE(first.Lock(kFileLockRelease));
    EXPECT_FALSE(IsFileLocked(path.c_str()));
    FileAccessor holder;
    // The accessor takes over the opened file, so the entry holds none itself and the lock lasts
    // until the accessor is closed.
    EXPECT_TRUE(other.Lock(kFileLockShared, &holder));
    EXPECT_EQ(other.File(), nullptr);
    EXPECT_TRUE(IsFileLocked(path.c_str()));
    EXPECT_TRUE(holder.Close());
    EXPECT_FALSE(IsFileLocked(path.c_str()));
}

TEST_F(LocalFileSystemTest, WholeFileHelpers)
{
    const std::string path = m_Folder / "data.bin";
    EXPECT_TRUE(WriteBytesToFile("0123456789", 10, path.c_str()));
    char buffer[4] = {};
    // Reads 3 bytes from offset 6. The zeroed fourth byte of the buffer ends the text for the
    // comparison.
    EXPECT_TRUE(ReadFromFileAt(path.c_str(), buffer, 6, 3));
    EXPECT_STREQ(buffer, "678");
    EXPECT_EQ(GetFileSizeOfPath(path.c_str()), 10u);
    EXPECT_TRUE(IsExistingFile(path.c_str()));
    EXPECT_FALSE(IsDirectoryPath(path.c_str()));
    EXPECT_TRUE(IsDirectoryPath(m_Folder.Path().c_str()));
    EXPECT_TRUE(PathExists(path.c_str()));
    EXPECT_TRUE(SetFileFlags(path.c_str(), 1, 1));

    FileSystemEntry entry(path.c_str());
    EXPECT_NE(entry.Handler()->LastModified(entry).GetSeconds(), 0u);
    FileSystemEntry target;
    // A path that is not a link is its own target.
    EXPECT_TRUE(entry.Handler()->Target(entry, target));
    EXPECT_STREQ(target.Path(), path.c_str());

    OutputCapture capture;
    // A file in the way makes the call fail silently, whereas the missing parent below is printed.
    EXPECT_FALSE(CreateDirectoryAtPath(path.c_str()));
    EXPECT_TRUE(capture.Console().empty());
    EXPECT_TRUE(CreateDirectoryAtPath((m_Folder / "one").c_str()));
    EXPECT_FALSE(CreateDirectoryAtPath((m_Folder / "no/such/parent").c_str()));
    ASSERT_EQ(capture.Console().size(), 1u);
    // rfind with position 0 can only match at the start, so this checks the prefix without fixing
    // the rest of the message.
    EXPECT_EQ(capture.Console()[0].rfind("CreateDirectory '", 0), 0u);

    std::set<core::string> listed;
    EXPECT_TRUE(ListDirectory(m_Folder.Path().c_str(), 0, listed));
    // "data.bin" and "one" are the two; the failed creations left nothing behind.
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_TRUE(DeleteFileOrDirectory((m_Folder / "one").c_str()));
    // Deleting something that is already gone answers false.
    EXPECT_FALSE(DeleteFileOrDirectory((m_Folder / "one").c_str()));
}

TEST_F(LocalFileSystemTest, FolderCreationAndTemporaryCacheDirectories)
{
    EXPECT_TRUE(CreateDirectoryRecursive((m_Folder / "a/b/c").c_str()));
    EXPECT_TRUE(IsDirectoryPath((m_Folder / "a/b/c").c_str()));
    WriteFile(m_Folder / "a/file", "");
    // An existing folder counts as success, but a file at the end of the path or in the middle of
    // it makes the creation fail.
    EXPECT_FALSE(CreateDirectoryRecursive((m_Folder / "a/file").c_str()));
    EXPECT_FALSE(CreateDirectoryRecursive((m_Folder / "a/file/below").c_str()));
    EXPECT_TRUE(CreateDirectory((m_Folder / "a").c_str(), false));
    EXPECT_FALSE(CreateDirectory((m_Folder / "x/y").c_str(), false));
    EXPECT_TRUE(CreateDirectory((m_Folder / "x/y").c_str(), true));
    EXPECT_TRUE(EnsureFileExists((m_Folder / "a/file").c_str()));
    EXPECT_FALSE(EnsureFileExists((m_Folder / "a").c_str()));
    EXPECT_TRUE(EnsureFileExists((m_Folder / "new").c_str()));

    // The number is how many attempts are allowed. With 0 nothing is tried and the result is
    // empty.
    EXPECT_EQ(CreateTemporaryCacheDirectory((m_Folder / "tmp-").c_str(), 0), "");
    const core::string made = CreateTemporaryCacheDirectory((m_Folder / "tmp-").c_str(), 3);
    const std::string prefix = m_Folder / "tmp-";
    // The 32 hexadecimal digits follow the prefix directly. A prefix ending in "tmp-" therefore
    // gives a sibling named "tmp-..." and not a folder inside "tmp-".
    ASSERT_EQ(made.size(), prefix.size() + 32);
    EXPECT_EQ(made.compare(0, prefix.size(), prefix), 0);
    EXPECT_EQ(made.find_first_not_of("0123456789abcdef", prefix.size()), core::string::npos);
    EXPECT_TRUE(IsDirectoryPath(made.c_str()));

    OutputCapture capture;
    EXPECT_EQ(CreateTemporaryCacheDirectory((m_Folder / "no/such/").c_str(), 2), "");
    // Each failed attempt logs once, so two attempts leave two entries.
    EXPECT_EQ(capture.Logs().size(), 2u);
    EXPECT_TRUE(capture.LogContains("Failed to create temporary cache directory '"));
}

TEST_F(LocalFileSystemTest, ApplicationFoldersFollowTheApplicationPath)
{
    LocalFileSystemHandler* local = GetFileSystem().GetLocalHandler();
    const core::string contents = local->GetApplicationContentsPath();
    EXPECT_FALSE(contents.empty());
    // No data folder has been set here, so the folders hang below the application's contents path.
    EXPECT_EQ(GetDataFolder(), contents + "/Data");
    EXPECT_EQ(GetStreamingAssetsPath(), contents + "/Data/Raw");
    EXPECT_EQ(local->GetManagedFolder(), contents + "/Data/Managed");
    EXPECT_STREQ(GetSharedFolderName(), "Shared");
    EXPECT_STREQ(local->GetName(), "Local");
}

TEST_F(LocalFileSystemTest, UserFoldersLiveUnderHome)
{
    const char* previous = getenv("HOME");
    // Copied before HOME is changed, because setenv may invalidate the text that getenv returned.
    const std::string savedHome = previous != nullptr ? previous : "";
    // HOME points into the temporary folder, so the folders made below do not end up in the real
    // user's configuration.
    setenv("HOME", m_Folder.Path().c_str(), 1);
    OutputCapture capture;
    const core::string persistent = GetPersistentDataPath();
    EXPECT_EQ(persistent, m_Folder / ".config/vorna3d");
    // Asking for the path also creates the folder, including the missing ".config" above it.
    EXPECT_TRUE(IsDirectoryPath(persistent.c_str()));
    ASSERT_FALSE(capture.Console().empty());
    EXPECT_EQ(capture.Console()[0], "Creating user config folder: " + (m_Folder / ".config/vorna3d") + "\n");
    EXPECT_EQ(GetTemporaryCacheFolder(), m_Folder / ".config/vorna3d/Caches");
    EXPECT_TRUE(IsDirectoryPath((m_Folder / ".config/vorna3d/Caches").c_str()));
    unsetenv("HOME");
    // Without HOME there is no place for user data, and the answer is an empty path rather than a
    // relative one.
    EXPECT_EQ(GetPersistentDataPath(), "");
    // The environment belongs to the whole process, and other tests resolve "~" through HOME.
    setenv("HOME", savedHome.c_str(), 1);
}
