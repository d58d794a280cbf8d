/*
 * Checks moving and copying of files and folders, above all the moves that one rename cannot do. A
 * handler laid over the temporary folder plays two devices and refuses chosen copies and deletes
 * by name, so failures can be provoked at a known step without a second disk. The fixture mounts
 * it, makes the folders "a" and "b", and the tests move or copy between them. They then compare
 * what is on disk with what was there before, and where it matters also the handler's call
 * counters, the reported error or the log.
 */
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "FilesTestSupport.h"
#include "Runtime/Files/FileCopyMove.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/LocalFileSystemPosix.h"

namespace
{
// The test folder as two devices: its sub-folders "a..." and "b..." lie on different
// devices, so a rename between them fails as a real cross-device rename does.
// Files named "unreadable..." cannot be copied, items named "stuck..." cannot be deleted.
class TwoDeviceFileSystem : public LocalFileSystemPosix
{
public:
    // The added slash ends the prefix at a folder boundary: with the root /tmp/x, the path
    // /tmp/x/a is claimed, while /tmp/xy and /tmp/x itself are not.
    explicit TwoDeviceFileSystem(std::string root) : m_Root(std::move(root) + "/") {}

    bool HandlesPath(const char* path) override { return strncmp(path, m_Root.c_str(), m_Root.size()) == 0; }

    bool Move(FileSystemEntry& from, FileSystemEntry& to) override
    {
        // Counted before the device check, so refused renames are in the number too.
        ++moves;
        if (Device(from.Path()) != Device(to.Path()))
        {
            // The error goes on the source entry, which is where the fixture's Move helper reads
            // it.
            from.SetError(FileSystemError::CrossDevice);
            return false;
        }
        return LocalFileSystemPosix::Move(from, to);
    }

    bool Copy(FileSystemEntry& from, FileSystemEntry& to) override
    {
        ++copies;
        // Only the last path component is searched, and the refusal comes before the real copy, so
        // the destination is neither created nor emptied.
        if (strstr(from.GetFileName(), "unreadable") != nullptr)
        {
            from.SetError(FileSystemError::AccessDenied);
            return false;
        }
        return LocalFileSystemPosix::Copy(from, to);
    }

    bool Delete(FileSystemEntry& entry, bool recursive) override
    {
        // Unlike in Copy the whole path is searched, so items below a "stuck" folder are refused
        // too, and so is a backup named "stuck.bak".
        if (strstr(entry.Path(), "stuck") != nullptr)
        {
            entry.SetError(FileSystemError::AccessDenied);
            return false;
        }
        return LocalFileSystemPosix::Delete(entry, recursive);
    }

    int moves = 0;
    int copies = 0;

private:
    // The device is the first character after the root: 'a' for <root>/a/tree, 'b' for
    // <root>/b/tree. The path must lie under the root.
    char Device(const char* path) const { return path[m_Root.size()]; }

    std::string m_Root;
};

class FileCopyMoveTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        m_Devices = new TwoDeviceFileSystem(m_Folder.Path());
        // The base SetUp has to run first, because it creates the file system that is mounted into
        // here.
        GetFileSystem().Mount(m_Devices);
        mkdir((m_Folder / "a").c_str(), 0755);
        mkdir((m_Folder / "b").c_str(), 0755);
    }
    void TearDown() override
    {
        // The handler is unmounted before it is deleted, so the file system never holds a dangling
        // pointer, and the file system itself goes last.
        GetFileSystem().Unmount(m_Devices);
        delete m_Devices;
        FileSystemTest::TearDown();
    }

    bool Move(const std::string& from, const std::string& to, uint32_t flags, FileSystemError* error = nullptr)
    {
        FileSystemEntry source(from.c_str());
        FileSystemEntry destination(to.c_str());
        // Guards the premise of the tests: with another handler on the path, the counters and
        // refusals would not apply.
        EXPECT_EQ(source.Handler(), m_Devices);
        const bool moved = MoveFileOrDirectory(source, destination, flags);
        if (error != nullptr)
            *error = source.Error();
        return moved;
    }

    TwoDeviceFileSystem* m_Devices = nullptr;
};
}

TEST_F(FileCopyMoveTest, MoveOnOneDeviceIsOneRename)
{
    WriteFile(m_Folder / "a/file", "payload");
    EXPECT_TRUE(Move(m_Folder / "a/file", m_Folder / "a/renamed", 0));
    EXPECT_EQ(ReadFile(m_Folder / "a/renamed"), "payload");
    // Both paths start with "a" below the root, so the first rename succeeds and the copy path is
    // not entered.
    EXPECT_EQ(m_Devices->moves, 1);
    EXPECT_EQ(m_Devices->copies, 0);
}

