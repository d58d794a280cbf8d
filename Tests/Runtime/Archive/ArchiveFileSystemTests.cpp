/*
 * Checks that files packed in an archive can be opened, read and listed through the file system
 * classes much like files on disk. SetUp writes one archive with six nodes, and the helpers turn
 * an open-and-read or a listing into plain strings that the tests compare. Some tests drive a
 * local ArchiveFileSystem directly, while others mount a data archive or bundle readers on the
 * global file system and read through FileAccessor. Mounting changes what a path resolves to, so
 * the order of mounts, reads and unmounts within a test matters.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <sys/stat.h>

#include "ArchiveTestSupport.h"
#include "Runtime/Archive/ArchiveFileSystem.h"
#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Archive/ArchiveStorageWriter.h"
#include "Runtime/Archive/AssetBundleFileSystem.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileEntryInfo.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Memory/Allocation.h"

class ArchiveFileSystemTest : public ArchiveTest
{
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        m_Data = PatternData(4000, 2);
        // The ranges tile the 4000 bytes without gaps, with "d" as an empty directory node at
        // 1000. Two names are chosen to trip a listing: "d/x" is a file and also the prefix of
        // "d/x/y", and "d-x/y" sorts between "d" and "d/..." because '-' comes before '/', so it
        // must not be taken for a child of "d".
        std::vector<ArchiveNode> nodes = { { 0, 1000, 4, "level0" },    { 1000, 0, 1, "d" },
                                           { 1000, 500, 0, "d/x" },     { 1500, 500, 0, "d/x/y" },
                                           { 2000, 500, 0, "d-x/y" },   { 2500, 1500, 0, "d/.hidden" } };
        WriteBytes(Path("data.vorna3d"), BuildArchive({ { 2, m_Data } }, nodes));
    }
    std::string ReadVia(const std::string& path, uint64_t length)
    {
        // Goes through the global file system, so the result depends on what is mounted at that
        // moment. A failed open gives "<closed>", which keeps it apart from a file that opened but
        // delivered nothing.
        FileAccessor file;
        if (!file.OpenPath(path.c_str(), kFileOpenRead))
            return "<closed>";
        std::string out(length, '\0');
        uint64_t got = 0;
        file.Read(length, out.data(), &got);
        // Trimming to the count delivered makes a short read visible as a shorter string instead
        // of trailing zeros.
        out.resize(got);
        return out;
    }
    std::string Bytes(size_t offset, size_t length) const
    {
        return std::string(m_Data.begin() + offset, m_Data.begin() + offset + length);
    }
    std::vector<std::string> List(ArchiveFileSystem& fs, const char* path, bool recursive, uint32_t filter = 0)
    {
        FileSystemEntry entry;
        entry.SetPath(path);
        fs.Attach(entry);
        dynamic_array<FileEntryInfo> list(kMemTempAlloc);
        std::vector<std::string> out;
        // A refused listing is recorded as a "<false>" entry, so it differs from a listing that
        // succeeded and found nothing.
        if (!fs.Enumerate(entry, list, recursive, nullptr, filter))
            out.push_back("<false>");
        for (const FileEntryInfo& info : list)
            out.push_back(info.path);
        return out;
    }
    std::vector<uint8_t> m_Data;
};

TEST_F(ArchiveFileSystemTest, DataArchiveServesNodesAndFallsThroughToDisk)
{
    WriteBytes(Path("loose.txt"), { 'h', 'i' });
    GetFileSystem().MountDataArchive(m_Folder.c_str(), Path("data.vorna3d").c_str());
    ASSERT_NE(GetFileSystem().GetDataArchive(), nullptr);
    // The relative "level0" below is resolved against this directory, which is also the folder the
    // archive is mounted for.
    GetFileSystem().SetCurrentDirectory(m_Folder.c_str());
    // Asking for 5000 bytes yields 1000: the read stops at the end of the node and does not run on
    // into the bytes of the next one.
    EXPECT_EQ(ReadVia(Path("level0"), 5000), Bytes(0, 1000));
    EXPECT_EQ(ReadVia("level0", 10), Bytes(0, 10));
    EXPECT_EQ(ReadVia(Path("loose.txt"), 10), "hi");
    EXPECT_EQ(ReadVia(Path("absent"), 10), "<closed>");
}

TEST_F(ArchiveFileSystemTest, MountOnceOpenReadOnlySeekAndSize)
{
    ArchiveFileSystem fs(m_Folder.c_str());
    ASSERT_TRUE(fs.MountArchive(Path("data.vorna3d").c_str(), ""));
    // One instance takes a single archive, and a different prefix does not make a second mount
    // acceptable.
    EXPECT_FALSE(fs.MountArchive(Path("data.vorna3d").c_str(), "other/"));
    EXPECT_TRUE(fs.HasReaders());

    FileSystemEntry entry;
    entry.SetPath(Path("d/x").c_str());
    fs.Attach(entry);
    EXPECT_EQ(fs.Size(entry), 500u);
    EXPECT_TRUE(fs.Exists(entry));
    EXPECT_FALSE(fs.IsDirectory(entry));
    // A refused open for writing must leave the entry usable, since the same entry is opened for
    // reading next.
    EXPECT_FALSE(fs.Open(entry, kFileOpenWrite, 0));
    ASSERT_TRUE(fs.Open(entry, kFileOpenRead, 0));
    // The node holds 500 bytes, so position 500 is already out of range for Seek. The two seeks
    // after it add up to 5 + 10 = 15.
    EXPECT_FALSE(fs.Seek(entry, 500, kSeekBegin));
    EXPECT_TRUE(fs.Seek(entry, 5, kSeekBegin));
    EXPECT_TRUE(fs.Seek(entry, 10, kSeekCurrent));
    EXPECT_EQ(fs.Tell(entry), 15u);
    char buffer[600];
    uint64_t got = 0;
    // Starts 10 bytes before the end of the node, so 10 of the 100 bytes arrive. They come from
    // archive offset 1000 + 490 = 1490, where "d/x" begins at 1000.
    EXPECT_TRUE(fs.ReadAt(entry, 490, 100, buffer, &got));
    EXPECT_EQ(got, 10u);
    EXPECT_EQ(std::string(buffer, 10), Bytes(1490, 10));
    EXPECT_FALSE(fs.ReadAt(entry, 501, 1, buffer, &got));
    uint64_t written = 0;
    EXPECT_FALSE(fs.Write(entry, 1, buffer, &written));
    EXPECT_TRUE(fs.Close(entry));
    // The first Close ended the open state, so a second one has nothing to close and reports
    // false.
    EXPECT_FALSE(fs.Close(entry));

    FileSystemEntry directory;
    directory.SetPath(Path("d").c_str());
    fs.Attach(directory);
    EXPECT_TRUE(fs.IsDirectory(directory));
    core::string parent;
    // "d/x" has the directory "d" above it inside the archive, while "level0" sits at the mount
    // root and has no parent there.
    EXPECT_TRUE(fs.ParentPath(Path("d/x").c_str(), parent));
    EXPECT_FALSE(fs.ParentPath(Path("level0").c_str(), parent));
}

TEST_F(ArchiveFileSystemTest, ListingAndFilters)
{
    ArchiveFileSystem fs(m_Folder.c_str());
    ASSERT_TRUE(fs.MountArchive(Path("data.vorna3d").c_str(), ""));
    // Without recursion "d/x" appears once and "d/x/y" stays out.
    EXPECT_EQ(List(fs, "d", false), (std::vector<std::string> { "d/.hidden", "d/x" }));
    EXPECT_EQ(List(fs, "d/", true), (std::vector<std::string> { "d/.hidden", "d/x", "d/x/y" }));
    EXPECT_EQ(List(fs, "d", false, kEnumerateSkipDotCvsAndBackups), (std::vector<std::string> { "d/x" }));
    // Results keep the form of the path that was asked for: an absolute request gives absolute
    // entries, a relative one gives relative entries.
    EXPECT_EQ(List(fs, Path("d").c_str(), false, kEnumerateSkipDotCvsAndBackups), (std::vector<std::string> { Path("d/x") }));
    EXPECT_EQ(List(fs, "nothing", false), (std::vector<std::string> { "<false>" }));
    // "d-x" is absent because no node carries that name; it exists merely as part of "d-x/y".
    EXPECT_EQ(List(fs, "", false), (std::vector<std::string> { "d", "level0" }));
}

TEST_F(ArchiveFileSystemTest, BundlesUnderTheRedirect)
{
    WriteBytes(Path("b.bundle"), BuildArchive({ { 0, PatternData(300, 1) } }, { { 0, 300, 4, "CAB-b" } }));
    ArchiveStorageReader* a = VORNA_NEW(ArchiveStorageReader, kMemFile)();
    ArchiveStorageReader* b = VORNA_NEW(ArchiveStorageReader, kMemFile)();
    ASSERT_EQ(a->Open(Path("data.vorna3d").c_str(), 0), 0);
    ASSERT_EQ(b->Open(Path("b.bundle").c_str(), 0), 0);
    a->SetPrefix("A/");
    b->SetPrefix("B/");
    AssetBundleFileSystem& bundles = GetAssetBundleFileSystem();
    // Taken before any bundle is mounted, as the baseline: the archive:/ path still goes to the
    // default handler.
    EXPECT_EQ(GetFileSystem().ResolveHandler("archive:/A/level0"), GetFileSystem().GetDefaultHandler());
    ASSERT_TRUE(bundles.MountBundleReader(a));
    ASSERT_TRUE(bundles.MountBundleReader(b));
    EXPECT_EQ(GetFileSystem().ResolveHandler("archive:/A/level0"), &bundles);
    EXPECT_EQ(ReadVia("archive:/A/level0", 20), Bytes(0, 20));
    EXPECT_EQ(ReadVia("archive:/B/CAB-b", 1000).size(), 300u);
    // Removing one reader must leave the other reachable, which the next two reads check with the
    // same paths as before.
    bundles.UnmountBundleReader(a);
    EXPECT_EQ(ReadVia("archive:/A/level0", 20), "<closed>");
    EXPECT_EQ(ReadVia("archive:/B/CAB-b", 1000).size(), 300u);
    bundles.UnmountBundleReader(b);
    EXPECT_FALSE(bundles.IsMounted());
    EXPECT_NE(GetFileSystem().ResolveHandler("archive:/B/CAB-b"), &bundles);
    // Unmounting leaves the readers open and alive, so the test closes and releases them itself,
    // with the same memory label they were allocated with.
    a->CloseFile();
    b->CloseFile();
    a->Release(kMemFile);
    b->Release(kMemFile);
    DestroyAssetBundleFileSystem();
}

TEST_F(ArchiveFileSystemTest, PackedFolderMountsAsTheDataArchive)
{
    std::string content = Path("content");
    mkdir(content.c_str(), 0755);
    mkdir((content + "/sub").c_str(), 0755);
    // 200000 bytes is more than the 131072 given to the packer below, so this file cannot fit in
    // one piece of that size.
    std::vector<uint8_t> level = RandomData(200000, 3), shared = PatternData(70000, 1);
    WriteBytes(content + "/level0", level);
    WriteBytes(content + "/sub/sharedassets0.assets", shared);
    WriteBytes(content + "/empty.txt", {});
    ASSERT_TRUE(PackFolderIntoArchive(content.c_str(), Path("packed.vorna3d").c_str(), 2, 131072));

    ArchiveFileSystem fs(m_Folder.c_str());
    ASSERT_TRUE(fs.MountArchive(Path("packed.vorna3d").c_str(), ""));
    // The empty file still gets a node, and the folder "sub" is seen through its file without an
    // entry of its own.
    EXPECT_EQ(List(fs, "", true), (std::vector<std::string> { "empty.txt", "level0", "sub/sharedassets0.assets" }));
    GetFileSystem().MountDataArchive(m_Folder.c_str(), Path("packed.vorna3d").c_str());
    // The request for 300000 bytes exceeds both files together (270000), so a read that ran past
    // its node would show up as extra bytes.
    EXPECT_EQ(ReadVia(Path("level0"), 300000), std::string(level.begin(), level.end()));
    EXPECT_EQ(ReadVia(Path("sub/sharedassets0.assets"), 300000), std::string(shared.begin(), shared.end()));
}
