// Asynchronous bundle loads from a file and from bytes in memory, made of archives the engine's own
// writers produced: the stored bundle with its objects in order and an unload that leaves nothing,
// the CRC check, the result codes and texts of the failures, the progress of a streaming load and
// the download cache's entries written, taken and, when damaged, deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <future>
#include <set>

#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Archive/AssetBundleFileSystem.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleLoads.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/CacheFolders.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/AssetBundles/AssetBundleTestSupport.h"

namespace
{
using Load = AssetBundleLoadFromAsyncOperation;
using Assets = std::vector<std::pair<std::string, int32_t>>;

// The keys are not in alphabetical order, and the tests compare them with Contents as whole
// vectors, so a load that handed the assets back sorted by name would fail.
const Assets kRampAssets = {{"Ramp", 1}, {"Rail", 2}, {"Box", 3}};
// The name "ramps" given to the archive writer becomes the node CAB-ramps. It appears twice in the
// path, once as the mount folder and once as the serialized file inside it.
const char kRampsFile[] = "archive:/CAB-ramps/CAB-ramps";

// Fixture that puts a test cache on top of the base fixture. Its helpers assume one bundle at a
// time: Finish ends a load, UnloadCompletely ends the bundle that came out of it.
class AssetBundleLoadTest : public AssetBundleTest
{
protected:
    void SetUp() override
    {
        AssetBundleTest::SetUp();
        UseTestCache();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the cache is restored while the base fixture is still in place.
        RestoreCache();
        AssetBundleTest::TearDown();
    }

    // The load's bundle once the preload manager has integrated it; the load is released.
    static AssetBundle* Finish(Load* load)
    {
        // The wait comes first, because the release may drop the last reference the test holds. A
        // test that reads the result or the error afterwards has to call AddRef before it calls
        // Finish.
        AssetBundle* bundle = WaitForAssetBundleLoad(*load);
        load->Release();
        return bundle;
    }


    // Unloads with its objects and checks that nothing of it stays.
    static void UnloadCompletely(AssetBundle& bundle, const char* file)
    {
        // Copied before the unload, which destroys the bundle and its name with it.
        const std::string name = bundle.m_AssetBundleName;
        ExpectUnloadedWithItsObjects(bundle);
        EXPECT_FALSE(GetPersistentManager().IsStreamLoaded(file));
        EXPECT_EQ(GetAssetBundleManager().FindBundleByName(name), nullptr);
        // This asks about the whole archive file system and not about one mount, so the helper
        // fits only where no other bundle is loaded.
        EXPECT_FALSE(GetAssetBundleFileSystem().IsMounted());
    }

    // Finish waits for a single load, while this runs the preload manager until nothing is
    // pending. It sleeps only when a step got nothing done, which leaves the loading thread time
    // to proceed.
    static void IntegrateAll()
    {
        while (GetPreloadManager().HasPendingOperations())
            if (!GetPreloadManager().UpdatePreloadingSingleStep(PreloadManager::kStepWaitingForAll, PreloadManager::kNoTimeLimit))
                Thread::Sleep(0.001);
    }

    // Counts messages equal to the whole text; one that merely contains it is not counted.
    static size_t Count(const LogRecorderForTests& log, const std::string& text)
    {
        const std::vector<std::string> messages = log.Messages();
        return size_t(std::count(messages.begin(), messages.end(), text));
    }

    // CRC-32 of the archive's uncompressed data stream.
    static uint32_t DataCRC(const std::string& path)
    {
        auto* reader = VORNA_NEW(ArchiveStorageReader, kMemFile)();
        EXPECT_EQ(reader->Open(path.c_str(), 0), 0);
        // Sized from the uncompressed stream, so one read from offset 0 covers all of it. The CRC
        // then runs over the bytes really read, so a short read gives a different value and not
        // one padded with zeros.
        std::vector<uint8_t> data(size_t(reader->GetUncompressedSize()));
        uint64_t got = 0;
        EXPECT_TRUE(reader->Read(0, data.size(), data.data(), &got));
        reader->CloseFile();
        // Released with the memory label it was allocated with.
        reader->Release(kMemFile);
        return ComputeCRC32(data.data(), size_t(got));
    }
};
}