TEST_F(FileCopyMoveTest, MoveAcrossDevicesCopiesAndDeletes)
{
    WriteFile(m_Folder / "a/file", "payload");
    EXPECT_TRUE(Move(m_Folder / "a/file", m_Folder / "b/file", 0));
    EXPECT_EQ(ReadFile(m_Folder / "b/file"), "payload");
    EXPECT_FALSE(Exists(m_Folder / "a/file"));
    EXPECT_EQ(m_Devices->copies, 1);

    mkdir((m_Folder / "a/tree").c_str(), 0755);
    mkdir((m_Folder / "a/tree/sub").c_str(), 0755);
    WriteFile(m_Folder / "a/tree/one", "1");
    WriteFile(m_Folder / "a/tree/sub/two", "22");
    WriteFile(m_Folder / "a/tree/empty", "");
    EXPECT_TRUE(Move(m_Folder / "a/tree", m_Folder / "b/tree", 0));
    EXPECT_EQ(ReadFile(m_Folder / "b/tree/one"), "1");
    EXPECT_EQ(ReadFile(m_Folder / "b/tree/sub/two"), "22");
    // ReadFile returns an empty string for a missing file as well, so an empty file is checked by
    // its existence.
    EXPECT_TRUE(Exists(m_Folder / "b/tree/empty"));
    EXPECT_FALSE(Exists(m_Folder / "a/tree"));
    EXPECT_FALSE(Exists(m_Folder / "a/tree.tmp"));
}

TEST_F(FileCopyMoveTest, BackupIsRemovedAfterASuccessfulMove)
{
    WriteFile(m_Folder / "a/file", "new");
    WriteFile(m_Folder / "b/file", "old");
    EXPECT_TRUE(Move(m_Folder / "a/file", m_Folder / "b/file", kMoveBackupDestination));
    EXPECT_EQ(ReadFile(m_Folder / "b/file"), "new");
    // The backup name is the destination plus ".bak". It lies on device "b" like the destination,
    // so a rename can make it and bring it back.
    EXPECT_FALSE(Exists(m_Folder / "b/file.bak"));
}

TEST_F(FileCopyMoveTest, FailedCopyRollsTheBackupBack)
{
    mkdir((m_Folder / "a/tree").c_str(), 0755);
    WriteFile(m_Folder / "a/tree/fine", "fine");
    // Folder listings have no fixed order, so "fine" may or may not have been copied when this
    // file fails. The checks below hold either way: the old destination is back, nothing new is in
    // it and the source is whole.
    WriteFile(m_Folder / "a/tree/unreadable", "x");
    mkdir((m_Folder / "b/tree").c_str(), 0755);
    WriteFile(m_Folder / "b/tree/previous", "previous");
    FileSystemError error = FileSystemError::None;
    EXPECT_FALSE(Move(m_Folder / "a/tree", m_Folder / "b/tree", kMoveBackupDestination, &error));
    EXPECT_EQ(error, FileSystemError::AccessDenied);
    EXPECT_EQ(ReadFile(m_Folder / "b/tree/previous"), "previous");
    EXPECT_FALSE(Exists(m_Folder / "b/tree/fine"));
    EXPECT_FALSE(Exists(m_Folder / "b/tree.bak"));
    EXPECT_EQ(ReadFile(m_Folder / "a/tree/fine"), "fine");
}

TEST_F(FileCopyMoveTest, FailedCopyWithoutBackupRemovesOnlyWhatItWrote)
{
    mkdir((m_Folder / "a/tree").c_str(), 0755);
    mkdir((m_Folder / "a/tree/new").c_str(), 0755);
    WriteFile(m_Folder / "a/tree/new/copied", "c");
    WriteFile(m_Folder / "a/tree/unreadable", "x");
    mkdir((m_Folder / "b/tree").c_str(), 0755);
    // The destination folder exists before the move, so the undo may not simply delete it: "new"
    // came from the copy and must go, "keep" did not and must stay.
    WriteFile(m_Folder / "b/tree/keep", "keep");
    OutputCapture capture;
    EXPECT_FALSE(Move(m_Folder / "a/tree", m_Folder / "b/tree", 0));
    EXPECT_EQ(ReadFile(m_Folder / "b/tree/keep"), "keep");
    EXPECT_FALSE(Exists(m_Folder / "b/tree/new"));
    EXPECT_TRUE(Exists(m_Folder / "a/tree/new/copied"));
    EXPECT_TRUE(capture.Logs().empty());

    // A single file whose copy fails before it starts leaves an existing destination alone.
    WriteFile(m_Folder / "a/unreadable", "x");
    WriteFile(m_Folder / "b/unreadable", "existing");
    EXPECT_FALSE(Move(m_Folder / "a/unreadable", m_Folder / "b/unreadable", 0));
    EXPECT_EQ(ReadFile(m_Folder / "b/unreadable"), "existing");
}

