/*
 * Exercises the download cache on real folders: the start-up walk, info files, file locks,
 * eviction, moves, deletion, and writing an entry and taking it again. OpenCache creates a manager
 * on the test's root and waits for its index, so folders laid out before that call are what the
 * walk sees. Finished entries live under Shared and unfinished writes under Temp. Locks on the
 * files inside decide whether clean-up and eviction may remove a folder.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "Runtime/AssetBundles/CacheFolders.h"
#include "Runtime/AssetBundles/CacheInfoFiles.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Tests/LogRecorderForTests.h"

namespace
{
// Cache times are in seconds, and 24 * 3600 is 86400.
const int64_t kDay = 86400;

class DownloadCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vorna-cache-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // Only the mkdtemp folder exists so far. The two levels below it are left for the cache
        // code to create.
        m_Root = std::string(pattern) + "/Library/VornaCache";
    }
    void TearDown() override
    {
        // The module's own manager (without a root in tests) comes back.
        CreateCachingManager("");
        // Cuts the fixed suffix off again, so the folder made by mkdtemp goes too and not just the
        // cache inside it.
        RemoveCacheFolder(m_Root.substr(0, m_Root.size() - std::string("/Library/VornaCache").size()));
    }

    std::string Folder(const std::string& relative)
    {
        const std::string path = m_Root + "/" + relative;
        // The true makes CachePath create missing folders, which the file stream in WriteFile
        // would not do.
        EXPECT_FALSE(CachePath(m_Root, relative, true).empty());
        return path;
    }
    // An entry of the "Shared" cache with one data file of the size, last accessed daysAgo
    // days ago (no info file for a negative value).
    std::string MakeEntry(const std::string& name, size_t size, int64_t daysAgo)
    {
        const std::string entry = Folder("Shared/" + name);
        WriteFile(entry + "/__data", std::string(size, 'x'));
        if (daysAgo >= 0)
        {
            // The age is written into the info file and not taken from the file system, so an
            // entry can be made 151 days old at once.
            EXPECT_GT(WriteCacheEntryInfoFile(entry, {"__data"}, CurrentCacheTime() - daysAgo * kDay), 0u);
        }
        return entry;
    }
    Cache& OpenCache()
    {
        CreateCachingManager(m_Root);
        Cache& cache = GetCachingManager().GetCurrentCache();
        // The index may still be in the making when the manager is ready, and checks made before
        // it is complete would depend on timing.
        cache.WaitForIndex();
        return cache;
    }

    static void WriteFile(const std::string& path, const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the function returns.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool Exists(const std::string& path)
    {
        struct stat status;
        // lstat looks at a link itself, so even a link whose target is gone counts as existing;
        // Size uses stat and follows links.
        return lstat(path.c_str(), &status) == 0;
    }
    static int64_t Size(const std::string& path)
    {
        struct stat status;
        // A missing file gives -1, which cannot be mistaken for an empty one.
        return stat(path.c_str(), &status) == 0 ? status.st_size : -1;
    }

    std::string m_Root;
};
}

TEST_F(DownloadCacheTest, StartUpWalkExpiresOldEntriesAndIndexesTheRest)
{
    // 151 days is past the expiration delay and 149 is not, which pins the limit to the gap
    // between them.
    const std::string old = MakeEntry("old", 100, 151);
    const std::string recent = MakeEntry("recent", 200, 149);
    const std::string unstamped = MakeEntry("unstamped", 300, -1);
    // A plain file beside the entry folders must not be indexed; the expected index size of 2 and
    // the byte total would both show it.
    WriteFile(Folder("Shared") + "/stray-file", "not an entry");
    Cache& cache = OpenCache();
    EXPECT_FALSE(Exists(old));
    EXPECT_TRUE(Exists(recent));
    EXPECT_TRUE(Exists(unstamped));
    // Info files count as used space too: the recent entry adds its data and its info file, the
    // unstamped one just its 300 bytes of data.
    EXPECT_EQ(cache.GetUsedBytes(), Size(recent + "/__data") + Size(recent + "/__info") + 300);
    const std::vector<Cache::Record> index = cache.GetIndex();
    ASSERT_EQ(index.size(), 2u);
    // Without a valid info file an entry never expires and is the first to be evicted.
    EXPECT_EQ(index[0].path, unstamped);
    EXPECT_EQ(index[0].lastAccess, 0);
    EXPECT_EQ(index[1].path, recent);

    // The cache's own info file lives in its folder only, renewed at start-up.
    int64_t expiration = 0;
    ASSERT_TRUE(ReadCacheFolderInfoFile(m_Root + "/Shared", expiration));
    // The clock moves on between the start-up and this line, hence the margin of 5 seconds.
    EXPECT_NEAR(double(expiration), double(CurrentCacheTime() + Cache::kDefaultExpirationDelay), 5.0);
    EXPECT_EQ(ReadFile(m_Root + "/Shared/__info"), std::to_string(expiration) + "\n1\n0\n");
    EXPECT_FALSE(Exists(m_Root + "/__info"));
}

TEST_F(DownloadCacheTest, EntryInfoFilesAndTheirValidity)
{
    const std::string entry = Folder("Shared/e");
    // The return value is the length of the written file in bytes.
    ASSERT_EQ(WriteCacheEntryInfoFile(entry, {"__data"}, 1700000000), std::string("-1\n1700000000\n1\n__data\n").size());
    EXPECT_EQ(ReadFile(entry + "/__info"), "-1\n1700000000\n1\n__data\n");
    int64_t time = 0;
    std::vector<core::string> files;
    EXPECT_TRUE(ReadCacheEntryInfoFile(entry, &time, &files));
    EXPECT_EQ(time, 1700000000);
    EXPECT_EQ(files, (std::vector<core::string> {"__data"}));

    // An info text with the expected verdict when the file list is asked for and when only the
    // time is.
    struct Case
    {
        const char* text;
        bool validWithFiles;
        bool validTimeOnly;
    };
    // The third line counts the names after it. With the list asked for, a count of 2 with one
    // name fails, a count of 0 fails, and a line beyond the count is ignored. For the time alone
    // the names do not matter, but a missing count line still fails, as does a first line of 5 in
    // place of -1.
    const Case cases[] = {
        {"-1\n1700000000\n2\n__data\n", false, true},
        {"-1\n1700000000\n1\n__data\nextra\n", true, true},
        {"-1\n1700000000\n0\n", false, true},
        {"5\n1700000000\n1\n__data\n", false, false},
        {"-1\n1700000000\n", false, false},
        {"", false, false},
    };
    for (const Case& c : cases)
    {
        WriteFile(entry + "/__info", c.text);
        EXPECT_EQ(ReadCacheEntryInfoFile(entry, &time, &files), c.validWithFiles) << c.text;
        EXPECT_EQ(ReadCacheEntryInfoFile(entry, &time, nullptr), c.validTimeOnly) << c.text;
    }
    EXPECT_FALSE(ReadCacheEntryInfoFile(m_Root + "/missing", &time, nullptr));
}

TEST_F(DownloadCacheTest, TempFoldersGoUnlessAWriterHoldsTheirLock)
{
    const std::string bare = Folder("Temp/0123456789abcdef0123456789abcdef");
    WriteFile(bare + "/__data", "half written");
    const std::string abandoned = Folder("Temp/11111111111111111111111111111111");
    // The lock file exists but no process holds a lock on it, and the file by itself does not
    // protect the folder.
    WriteFile(abandoned + "/__lock", "");
    const std::string held = Folder("Temp/22222222222222222222222222222222");
    WriteFile(held + "/__lock", "");
    // A lock belongs to its open file description: this descriptor is the running writer.
    const int writer = open((held + "/__lock").c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    // LOCK_NB makes the call fail at once instead of hanging the test if the lock is already held.
    ASSERT_EQ(flock(writer, LOCK_EX | LOCK_NB), 0);
    OpenCache();
    EXPECT_FALSE(Exists(bare));
    EXPECT_FALSE(Exists(abandoned));
    EXPECT_TRUE(Exists(held));
    close(writer);
}

TEST_F(DownloadCacheTest, EvictionSkipsEntriesInUse)
{
    const std::string a = MakeEntry("a", 100, 3);
    const std::string b = MakeEntry("b", 100, 2);
    const std::string c = MakeEntry("c", 100, 1);
    Cache& cache = OpenCache();
    const int64_t used = cache.GetUsedBytes();
    for (const std::string& entry : {a, b, c})
        cache.LockEntry(entry);
    // Asks for one byte more than is free. With a limit of 1000 and 300 used that would be 701, so
    // evicting a single entry would be enough, yet all three are locked.
    EXPECT_FALSE(cache.MakeSpace(CachingManager::kUnlimitedBytes - used + 1));
    EXPECT_TRUE(Exists(a) && Exists(b) && Exists(c));
    // A refused request must leave the accounting as it was.
    EXPECT_EQ(cache.GetUsedBytes(), used);

    // Unlocked, the least recently used goes first; one held by another open file stays.
    cache.UnlockEntry(a);
    cache.UnlockEntry(b);
    const int other = open((a + "/__data").c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    // The oldest entry is now held through another descriptor and c is still locked by LockEntry,
    // which leaves b as the one candidate.
    ASSERT_EQ(flock(other, LOCK_SH | LOCK_NB), 0);
    EXPECT_TRUE(cache.MakeSpace(CachingManager::kUnlimitedBytes - used + 1));
    EXPECT_TRUE(Exists(a));
    EXPECT_FALSE(Exists(b));
    EXPECT_TRUE(Exists(c));
    close(other);
}

TEST_F(DownloadCacheTest, EntrySizesStaySixtyFourBit)
{
    Cache& cache = OpenCache();
    // 3 << 30 is 3221225472, above the 2147483647 of a signed 32-bit integer. The cast comes
    // before the shift so that the shift itself is done in 64 bits.
    const int64_t large = int64_t(3) << 30;
    // The folder is empty: the cache counts the size it is told, so no file of that size is
    // needed.
    cache.AddEntry(Folder("Shared/large"), large);
    EXPECT_EQ(cache.GetUsedBytes(), large);
}

TEST_F(DownloadCacheTest, MovingOntoAnExistingEntryFails)
{
    const std::string source = Folder("Temp/33333333333333333333333333333333");
    WriteFile(source + "/__data", "new");
    const std::string destination = MakeEntry("taken", 3, 0);
    LogRecorderForTests log;
    EXPECT_FALSE(MoveCacheFolder(source, destination));
    EXPECT_EQ(log.Messages(), (std::vector<std::string> {"Unable to move cache folder '" + source + "' to '" + destination +
                                                         "': destination exists"}));
    // A refused move leaves both sides as they were; xxx is the three bytes MakeEntry wrote.
    EXPECT_EQ(ReadFile(source + "/__data"), "new");
    EXPECT_EQ(ReadFile(destination + "/__data"), "xxx");
    const std::string nowhere = m_Root + "/no/such/parent/entry";
    EXPECT_FALSE(MoveCacheFolder(source, nowhere));
    // rfind with position 0 tests for a prefix, which leaves the error number at the end of the
    // message open.
    EXPECT_EQ(log.Messages().back().rfind("Unable to move cache folder '" + source + "' to '" + nowhere + "': error code - ", 0), 0u);
}

TEST_F(DownloadCacheTest, EntryNamesAreOnePlainComponent)
{
    Cache& cache = OpenCache();
    // An empty name stands for the Shared folder itself and is not refused.
    EXPECT_EQ(cache.GetEntryPath("", false), m_Root + "/Shared");
    EXPECT_EQ(cache.GetEntryPath("0a1b", false), m_Root + "/Shared/0a1b");
    // These names hold a separator or stand for the folder itself or its parent. The refusal is an
    // empty path, so callers have to check for that before using the result.
    for (const char* name : {"..", ".", "../Temp", "a/b", "a\\b", "/abs"})
        EXPECT_EQ(cache.GetEntryPath(name, false), "") << name;
}

TEST_F(DownloadCacheTest, DeletingAFolderNeverFollowsALinkOutOfIt)
{
    const std::string outside = Folder("outside");
    WriteFile(outside + "/keep", "precious");
    const std::string entry = MakeEntry("linked", 4, 0);
    // The link sits inside the entry, so the removal has to delete the link without walking into
    // the folder it points to.
    ASSERT_EQ(symlink(outside.c_str(), (entry + "/link").c_str()), 0);
    EXPECT_TRUE(RemoveCacheFolder(entry));
    EXPECT_FALSE(Exists(entry));
    EXPECT_EQ(ReadFile(outside + "/keep"), "precious");
}

TEST_F(DownloadCacheTest, WritingAndTakingAnEntry)
{
    Cache& cache = OpenCache();
    std::string folder;
    {
        CacheEntryWriter writer(cache);
        ASSERT_TRUE(writer.Begin(1000));
        folder = writer.GetFolder();
        EXPECT_EQ(folder.rfind(m_Root + "/Temp/", 0), 0u);
        // The folder name under Temp is 32 characters long, as are the ones made by hand in the
        // lock test.
        EXPECT_EQ(folder.size(), (m_Root + "/Temp/").size() + 32);
        // While it writes, the start-up clean-up and eviction leave the folder alone.
        EXPECT_TRUE(IsAnyFileLocked(folder));
        WriteFile(folder + "/__data", std::string(1000, 'd'));
        // Commit moves the folder under Shared, drops the lock file and hands the entry over
        // already locked, so the caller owes the UnlockEntry below.
        const std::string entry = writer.Commit("ab12", {"__data"}, 1000);
        ASSERT_EQ(entry, m_Root + "/Shared/ab12");
        EXPECT_FALSE(Exists(folder));
        EXPECT_FALSE(Exists(entry + "/__lock"));
        EXPECT_TRUE(cache.IsEntryLocked(entry));
        // The info file is counted on top of the 1000 data bytes.
        EXPECT_EQ(cache.GetUsedBytes(), 1000 + Size(entry + "/__info"));
        cache.UnlockEntry(entry);
    }
    std::vector<core::string> files;
    const std::string taken = OpenCacheEntry(cache, "ab12", files);
    EXPECT_EQ(taken, m_Root + "/Shared/ab12");
    EXPECT_EQ(files, (std::vector<core::string> {"__data"}));
    // Taking an entry locks it as well, so it cannot be evicted while its files are in use.
    EXPECT_TRUE(cache.IsEntryLocked(taken));
    EXPECT_NEAR(double(cache.GetIndex().back().lastAccess), double(CurrentCacheTime()), 5.0);
    // A missing entry gives an empty path and not an error, so the caller can tell it from a hit
    // by the path alone.
    EXPECT_EQ(OpenCacheEntry(cache, "missing", files), "");
}