TEST_F(AssetBundleLoadTest, AFileLoadMakesTheStoredBundleWithItsObjectsInOrderAndUnloadingLeavesNothing)
{
    const std::string path = WriteBundleArchive("ramps.bundle", "ramps", kRampAssets);
    Load* load = LoadAssetBundleFromFileAsync(path.c_str(), 0);
    // Finish gives up only one of these two references, so the test's release alone does not end
    // the load.
    EXPECT_EQ(load->GetRefCount(), 2);
    AssetBundle* bundle = Finish(load);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->m_AssetBundleName, "ramps");
    EXPECT_EQ(GetAssetBundleManager().FindBundleByName("ramps"), bundle);
    EXPECT_TRUE(GetAssetBundleFileSystem().IsMounted());
    EXPECT_EQ(Contents(*bundle), kRampAssets);
    UnloadCompletely(*bundle, kRampsFile);
}

TEST_F(AssetBundleLoadTest, TheExpectedCRCIsCheckedOverTheDataOfBothRoadsAndZeroSkipsIt)
{
    const std::string path = WriteBundleArchive("ramps.bundle", "ramps", kRampAssets);
    const std::vector<uint8_t> bytes = BundleArchiveBytes("ramps", kRampAssets);
    // Taken from the file but used for the memory load as well, which works because both archives
    // hold the same uncompressed data.
    const uint32_t crc = DataCRC(path);
    for (const bool memory : {false, true})
    {
        SCOPED_TRACE(memory);
        // Zero passes unchecked, then the true CRC passes the check. Each bundle is unloaded
        // before the next load, since two bundles with the same files cannot be loaded together.
        for (const uint32_t expected : {0u, crc})
        {
            Load* load = memory ? LoadAssetBundleFromMemoryAsync(bytes.data(), uint32_t(bytes.size()), expected)
                                : LoadAssetBundleFromFileAsync(path.c_str(), expected);
            AssetBundle* bundle = Finish(load);
            ASSERT_NE(bundle, nullptr) << expected;
            UnloadCompletely(*bundle, kRampsFile);
        }
        LogRecorderForTests log;
        Load* wrong = memory ? LoadAssetBundleFromMemoryAsync(bytes.data(), uint32_t(bytes.size()), 0xABC)
                             : LoadAssetBundleFromFileAsync(path.c_str(), 0xABC);
        // Finish releases the load, and this extra reference keeps its result and error readable
        // until the release at the end of the round.
        wrong->AddRef();
        EXPECT_EQ(Finish(wrong), nullptr);
        EXPECT_EQ(wrong->GetResult(), Load::kResultInvalidCRC);
        // A load from bytes has no path, so its messages name it "memory".
        const std::string source = memory ? "memory" : path;
        char text[256];
        // Both values are printed as lowercase hex without padding or prefix, so the expected
        // 0xABC appears as "abc".
        std::snprintf(text, sizeof text, "CRC Mismatch. Provided abc, calculated %x from data. Will not load AssetBundle '%s'", crc,
                      source.c_str());
        EXPECT_EQ(wrong->GetError(), text);
        // Integrated: the failure is logged once, and nothing was mounted.
        IntegrateAll();
        EXPECT_EQ(Count(log, text), 1u);
        EXPECT_FALSE(GetAssetBundleFileSystem().IsMounted());
        wrong->Release();
    }
}