TEST_F(FileCopyMoveTest, SourceThatCannotBeDeletedUndoesTheCopy)
{
    WriteFile(m_Folder / "a/stuck", "s");
    OutputCapture capture;
    // The copy's name lacks "stuck", so the undo can delete it although the source cannot be
    // deleted.
    EXPECT_FALSE(Move(m_Folder / "a/stuck", m_Folder / "b/copy", 0));
    EXPECT_TRUE(Exists(m_Folder / "a/stuck"));
    EXPECT_FALSE(Exists(m_Folder / "b/copy"));
}

TEST_F(FileCopyMoveTest, CopyKeepsLinksAsLinks)
{
    mkdir((m_Folder / "a/tree").c_str(), 0755);
    WriteFile(m_Folder / "a/tree/file", "f");
    // A link to the folder's own parent: following it would copy forever.
    ASSERT_EQ(symlink("..", (m_Folder / "a/tree/up").c_str()), 0);
    ASSERT_EQ(symlink("file", (m_Folder / "a/tree/alias").c_str()), 0);
    FileSystemEntry from((m_Folder / "a/tree").c_str());
    FileSystemEntry to((m_Folder / "b/tree").c_str());
    EXPECT_TRUE(CopyFileOrDirectory(from, to, 0));
    char target[64] = {};
    // readlink writes no terminating zero. The buffer starts zeroed and its last byte is held
    // back, so the text always ends.
    ASSERT_GT(readlink((m_Folder / "b/tree/up").c_str(), target, sizeof(target) - 1), 0);
    EXPECT_STREQ(target, "..");
    struct stat status;
    // lstat looks at the link itself; stat would follow it and report a regular file.
    EXPECT_TRUE(lstat((m_Folder / "b/tree/alias").c_str(), &status) == 0 && S_ISLNK(status.st_mode));
    EXPECT_EQ(ReadFile(m_Folder / "b/tree/alias"), "f");

    WriteFile(m_Folder / "a/empty", "");
    FileSystemEntry emptyFrom((m_Folder / "a/empty").c_str());
    FileSystemEntry emptyTo((m_Folder / "b/empty").c_str());
    EXPECT_TRUE(CopyFileOrDirectory(emptyFrom, emptyTo, 0));
    EXPECT_TRUE(Exists(m_Folder / "b/empty"));
}

TEST_F(FileCopyMoveTest, MovesBetweenHandlersCopy)
{
    // The plain local handler owns paths outside the test devices.
    TempFolder elsewhere;
    WriteFile(m_Folder / "a/file", "across");
    FileSystemEntry source((m_Folder / "a/file").c_str());
    FileSystemEntry destination((elsewhere / "file").c_str());
    ASSERT_NE(source.Handler(), destination.Handler());
    EXPECT_TRUE(MoveFileOrDirectory(source, destination, 0));
    EXPECT_EQ(ReadFile(elsewhere / "file"), "across");
    EXPECT_FALSE(Exists(m_Folder / "a/file"));
}

TEST_F(FileCopyMoveTest, BackupThatCannotBeDeletedIsReported)
{
    WriteFile(m_Folder / "a/file", "new");
    // The backup "b/stuck.bak" can be made by a rename but not deleted. By then the new file is in
    // place, so the move still counts as done and the leftover is only logged.
    WriteFile(m_Folder / "b/stuck", "old");
    OutputCapture capture;
    EXPECT_TRUE(Move(m_Folder / "a/file", m_Folder / "b/stuck", kMoveBackupDestination));
    EXPECT_EQ(ReadFile(m_Folder / "b/stuck"), "new");
    EXPECT_EQ(ReadFile(m_Folder / "b/stuck.bak"), "old");
    EXPECT_TRUE(capture.LogContains("Unable to delete backup after file move operation from '" + (m_Folder / "a/file") +
                                    "' to '" + (m_Folder / "b/stuck") + "'."));
}

TEST_F(FileCopyMoveTest, FolderWhoseSourceCannotBeDeletedIsCopiedBack)
{
    mkdir((m_Folder / "a/stuck").c_str(), 0755);
    // Both the folder and this item have "stuck" in their path, so neither can be deleted once the
    // copy is made. The move must then fail with the delete's error and leave the item readable at
    // its old place.
    WriteFile(m_Folder / "a/stuck/item", "i");
    FileSystemError error = FileSystemError::None;
    EXPECT_FALSE(Move(m_Folder / "a/stuck", m_Folder / "b/moved", 0, &error));
    EXPECT_EQ(error, FileSystemError::AccessDenied);
    EXPECT_EQ(ReadFile(m_Folder / "a/stuck/item"), "i");
}