TEST_F(AssetBundleLoadTest, FailuresEndWithTheirCodeAndTextAndNoBundle)
{
    // An archive without a serialized file: 5 when integrated from a file, 4 while streaming.
    ArchiveStorageReader* plain = WriteArchive("plain.archive", {{"notes.txt", {'h', 'i'}}}, 0);
    // Only the file on disk is needed from here on. The cases open it by path or read its bytes
    // back.
    plain->Release(kMemFile);
    const std::string plainPath = Path("plain.archive");
    std::vector<uint8_t> plainBytes;
    {
        FILE* file = std::fopen(plainPath.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        uint8_t chunk[4096];
        // The last chunk is usually shorter than 4096 bytes, so only the bytes read are appended;
        // a read of 0 ends the loop.
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            plainBytes.insert(plainBytes.end(), chunk, chunk + got);
        std::fclose(file);
    }
    // A bundle file without its bundle object: refused by the runtime check unless the checks are off.
    const std::string bare = WriteBundleArchive("bare.bundle", "bare", kRampAssets, false);
    const std::vector<uint8_t> garbage(600, 'x');

    // One way to fail. The load is started through a function so that it begins inside the loop,
    // after the log recorder exists and after the previous case has been fully integrated.
    struct Case
    {
        const char* what;
        std::function<Load*()> start;
        int32_t code;
        std::string text;
    };
    // The functions capture the paths and byte vectors by reference, so these locals must outlive
    // the loop. The first two cases use the same archive and differ only in the road taken, which
    // is enough to change both the code and the text.
    const Case cases[] = {
        {"no serialized file, from a file", [&] { return LoadAssetBundleFromFileAsync(plainPath.c_str(), 0); }, Load::kResultNoSerializedData,
         "The AssetBundle '" + plainPath + "' can't be loaded because it doesn't have serialized data."},
        {"no serialized file, streamed",
         [&] { return LoadAssetBundleFromMemoryAsync(plainBytes.data(), uint32_t(plainBytes.size()), 0); }, Load::kResultNotAnAssetBundle,
         "The 'memory' file is not a valid AssetBundle."},
        {"not an archive", [&] { return LoadAssetBundleFromMemoryAsync(garbage.data(), uint32_t(garbage.size()), 0); },
         Load::kResultDecompressionFailed, "Failed to decompress data for the AssetBundle 'memory'."},
        {"no bundle object", [&] { return LoadAssetBundleFromFileAsync(bare.c_str(), 0); }, Load::kResultIncompatible,
         "The AssetBundle '" + bare + "' could not be loaded because it is not compatible with this newer version of the Vorna runtime. "
                                       "Rebuild the AssetBundle to fix this error."},
        {"missing file", [&] { return LoadAssetBundleFromFileAsync(Path("missing.bundle").c_str(), 0); }, Load::kResultNotAnAssetBundle,
         "The '" + Path("missing.bundle") + "' file is not a valid AssetBundle."},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        LogRecorderForTests log;
        Load* load = each.start();
        load->AddRef();
        EXPECT_EQ(Finish(load), nullptr);
        // The message is logged during integration, so everything pending is run before the count.
        // Exactly one is expected, which also catches a failure reported twice.
        IntegrateAll();
        EXPECT_EQ(load->GetResult(), each.code);
        EXPECT_EQ(load->GetError(), each.text);
        EXPECT_EQ(Count(log, each.text), 1u);
        EXPECT_EQ(GetAssetBundleManager().GetBundleCount(), 0u);
        EXPECT_FALSE(GetAssetBundleFileSystem().IsMounted());
        load->Release();
    }

    // Without the checks the same file makes a fresh bundle over its objects.
    auto* unchecked = new Load(bare);
    // Opened by hand, because LoadAssetBundleFromFileAsync would queue the load at once and leave
    // no moment to switch the checks off.
    ASSERT_EQ(unchecked->OpenArchive(bare.c_str(), 0), 0);
    // Has to come before the queueing, after which the load may already be running.
    unchecked->SetCompatibilityChecks(0);
    QueueAssetBundleLoad(*unchecked);
    unchecked->Release();
    AssetBundle* fresh = Finish(unchecked);
    ASSERT_NE(fresh, nullptr);
    // Zero is the value CheckRuntimeCompatibility refuses, so this bundle can only exist because
    // the checks were off.
    EXPECT_EQ(fresh->m_RuntimeCompatibility, 0u);
    fresh->Unload(true);
    EXPECT_FALSE(GetPersistentManager().IsStreamLoaded("archive:/CAB-bare/CAB-bare"));
}

// The second load of the same files fails before mounting anything, and lets go of the loading
// lock it took (the loading thread's next file would wait on it for ever).
TEST_F(AssetBundleLoadTest, ASecondBundleWithTheSameFilesIsRefusedAndTheLoadingLockIsFree)
{
    const std::string path = WriteBundleArchive("ramps.bundle", "ramps", kRampAssets);
    // Another path but the same bundle name, so the nodes inside have the same names. The refusal
    // therefore comes from the files in the archive and not from the archive's path.
    const std::string copy = WriteBundleArchive("ramps-copy.bundle", "ramps", kRampAssets);
    AssetBundle* first = Finish(LoadAssetBundleFromFileAsync(path.c_str(), 0));
    ASSERT_NE(first, nullptr);
    LogRecorderForTests log;
    Load* second = LoadAssetBundleFromFileAsync(copy.c_str(), 0);
    second->AddRef();
    EXPECT_EQ(Finish(second), nullptr);
    EXPECT_EQ(second->GetResult(), Load::kResultAlreadyLoaded);
    EXPECT_EQ(second->GetError(),
              "The AssetBundle '" + copy + "' can't be loaded because another AssetBundle with the same files is already loaded.");
    second->Release();
    // Tried on another thread, because a lock that admits its owner again would hide a forgotten
    // unlock on this one. The timed wait turns a lock still held into a failed expectation.
    std::future<void> other = std::async(std::launch::async, [] {
        GetPersistentManager().Lock();
        GetPersistentManager().Unlock();
    });
    EXPECT_EQ(other.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // The refusal must not disturb the first bundle: it is still found by name and still has its
    // objects.
    EXPECT_EQ(GetAssetBundleManager().FindBundleByName("ramps"), first);
    EXPECT_EQ(Contents(*first), kRampAssets);
    UnloadCompletely(*first, kRampsFile);
}

TEST_F(AssetBundleLoadTest, AStreamingLoadCountsItsDownloadForNineTenthsOfItsProgress)
{
    // A megabyte of resource that does not compress: the converter sees the input in 32 KB
    // blocks, so half of it is within 3 % of half.
    std::vector<uint8_t> resource(1 << 20);
    // A fixed seed gives the same bytes on every run. The product wraps at 32 bits and the top
    // byte is taken, as the low bits of such a generator repeat quickly. The first state is
    // 3554416254, which gives the byte 211.
    uint32_t state = 12345;
    for (uint8_t& byte : resource)
        byte = uint8_t((state = state * 1103515245u + 12345u) >> 24);
    const std::vector<uint8_t> bytes = BundleArchiveBytes("ramps", kRampAssets, true, resource);
    // The address is only a label here: the test feeds the bytes itself.
    auto* load = new AssetBundleLoadFromStreamAsyncOperation("http://127.0.0.1/ramps");
    EXPECT_FLOAT_EQ(load->GetProgress(), 0.0f);
    ASSERT_TRUE(load->FeedData(bytes.data(), uint32_t(bytes.size() / 2)));
    EXPECT_NEAR(load->GetDownloadProgress(), 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(load->GetProgress(), 0.9f * load->GetDownloadProgress());
    // A download progress between 0.47 and 0.53 gives 0.423 to 0.477 after the factor 0.9, which
    // stays within the tolerance.
    EXPECT_NEAR(load->GetProgress(), 0.45f, 0.03f);
    // The size is the remainder and not a second half, so an odd total loses no byte.
    ASSERT_TRUE(load->FeedData(bytes.data() + bytes.size() / 2, uint32_t(bytes.size() - bytes.size() / 2)));
    ASSERT_TRUE(load->FinishData());
    // All data has arrived but the load is not queued yet, so the last tenth is still open.
    EXPECT_FLOAT_EQ(load->GetProgress(), 0.9f);
    // The in-memory file system holds the converted archive.
    const std::string folder = load->GetDataFolder();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves room for a suffix after the node's name.
    EXPECT_EQ(folder.rfind("mem:/CAB-ramps", 0), 0u) << folder;
    EXPECT_TRUE(IsExistingFile(JoinPath(folder, "__data").c_str()));
    // A finished load takes no more data.
    EXPECT_FALSE(load->FeedData(bytes.data(), 16));
    QueueAssetBundleLoad(*load);
    load->Release();
    AssetBundle* bundle = Finish(load);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetDataFolder(), folder);
    UnloadCompletely(*bundle, kRampsFile);
    // The bundle took the folder over from the load, so it lives as long as the bundle and goes
    // with the unload.
    EXPECT_FALSE(IsDirectoryPath(folder.c_str()));
}

TEST_F(AssetBundleLoadTest, ACachedStreamWritesItsEntryTheNextLoadTakesItAndADamagedOneIsDeleted)
{
    const std::vector<uint8_t> bytes = BundleArchiveBytes("ramps", kRampAssets);
    Cache& cache = GetCachingManager().GetCurrentCache();
    const std::string entry = cache.GetEntryPath("ramps-entry", false);
    // Runs one load to its bundle. Both ways ask the cache first: a hit needs no data at all,
    // while after a miss the same load object goes on to take the download.
    auto stream = [&](bool fromCache) {
        auto* load = new AssetBundleLoadFromStreamAsyncOperation("http://127.0.0.1/ramps");
        load->SetCacheEntryName("ramps-entry");
        if (fromCache)
            EXPECT_TRUE(load->TryLoadFromCache());
        else
        {
            EXPECT_FALSE(load->TryLoadFromCache());
            EXPECT_TRUE(load->FeedData(bytes.data(), uint32_t(bytes.size())));
            EXPECT_TRUE(load->FinishData());
        }
        QueueAssetBundleLoad(*load);
        load->Release();
        return Finish(load);
    };
    AssetBundle* written = stream(false);
    ASSERT_NE(written, nullptr);
    // Even the load that wrote the entry uses the cached files in place, not a copy in memory.
    EXPECT_EQ(written->GetDataFolder(), entry);
    EXPECT_TRUE(written->IsDataFolderCacheEntry());
    EXPECT_TRUE(cache.IsEntryLocked(entry));
    EXPECT_TRUE(IsExistingFile(JoinPath(entry, "__info").c_str()));
    // The lock file is gone once the entry is complete, yet the entry still counts as locked while
    // the bundle is loaded. The two are separate things, and only the unload ends the second.
    EXPECT_FALSE(IsExistingFile(JoinPath(entry, "__lock").c_str()));
    UnloadCompletely(*written, kRampsFile);
    EXPECT_FALSE(cache.IsEntryLocked(entry));

    AssetBundle* taken = stream(true);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(Contents(*taken), kRampAssets);
    UnloadCompletely(*taken, kRampsFile);

    // Data that no longer opens: the entry goes, and the next load downloads again.
    FILE* damaged = std::fopen(JoinPath(entry, "__data").c_str(), "wb");
    ASSERT_NE(damaged, nullptr);
    // Only the data is overwritten. The info file stays, so the entry still looks complete until
    // its archive is opened.
    std::fputs("not an archive", damaged);
    std::fclose(damaged);
    auto* probe = new AssetBundleLoadFromStreamAsyncOperation("http://127.0.0.1/ramps");
    probe->SetCacheEntryName("ramps-entry");
    {
        LogRecorderForTests quiet;
        EXPECT_FALSE(probe->TryLoadFromCache());
    }
    // The failed attempt itself deletes the entry; no separate cleanup is called.
    EXPECT_FALSE(IsDirectoryPath(entry.c_str()));
    // The probe is never queued and never reaches Finish, so the test drops both references
    // itself.
    probe->Release();
    probe->Release();
    // This way also expects a cache miss, then writes the entry anew.
    AssetBundle* again = stream(false);
    ASSERT_NE(again, nullptr);
    UnloadCompletely(*again, kRampsFile);
}

// The in-memory folder is named after a downloaded archive's first node only when that is one
// plain path component.
TEST(AssetBundleMemoryFolderName, OnlyAPlainShortNodeNameNamesTheFolder)
{
    // A null folder means that the node's own name is expected. A name of 64 characters is still
    // taken and one of 65 is not. The name with a zero byte is built with an explicit length, as
    // it would otherwise end after "a" and count as plain.
    const std::pair<std::string, const char*> cases[] = {
        {"CAB-ramps", "CAB-ramps"},
        {"../../etc", "VornaAssetBundle"},
        {"a/b", "VornaAssetBundle"},
        {"a\\b", "VornaAssetBundle"},
        {std::string("a\0b", 3), "VornaAssetBundle"},
        {"..", "VornaAssetBundle"},
        {"", "VornaAssetBundle"},
        {std::string(64, 'n'), nullptr},
        {std::string(65, 'n'), "VornaAssetBundle"},
    };
    for (const auto& [node, folder] : cases)
        EXPECT_EQ(AssetBundleMemoryFolderName(core::string(node.data(), node.size())), folder != nullptr ? core::string(folder) : core::string(node.c_str()))
            << node;
}
