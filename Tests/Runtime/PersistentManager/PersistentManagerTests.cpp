/*
 * Checks the persistent manager from naming a file to waking its objects. Most tests write a small
 * file, ask the manager for the instance ID of a path and local ID, and then load either by
 * dereferencing that ID or through the bulk calls. Bulk loading on the threaded path has two
 * steps: objects are produced and read into an activation queue, and integration then registers
 * and wakes them. Each test gets a new manager, so IDs and path indices start afresh, while the
 * files of earlier tests stay in the shared folder. The bulk load calls return true on failure,
 * which is why success is asserted with ASSERT_FALSE.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>

#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Serialize/ExternalReferencePath.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Tests/Runtime/PersistentManager/PersistentManagerTestSupport.h"

namespace
{
using PathNames = PersistentManagerTest;
using Identifiers = PersistentManagerTest;
using OnDemandLoad = PersistentManagerTest;
using Streams = PersistentManagerTest;
using BulkLoad = PersistentManagerTest;

// File ID 0 means the object's own file, and 1 the first entry of its external list. The defaults,
// file 0 and path ID 0, make a null reference.
StoredObject Asset(int64_t pathID, int32_t value, int32_t fileID = 0, int64_t referencePathID = 0)
{
    StoredObject object;
    object.pathID = pathID;
    object.value = value;
    object.fileID = fileID;
    object.referencePathID = referencePathID;
    return object;
}

StoredObject OfClass(int64_t pathID, int32_t classID)
{
    StoredObject object;
    object.pathID = pathID;
    object.classID = classID;
    return object;
}

// Names the object, then dereferences the ID, which loads it if needed. The cast is unchecked, so
// the result may be used as a TestAsset only where the file stores one at that local ID. Null
// means the object could not be loaded.
TestAsset* LoadAsset(const std::string& path, int64_t localID)
{
    return static_cast<TestAsset*>(PPtr<Object>(GetPersistentManager().GetInstanceIDForPath(path.c_str(), localID)).Get());
}

std::vector<std::string> g_Console;
bool RecordConsole(int, const char* format, va_list args)
{
    // The arguments are valid only during the call, so the text is formatted here and kept as a
    // string.
    g_Console.push_back(FormatStringV(format, args).c_str());
    return false;
}
}

TEST_F(PathNames, CompareWithoutLetterCaseAndKeepTheFirstSpelling)
{
    PersistentManager& manager = GetPersistentManager();
    // With false the call is a pure lookup: an unknown path gives -1 and is not added, so the
    // insertion on the next line still gets index 0.
    EXPECT_EQ(-1, manager.InsertPathNameCString("Assets/Level.assets", false));
    const int32_t index = manager.InsertPathNameCString("Assets/Level.assets", true);
    EXPECT_EQ(0, index);
    // The match ignores letter case, so no second entry is made, and the spelling read back below
    // is the one inserted first.
    EXPECT_EQ(index, manager.InsertPathName("ASSETS/level.ASSETS", true));
    EXPECT_EQ(index, manager.InsertPathNameCString("assets/level.assets", false));
    EXPECT_EQ("Assets/Level.assets", manager.PathIndexToPathName(index));
    EXPECT_EQ(1, manager.InsertPathNameCString("other", true));
    // Only indices 0 and 1 exist by now; an index outside the table gives an empty name.
    EXPECT_EQ("", manager.PathIndexToPathName(7));
}

TEST_F(PathNames, RedirectKeepsTheFirstAndAnEmptyRealPathRemovesIt)
{
    // Both files use the same local IDs but different values, so a loaded value tells which file
    // served it: 11 or 12 from the first, 21 or 22 from the second.
    const std::string first = StoredFile{17, {Asset(1, 11), Asset(2, 12)}, {}}.WriteAs(UniqueName("redirect-a"));
    const std::string second = StoredFile{17, {Asset(1, 21), Asset(2, 22)}, {}}.WriteAs(UniqueName("redirect-b"));
    PersistentManager& manager = GetPersistentManager();
    manager.SetPathRedirect("virtual/name", (TestFolder() + "/" + first).c_str());
    // Same name in other letter case, so this counts as a second redirect and is ignored: object 1
    // still loads with 11.
    manager.SetPathRedirect("VIRTUAL/NAME", (TestFolder() + "/" + second).c_str());
    TestAsset* asset = LoadAsset("virtual/name", 1);
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(11, asset->m_Value);

    // The old redirect has to be removed before a new one can take hold.
    manager.SetPathRedirect("virtual/name", "");
    manager.SetPathRedirect("virtual/name", (TestFolder() + "/" + second).c_str());
    // The stream opened through the old redirect is closed, so that the next load opens the name
    // again and follows the new one. Object 2 is used for the check because object 1 is already
    // loaded and would simply be returned.
    manager.UnloadFile("virtual/name", false);
    TestAsset* other = LoadAsset("virtual/name", 2);
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(22, other->m_Value);
}

TEST_F(Identifiers, PersistentIDsAreEvenFromTwoAndPathIDZeroIsNull)
{
    PersistentManager& manager = GetPersistentManager();
    // No such files exist: an ID is given to a pair of path and local ID without opening anything.
    // Each new pair takes the next even number, so a.assets gives 2 and 4 for local IDs 5 and 6,
    // and b.assets gives 6.
    EXPECT_EQ(2, manager.GetInstanceIDForPath("a.assets", 5));
    EXPECT_EQ(4, manager.GetInstanceIDForPath("a.assets", 6));
    EXPECT_EQ(2, manager.GetInstanceIDForPath("A.ASSETS", 5));
    EXPECT_EQ(6, manager.GetInstanceIDForPath("b.assets", 5));
    EXPECT_EQ(0, manager.GetInstanceIDForPath("a.assets", 0));

    ObjectIdentifier identifier;
    // ID 4 was given to local ID 6 of the first path named, hence path index 0.
    ASSERT_TRUE(manager.InstanceIDToLocalIdentifierLocked(4, identifier));
    EXPECT_EQ((ObjectIdentifier{0, 6}), identifier);
    // ID 8 was never given out. The identifier still holds the result of the lookup above, so the
    // check below proves that a failed lookup resets it to {-1, 0}.
    EXPECT_FALSE(manager.InstanceIDToLocalIdentifierLocked(8, identifier));
    EXPECT_EQ((ObjectIdentifier{-1, 0}), identifier);

    // Starts at 99 so that the zero below can only come from the call, which clears the result on
    // failure too.
    int32_t instanceID = 99;
    EXPECT_FALSE(manager.LocalIdentifierToInstanceID(0, 0, 0, instanceID));
    EXPECT_EQ(0, instanceID);
    // File ID 3 is not an external reference of a file that was never opened.
    EXPECT_FALSE(manager.LocalIdentifierToInstanceID(0, 3, 1, instanceID));
    EXPECT_EQ(0, instanceID);
    // File ID 0 stays in the file at path index 0, so local ID 5 finds the ID 2 given out at the
    // start.
    EXPECT_TRUE(manager.LocalIdentifierToInstanceID(0, 0, 5, instanceID));
    EXPECT_EQ(2, instanceID);
}

TEST_F(OnDemandLoad, DereferenceOpensTheFileLazilyAndResolvesReferences)
{
    const std::string shared = StoredFile{17, {Asset(7, 700)}, {}}.WriteAs(UniqueName("shared"));
    // Object 1 refers to object 2 of its own file; object 2 to object 7 of the external file;
    // object 3 to an external file ID the file does not list.
    const std::string main =
        StoredFile{17, {Asset(1, 100, 0, 2), Asset(2, 200, 1, 7), Asset(3, 300, 5, 1)}, {shared}}.WriteAs(UniqueName("main"));
    PersistentManager& manager = GetPersistentManager();
    // Naming the object leaves the file closed; the dereference below is what opens it.
    const int32_t firstID = manager.GetInstanceIDForPath(main.c_str(), 1);
    EXPECT_FALSE(manager.IsStreamOpen(main.c_str()));
    // Nothing has been produced yet, so the ID counts here because its file holds the object.
    EXPECT_TRUE(IsInstanceIDLoadedOrStored(firstID));

    TestAsset* first = static_cast<TestAsset*>(PPtr<Object>(firstID).Get());
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(manager.IsStreamOpen(main.c_str()));
    EXPECT_EQ(100, first->m_Value);
    EXPECT_TRUE(first->IsPersistent());
    EXPECT_EQ(1, first->m_Awakes);
    // The loading-thread step is part of a plain dereference as well, and runs once, like the
    // awake.
    EXPECT_EQ(1, first->m_FinishedOnLoadingThread);
    EXPECT_EQ(first, Object::IDToPointer(firstID));
    EXPECT_EQ(TestAsset::kClassID, first->GetStoredClassID());

    // The stored pair of file 0 and path ID 2 was turned into an instance ID when the first object
    // was read. The target is loaded by this dereference.
    TestAsset* second = static_cast<TestAsset*>(first->m_Reference.Get());
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(200, second->m_Value);
    EXPECT_EQ(second->GetInstanceID(), manager.GetInstanceIDForPath(main.c_str(), 2));
    TestAsset* external = static_cast<TestAsset*>(second->m_Reference.Get());
    ASSERT_NE(nullptr, external);
    EXPECT_EQ(700, external->m_Value);
    EXPECT_EQ(external->GetInstanceID(), manager.GetInstanceIDForPath(shared.c_str(), 7));

    TestAsset* third = LoadAsset(main, 3);
    ASSERT_NE(nullptr, third);
    // The file lists one external file, so file ID 5 points at nothing. The reference becomes
    // null, but the object holding it still loads.
    EXPECT_EQ(0, third->m_Reference.GetInstanceID());
    EXPECT_EQ(TestAsset::kClassID, manager.GetClassIDAtPath(main.c_str(), 3));
    // The file has no object 4, so there is no class to report and nothing to load. Neither this
    // nor the missing file leaves an entry in the activation queue.
    EXPECT_EQ(-1, manager.GetClassIDAtPath(main.c_str(), 4));
    EXPECT_EQ(nullptr, LoadAsset(main, 4));
    EXPECT_EQ(nullptr, LoadAsset("missing.assets", 1));
    EXPECT_EQ(0u, manager.GetActivationQueueSize());
}

TEST_F(OnDemandLoad, DereferenceDuringAReadLogsAndYieldsNull)
{
    const std::string path = StoredFile{17, {Asset(1, 10), Asset(2, 20)}, {}}.WriteAs(UniqueName("recursive"));
    PersistentManager& manager = GetPersistentManager();
    // Makes the read of object 1 try to dereference object 2, which is stored in the same file and
    // could be loaded at any other time.
    g_DereferenceWhileReading = manager.GetInstanceIDForPath(path.c_str(), 2);
    LogRecorder log;
    TestAsset* asset = LoadAsset(path, 1);
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(10, asset->m_Value);
    // The field starts out null, so this alone proves little; the single logged message below
    // shows that the dereference was tried and refused.
    EXPECT_EQ(nullptr, asset->m_DereferencedWhileReading);
    EXPECT_EQ(1u, log.Count("Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of "
                            "C# classes may not load objects either. See stacktrace.)"));
}

TEST_F(OnDemandLoad, ClassesThatCannotBeProducedLogAndYieldNull)
{
    // 129 has a class here; 150 is only a name in the class table.
    const std::string path = StoredFile{17, {OfClass(1, 150)}, {}}.WriteAs(UniqueName("unproducible"));
    LogRecorder log;
    EXPECT_EQ(nullptr, LoadAsset(path, 1));
    EXPECT_EQ(1u, log.Count("Could not produce class with ID 150.\nThis could be caused by a class being stripped from the build even "
                            "though it is needed. Try disabling 'Strip Engine Code' in Player Settings."));
    // After the failed production the object's ID counts as neither loaded nor stored, and no
    // half-made entry stays queued.
    EXPECT_FALSE(IsInstanceIDLoadedOrStored(GetPersistentManager().GetInstanceIDForPath(path.c_str(), 1)));
    EXPECT_EQ(0u, GetPersistentManager().GetActivationQueueSize());
}

TEST_F(OnDemandLoad, ADestroyedObjectIsNeverProducedAgain)
{
    const std::string path = StoredFile{17, {Asset(1, 10), Asset(2, 20)}, {}}.WriteAs(UniqueName("destroyed"));
    PersistentManager& manager = GetPersistentManager();
    TestAsset* asset = LoadAsset(path, 1);
    ASSERT_NE(nullptr, asset);
    // Taken now because the pointer must not be used once the object is destroyed.
    const int32_t oldID = asset->GetInstanceID();
    DestroySingleObject(asset);
    EXPECT_EQ(nullptr, PPtr<Object>(oldID).Get());
    // Destroying the object also dropped the link between its ID and its place in the file, so the
    // same pair gets a new ID. That ID yields null too, because the file remembers which of its
    // objects were destroyed.
    const int32_t newID = manager.GetInstanceIDForPath(path.c_str(), 1);
    EXPECT_NE(oldID, newID);
    EXPECT_EQ(nullptr, PPtr<Object>(newID).Get());

    // The destroyed list keeps the stream open; after a forced close it still holds.
    g_Console.clear();
    // The hook is set just around the call, so g_Console holds the console lines of this unload
    // alone.
    SetPrintConsoleHook(&RecordConsole);
    manager.UnloadUnusedStreams();
    SetPrintConsoleHook(nullptr);
    EXPECT_TRUE(manager.IsStreamOpen(path.c_str()));
    EXPECT_NE(std::find(g_Console.begin(), g_Console.end(), "Unloading 0 Unused Serialized files (Serialized files now loaded: 1)\n"),
              g_Console.end());
    manager.UnloadFile(path.c_str(), false);
    EXPECT_FALSE(manager.IsStreamOpen(path.c_str()));
    // The file is opened again here and object 1 stays destroyed. Object 2 loads below, so the
    // null comes from the destroyed list and not from a file that fails to open.
    EXPECT_EQ(nullptr, LoadAsset(path, 1));
    ASSERT_NE(nullptr, LoadAsset(path, 2));
}

TEST_F(Streams, UnloadUnusedStreamsClosesFilesAndObjectsStayAlive)
{
    const std::string path = StoredFile{17, {Asset(1, 10), Asset(2, 20)}, {}}.WriteAs(UniqueName("unused"));
    PersistentManager& manager = GetPersistentManager();
    TestAsset* asset = LoadAsset(path, 1);
    ASSERT_NE(nullptr, asset);
    g_Console.clear();
    SetPrintConsoleHook(&RecordConsole);
    manager.UnloadUnusedStreams();
    SetPrintConsoleHook(nullptr);
    EXPECT_NE(std::find(g_Console.begin(), g_Console.end(), "Unloading 1 Unused Serialized files (Serialized files now loaded: 0)\n"),
              g_Console.end());
    EXPECT_FALSE(manager.IsStreamOpen(path.c_str()));
    // Closing the stream neither deletes the loaded object nor changes its ID.
    EXPECT_EQ(asset, Object::IDToPointer(asset->GetInstanceID()));
    // The file was closed above, so this load has to open it again.
    TestAsset* second = LoadAsset(path, 2);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(20, second->m_Value);
}

TEST_F(Streams, LoadErrorTextsAndCompanionResourceFiles)
{
    PersistentManager& manager = GetPersistentManager();
    const std::string good = StoredFile{17, {Asset(1, 1)}, {}}.WriteAs(UniqueName("good"));
    // An empty text means that the file can be loaded.
    EXPECT_EQ("", manager.GetLoadErrorText(good.c_str()));
    // 18 is one above the format 17 that the good file uses, and is enough to be refused with a
    // text of its own.
    const std::string newer = StoredFile{18, {Asset(1, 1)}, {}}.WriteAs(UniqueName("newer"));
    EXPECT_EQ("Failed to load '" + newer + "' because its serialized file version is higher than what this version of Vorna supports.",
              manager.GetLoadErrorText(newer.c_str()).c_str());
    const std::string broken = UniqueName("broken");
    {
        // A format-17 header whose metadata runs past the end of the file.
        const char header[20] = {0, 0, 0x10, 0, 0, 0, 0, 20, 0, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0, 0};
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the manager opens the file.
        std::ofstream(TestFolder() + "/" + broken, std::ios::binary).write(header, sizeof(header));
    }
    EXPECT_EQ("Unknown error occurred while loading '" + broken + "'.", manager.GetLoadErrorText(broken.c_str()).c_str());
    // A failed open leaves no stream behind under that name.
    EXPECT_FALSE(manager.IsStreamOpen(broken.c_str()));

    // Companion files are found next to the file (their content is the resource data).
    const std::string withResources = StoredFile{17, {Asset(1, 5)}, {}}.WriteAs(UniqueName("companions"));
    // Both companions are the full file name plus a suffix, and they are written before the
    // manager first opens the file.
    std::ofstream(TestFolder() + "/" + withResources + ".resG") << "gpu";
    std::ofstream(TestFolder() + "/" + withResources + ".res") << "cpu";
    TestAsset* asset = LoadAsset(withResources, 1);
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(5, asset->m_Value);
}

TEST_F(Streams, ExternalReferencesOutsideTheDataFolderAreRefused)
{
    struct Case
    {
        const char* path;
        bool safe;
    };
    // The table covers the rules one by one. A component that is exactly ".." is refused at any
    // depth, also with backslashes or after "archive:", while "..hidden" is an ordinary name.
    // Absolute paths, network shares, drive letters and "file:" are refused; "archive:" and "mem:"
    // are accepted.
    const Case cases[] = {
        {"sharedassets0.assets", true},
        {"sub/dir/level1", true},
        {"archive:/CAB-1234/CAB-1234", true},
        {"mem:/scratch/file", true},
        {"library/vorna default resources", true},
        {"..", false},
        {"../outside.assets", false},
        {"sub/../../outside", false},
        {"sub\\..\\x", false},
        {"/etc/passwd", false},
        {"\\\\server\\share", false},
        {"C:/Windows/x", false},
        {"file:/etc/passwd", false},
        {"archive:/../x", false},
        {"..hidden/file", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.safe, IsSafeExternalReferencePath(c.path)) << c.path;

    // A file placed one folder up is never opened through a reference.
    const std::string outside = StoredFile{17, {Asset(1, 666)}, {}}.WriteAs(UniqueName("outside"));
    LogRecorder log;
    // The reference goes up one folder and back down: for a test folder /tmp/x it reads "../x/"
    // and the file name. The target therefore exists, and the reference is refused for the form of
    // its path, not for a missing file.
    const std::string path = StoredFile{17, {Asset(1, 1, 1, 1)}, {"../" + TestFolder().substr(TestFolder().rfind('/') + 1) + "/" + outside}}
                                 .WriteAs(UniqueName("escaping"));
    TestAsset* asset = LoadAsset(path, 1);
    ASSERT_NE(nullptr, asset);
    // Refusing the path nulls the reference and logs one message; the object that holds it loads
    // normally.
    EXPECT_EQ(0, asset->m_Reference.GetInstanceID());
    EXPECT_EQ(1u, log.Count("which is not a path inside the data folder"));
}

TEST_F(BulkLoad, LoadAndIntegrateWakesInBucketOrder)
{
    // The classes are deliberately mixed in the file, so reading them in stored order could not
    // produce the expected journal.
    const std::string path = WriteEngineObjectsAs(UniqueName("buckets"),
                                                  {{1, TestAsset::kClassID},
                                                   {2, JournalComponent::kClassID},
                                                   {3, JournalManager::kClassID},
                                                   {4, TestAsset::kClassID},
                                                   {5, Transform::kClassID},
                                                   {6, JournalManager::kClassID},
                                                   {7, TimeManager::kClassID},
                                                   {8, Transform::kClassID}});
    PersistentManager& manager = GetPersistentManager();
    // False is the success answer, as the call with a missing file further down shows by returning
    // true.
    ASSERT_FALSE(manager.LoadAndIntegrateFile(path.c_str()));
    // Called after the load, so it looks up the IDs that the load gave out and does not influence
    // their order.
    auto id = [&](int64_t local) { return std::to_string(manager.GetInstanceIDForPath(path.c_str(), local)); };
    // Managers, then plain assets, then components; by instance ID within a bucket.
    const std::vector<std::string> expected = {
        "JournalManager " + id(3), "JournalManager " + id(6), "TestAsset " + id(1), "TestAsset " + id(4), "JournalComponent " + id(2),
    };
    EXPECT_EQ(expected, AwakeJournal());
    // The two Transforms and the TimeManager are engine classes that write nothing to the journal,
    // so they are checked by lookup.
    for (int64_t local : {5, 7, 8})
        EXPECT_NE(nullptr, Object::IDToPointer(manager.GetInstanceIDForPath(path.c_str(), local))) << local;
    EXPECT_EQ(0u, manager.GetActivationQueueSize());
    EXPECT_TRUE(manager.LoadAndIntegrateFile("no-such-file.assets"));

    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    dynamic_array<int32_t> classIDs(kMemTempAlloc);
    // The file is listed in full although its objects are already loaded. The two arrays run in
    // parallel: index 6 is the seventh object, the TimeManager at local ID 7.
    manager.LoadFileCompletely(path.c_str(), localIDs, classIDs);
    ASSERT_EQ(8u, localIDs.size());
    EXPECT_EQ(TimeManager::kClassID, classIDs[6]);
    std::set<int32_t> loaded;
    manager.GetLoadedInstanceIDsOfFile(path.c_str(), loaded);
    EXPECT_EQ(8u, loaded.size());
    // Drops the link from the file's instance IDs to their stored places, so the lookup below
    // fails. A path that was never named has nothing to remove and gives false.
    EXPECT_TRUE(manager.RemoveInstanceIDsOfFile(path.c_str()));
    EXPECT_FALSE(manager.RemoveInstanceIDsOfFile("never-named"));
    ObjectIdentifier identifier;
    EXPECT_FALSE(manager.InstanceIDToLocalIdentifierLocked(*loaded.begin(), identifier));
}

TEST_F(BulkLoad, ObjectsQueuedOneByOneWakeInBucketOrderToo)
{
    // The integration queues each object by the class its entry noted when it was produced.
    const std::string path = WriteEngineObjectsAs(UniqueName("queued-buckets"), {{1, TestAsset::kClassID}, {2, JournalManager::kClassID}});
    PersistentManager& manager = GetPersistentManager();
    // With a new manager the asset gets ID 2 and the game manager 4. The asset is also queued
    // first, so neither ID order nor queue order can explain the journal: "JournalManager 4" comes
    // before "TestAsset 2".
    const int32_t asset = manager.GetInstanceIDForPath(path.c_str(), 1);
    const int32_t gameManager = manager.GetInstanceIDForPath(path.c_str(), 2);
    // The returned object is only queued: it wakes during the integration below.
    ASSERT_NE(nullptr, manager.LoadObjectThreaded(asset));
    ASSERT_NE(nullptr, manager.LoadObjectThreaded(gameManager));
    manager.IntegrateAllThreadedObjects();
    // The manager first, though its instance ID is the higher.
    const std::vector<std::string> expected = {"JournalManager " + std::to_string(gameManager), "TestAsset " + std::to_string(asset)};
    EXPECT_EQ(expected, AwakeJournal());
    EXPECT_EQ(gameManager, Object::IDToPointer(gameManager)->GetInstanceID());
    EXPECT_EQ(TestAsset::kClassID, Object::IDToPointer(asset)->GetStoredClassID());
}

TEST_F(BulkLoad, LargeFilesLoadEveryObjectThroughTheirLargerReadBlocks)
{
    // Large enough for the largest read blocks. Stored four bytes into its file, the file's
    // records run across the blocks' ends.
    constexpr int64_t kCount = 60000;
    StoredFile file;
    // Each object refers to the next one and the last wraps round: 59999 gives 60000, and 60000
    // gives 60000 % 60000 + 1 = 1. Every reference therefore has a target inside the file.
    for (int64_t local = 1; local <= kCount; ++local)
        file.objects.push_back(Asset(local, int32_t(local * 3), 0, local % kCount + 1));
    PersistentManager& manager = GetPersistentManager();
    const std::string plain = file.WriteAs(UniqueName("large"));
    const std::vector<uint8_t> bytes = file.Build();
    const std::string container = UniqueName("large-container");
    {
        std::ofstream out(TestFolder() + "/" + container, std::ios::binary);
        const char padding[4] = {};
        out.write(padding, sizeof(padding));
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // The last two arguments are the offset and the length of the serialized file inside the
    // container: 4 for the padding, then its full size.
    ASSERT_TRUE(manager.LoadExternalStream("streamed/large", (TestFolder() + "/" + container).c_str(), 0, 4, int64_t(bytes.size())));
    // The same objects are loaded under two names, and each name has its own instance IDs, so the
    // second pass really reads the container.
    for (const std::string& path : {plain, std::string("streamed/large")})
    {
        ASSERT_FALSE(manager.LoadAndIntegrateFile(path.c_str())) << path;
        // Failures are counted and checked once, so a broken load gives one line per file and not
        // up to 60000.
        int64_t wrong = 0;
        for (int64_t local = 1; local <= kCount; ++local)
        {
            const auto* asset = static_cast<const TestAsset*>(Object::IDToPointer(manager.GetInstanceIDForPath(path.c_str(), local)));
            if (asset == nullptr || asset->m_Value != int32_t(local * 3) || asset->m_Awakes != 1 ||
                asset->m_Reference.GetInstanceID() != manager.GetInstanceIDForPath(path.c_str(), local % kCount + 1))
                ++wrong;
        }
        EXPECT_EQ(0, wrong) << path;
    }
    RemoveTestFile(container);
}

TEST_F(OnDemandLoad, AScriptComponentIsHandedItsScriptWhenProduced)
{
    // Class 115 (the script class) has no class here: the script at 5 stays unloaded; the object
    // at 6 is loaded but is no script.
    const std::string scripts =
        WriteEngineObjectsAs(UniqueName("scripts"), {{5, 115}, {6, TestAsset::kClassID}});
    PersistentManager& manager = GetPersistentManager();
    const int32_t script = manager.GetInstanceIDForPath(scripts.c_str(), 5);
    const int32_t notAScript = manager.GetInstanceIDForPath(scripts.c_str(), 6);
    // Loads the object on purpose: this is the case of a script ID whose object is in memory but
    // has the wrong class.
    ASSERT_NE(nullptr, PPtr<Object>(notAScript).Get());
    // The third component keeps the default script ID 0, which stands for no script.
    const std::string behaviours = WriteEngineObjectsAs(
        UniqueName("behaviours"), {{1, GameBehaviour::kClassID, script}, {2, GameBehaviour::kClassID, notAScript}, {3, GameBehaviour::kClassID}});

    struct HandOver
    {
        int32_t behaviour;
        int32_t script;
        Object* object;
    };
    // Static because the function set below is a lambda without captures, which can reach a static
    // local but not an automatic one.
    static std::vector<HandOver> s_HandOvers;
    // The static list keeps its entries if the test is run again in the same process.
    s_HandOvers.clear();
    SetScriptedBehaviourProducedFunction(
        [](Object& behaviour, int32_t scriptID, Object* object) { s_HandOvers.push_back({behaviour.GetInstanceID(), scriptID, object}); });
    ASSERT_FALSE(manager.LoadAndIntegrateFile(behaviours.c_str()));
    SetScriptedBehaviourProducedFunction(nullptr);

    // The reference resolves through the file's external list; the component without one is not handed anything.
    ASSERT_EQ(2u, s_HandOvers.size());
    // The order of the hand-overs is not part of the check, so they are sorted by component ID to
    // make index 0 the component at local ID 1.
    std::sort(s_HandOvers.begin(), s_HandOvers.end(), [](const HandOver& a, const HandOver& b) { return a.behaviour < b.behaviour; });
    EXPECT_EQ(manager.GetInstanceIDForPath(behaviours.c_str(), 1), s_HandOvers[0].behaviour);
    EXPECT_EQ(script, s_HandOvers[0].script);
    EXPECT_EQ(notAScript, s_HandOvers[1].script);
    // The script ID is handed over in both cases, but the object is null: one cannot be produced,
    // the other is loaded but is no script.
    EXPECT_EQ(nullptr, s_HandOvers[0].object);
    EXPECT_EQ(nullptr, s_HandOvers[1].object);
}

TEST_F(BulkLoad, LoadOrderPutsScriptsFirstThenFilesThenPositions)
{
    // Class 115 is the script class as stored; nothing needs to be produced to sort.
    const std::string first = StoredFile{17, {Asset(4, 0), OfClass(9, 115), Asset(2, 0)}, {}}.WriteAs(UniqueName("order-a"));
    const std::string second = StoredFile{17, {OfClass(1, 115), Asset(3, 0)}, {}}.WriteAs(UniqueName("order-b"));
    PersistentManager& manager = GetPersistentManager();
    // Naming the objects is enough for sorting: it gives the IDs from which the sort finds file,
    // position and class.
    auto id = [&](const std::string& path, int64_t local) { return manager.GetInstanceIDForPath(path.c_str(), local); };
    // File indices follow first use: the first file gets the lower one.
    const int32_t a4 = id(first, 4), a9 = id(first, 9), a2 = id(first, 2);
    const int32_t b1 = id(second, 1), b3 = id(second, 3);
    const int32_t unknown = 12345; // no identifier: file 0, position 0
    std::vector<int32_t> ids = {b3, a4, unknown, b1, a2, a9};
    manager.SortInLoadOrder(ids.data(), ids.size());
    // The scripts a9 and b1 come first, ordered by file. The unknown ID counts as file 0, position
    // 0, so it goes ahead of the first file's assets. Then a2 precedes a4, although the file
    // description lists 4 first, and b3 ends the list because its file has the higher index.
    EXPECT_EQ((std::vector<int32_t>{a9, b1, unknown, a2, a4, b3}), ids);
    EXPECT_EQ(nullptr, Object::IDToPointer(a9)); // nothing was loaded
}

TEST_F(BulkLoad, PreallocationReservesOneBlockAndLeavesObjectsUnpersistent)
{
    const std::string path = StoredFile{17, {Asset(1, 10, 0, 5), Asset(2, 20), Asset(5, 50)}, {}}.WriteAs(UniqueName("scene"));
    PersistentManager& manager = GetPersistentManager();
    // Takes an ID first, so the block has to start above IDs already in use.
    manager.GetInstanceIDForPath("unrelated", 1);
    const int32_t highest = manager.GetHighestInstanceID();
    const int64_t localIDs[3] = {1, 2, 5};
    int32_t instanceIDs[3] = {};
    LoadProgress progress;
    // Starts at -1 so that a value written by the load is recognisable. Three objects out of a
    // total of 3 give 1.0.
    std::atomic<float> value{-1.0f};
    progress.progress = &value;
    progress.total = 3.0f;
    int reported = 0;
    // The callback is a plain function with a user pointer, here the counter, and runs once for
    // each object read.
    progress.callbacks.push_back({[](void* count, Object&) { ++*static_cast<int*>(count); }, &reported});
    // The true argument asks for a block of IDs reserved in advance.
    ASSERT_FALSE(manager.LoadFileCompletelyThreaded(path.c_str(), localIDs, instanceIDs, 3, true, &progress));
    const int32_t first = highest + 2;
    // An object's ID is the block start plus twice its local ID. With a highest ID of 2 the block
    // starts at 4, so local IDs 1, 2 and 5 become 6, 8 and 14. Local IDs 3 and 4 are not in the
    // file, yet their IDs are reserved as well.
    EXPECT_EQ(first + 2, instanceIDs[0]);
    EXPECT_EQ(first + 4, instanceIDs[1]);
    EXPECT_EQ(first + 10, instanceIDs[2]);
    EXPECT_EQ(highest + 2 * 5 + 2, manager.GetHighestInstanceID());
    EXPECT_EQ(1.0f, value.load());
    EXPECT_EQ(3, reported);
    // All three objects are read but wait in the queue until the integration below wakes them.
    EXPECT_EQ(3u, manager.GetActivationQueueSize());

    manager.IntegrateAllThreadedObjects();
    TestAsset* asset = static_cast<TestAsset*>(Object::IDToPointer(instanceIDs[0]));
    ASSERT_NE(nullptr, asset);
    EXPECT_FALSE(asset->IsPersistent());
    // References inside the block resolve arithmetically.
    EXPECT_EQ(instanceIDs[2], asset->m_Reference.GetInstanceID());
    ObjectIdentifier identifier;
    // IDs from a block have no stored identifier, which is also why the object does not count as
    // persistent.
    EXPECT_FALSE(manager.InstanceIDToLocalIdentifierLocked(instanceIDs[0], identifier));
    const int32_t next = manager.GetHighestInstanceID() + 2;
    // Numbering goes on directly after the block, so a later file cannot be given an ID inside it.
    EXPECT_EQ(next, manager.GetInstanceIDForPath("after", 1));
}

// A block is reserved only where it would stay in the positive range and a fair share of its IDs
// name an object: a scene of two objects, one at local ID 2^30 - 64, took nearly the whole range
// in one load, after which no file could load anything.
TEST_F(BulkLoad, SparseOrOutOfRangeFilesFallBackToSingleIDsAndLeaveTheRangeToOtherFiles)
{
    PersistentManager& manager = GetPersistentManager();
    // 2^40 does not fit the ID range at all. 2^30 - 64 doubled is 2^31 - 128, which just fits
    // under the largest positive 32-bit value, so that case is decided by the share of IDs in use:
    // two objects in the whole block.
    for (const int64_t far : {int64_t(1) << 40, (int64_t(1) << 30) - 64})
    {
        SCOPED_TRACE(far);
        const std::string path = StoredFile{17, {Asset(1, 10, 0, far), Asset(far, 20)}, {}}.WriteAs(UniqueName("sparse"));
        const int64_t localIDs[2] = {1, far};
        // Loaded this way the objects are not persistent, so each round makes a new pair.
        // Repeating it shows that one load does not use up the range for the next.
        for (int load = 0; load < 3; ++load)
        {
            int32_t instanceIDs[2] = {};
            ASSERT_FALSE(manager.LoadFileCompletelyThreaded(path.c_str(), localIDs, instanceIDs, 2, true, nullptr));
            manager.IntegrateAllThreadedObjects();
            TestAsset* asset = static_cast<TestAsset*>(Object::IDToPointer(instanceIDs[0]));
            ASSERT_NE(nullptr, asset) << "load " << load;
            EXPECT_FALSE(asset->IsPersistent());
            // Without a block there is no arithmetic to rely on, yet the reference still has to
            // name the object made in this same load.
            EXPECT_EQ(instanceIDs[1], asset->m_Reference.GetInstanceID());
            EXPECT_EQ(20, static_cast<TestAsset*>(asset->m_Reference.Get())->m_Value);
        }
        // Each round may take just a few single IDs; a reserved block would have pushed the
        // highest ID far beyond 1000.
        EXPECT_LT(manager.GetHighestInstanceID(), 1000);
    }
    const std::string dense = StoredFile{17, {Asset(1, 10), Asset(3, 30)}, {}}.WriteAs(UniqueName("dense"));
    const int32_t highest = manager.GetHighestInstanceID();
    const int64_t localIDs[2] = {1, 3};
    int32_t instanceIDs[2] = {};
    ASSERT_FALSE(manager.LoadFileCompletelyThreaded(dense.c_str(), localIDs, instanceIDs, 2, true, nullptr));
    // Integrated, so that the fixture's clean-up deletes them with the others.
    manager.IntegrateAllThreadedObjects();
    // This file is dense enough for a block again: the start is highest + 2, and local ID 3 adds 2
    // * 3.
    EXPECT_EQ(highest + 2 + 2 * 3, instanceIDs[1]);
}

// References inside a preallocated file to local IDs outside its block (past the highest, negative,
// beyond 32 bits) must not compute the ID of another object: they get IDs of their own.
TEST_F(BulkLoad, ReferencesOutsideThePreallocatedBlockAliasNoOtherObject)
{
    const int64_t beyond32Bits = (int64_t(1) << 40) + 7;
    const std::string path = StoredFile{17, {Asset(1, 10, 0, 9), Asset(2, 20, 0, -3), Asset(3, 30, 0, -1), Asset(4, 40, 0, beyond32Bits), Asset(5, 50)}, {}}
                                 .WriteAs(UniqueName("outside"));
    PersistentManager& manager = GetPersistentManager();
    // Collects the IDs known to be in use, so that a reference computed wrongly shows up as a
    // duplicate.
    std::set<int32_t> taken;
    // Objects named before the block: local ID -1 or -3 would land on them.
    for (int64_t local = 1; local <= 3; ++local)
        taken.insert(manager.GetInstanceIDForPath("earlier", local));
    const int64_t localIDs[5] = {1, 2, 3, 4, 5};
    int32_t instanceIDs[5] = {};
    ASSERT_FALSE(manager.LoadFileCompletelyThreaded(path.c_str(), localIDs, instanceIDs, 5, true, nullptr));
    manager.IntegrateAllThreadedObjects();
    taken.insert(instanceIDs, instanceIDs + 5);
    // Objects named after the block: local ID 9 or 2^40+7 would land on them.
    for (int64_t local = 1; local <= 8; ++local)
        taken.insert(manager.GetInstanceIDForPath("later", local));
    // 3 earlier, 5 loaded and 8 later objects: the sum is reached only if no two of them share an
    // ID.
    ASSERT_EQ(16u, taken.size());
    for (int i = 0; i < 4; ++i)
    {
        TestAsset* asset = static_cast<TestAsset*>(Object::IDToPointer(instanceIDs[i]));
        ASSERT_NE(nullptr, asset);
        const int32_t reference = asset->m_Reference.GetInstanceID();
        EXPECT_GT(reference, 0) << "object " << i;
        // The insertion fails if the ID is taken. It also adds the reference to the set, so the
        // four references are checked against each other too.
        EXPECT_TRUE(taken.insert(reference).second) << "the reference of object " << i << " aliases ID " << reference;
        // The references have valid IDs of their own, but the file holds no object at those local
        // IDs, so they dereference to null.
        EXPECT_EQ(nullptr, asset->m_Reference.Get()) << "object " << i;
    }
}

TEST_F(BulkLoad, QueuedEntryWhoseFileHasGoneIsDroppedInsteadOfLoopingForever)
{
    const std::string path = StoredFile{17, {Asset(1, 10), Asset(2, 20)}, {}}.WriteAs(UniqueName("vanishing"));
    PersistentManager& manager = GetPersistentManager();
    const int32_t id = manager.GetInstanceIDForPath(path.c_str(), 1);
    // The object is produced and queued but its data is not read yet, so the lookup for completed
    // entries below does not find it.
    Object* queued = manager.LoadObjectThreaded(id);
    ASSERT_NE(nullptr, queued);
    EXPECT_EQ(queued, manager.FindInActivationQueue(id));
    EXPECT_EQ(nullptr, manager.FindCompletedInActivationQueue(id));
    // Both steps are needed: the stream is closed so that its data is no longer at hand, and the
    // file is deleted so that it cannot be opened again.
    manager.UnloadFile(path.c_str(), false);
    RemoveTestFile(path);

    LogRecorder log;
    // The entry is still unread, so integration has to go back to the file. It finds nothing
    // there, logs once, and removes the entry, after which the ID names no object.
    manager.IntegrateAllThreadedObjects();
    EXPECT_EQ(0u, manager.GetActivationQueueSize());
    EXPECT_EQ(1u, log.Count("its file no longer holds it"));
    EXPECT_EQ(nullptr, Object::IDToPointer(id));
}

TEST_F(BulkLoad, LoadObjectsThreadedSkipsLoadedObjectsAndReadsQueuedOnes)
{
    const std::string path = StoredFile{17, {Asset(1, 10, 0, 3), Asset(2, 20), Asset(3, 30)}, {}}.WriteAs(UniqueName("threaded"));
    PersistentManager& manager = GetPersistentManager();
    TestAsset* already = LoadAsset(path, 2);
    ASSERT_NE(nullptr, already);
    // One ID that still has to be read, one that is already loaded, and the null ID 0.
    const int32_t ids[3] = {manager.GetInstanceIDForPath(path.c_str(), 1), already->GetInstanceID(), 0};
    // Object 3 is queued unread by the reference lookup of a loading thread.
    Object* pending = manager.LoadObjectThreaded(manager.GetInstanceIDForPath(path.c_str(), 3));
    ASSERT_NE(nullptr, pending);
    LoadProgress progress;
    progress.total = 3.0f;
    int reported = 0;
    progress.callbacks.push_back({[](void* count, Object&) { ++*static_cast<int*>(count); }, &reported});
    manager.LoadObjectsThreaded(ids, 3, &progress);
    // The callback ran just for object 1, while the progress below reaches 3: the loaded object
    // and the null ID are skipped but still counted.
    EXPECT_EQ(1, reported);
    EXPECT_EQ(3.0f, progress.current);
    // The queue holds objects 1 and 3; the loaded object 2 was never put there.
    EXPECT_EQ(2u, manager.GetActivationQueueSize());
    EXPECT_NE(nullptr, manager.FindCompletedInActivationQueue(ids[0]));
    // A queued object is found by the thread-safe lookup, while the plain lookup on the next line
    // gives null until integration.
    EXPECT_EQ(pending, Object::IDToPointerLocked(pending->GetInstanceID(), Object::kIDToPointerThreadSafe));
    EXPECT_EQ(nullptr, Object::IDToPointer(ids[0]));

    // A dereference integrates the completed entry directly.
    TestAsset* first = static_cast<TestAsset*>(PPtr<Object>(ids[0]).Get());
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(1, first->m_Awakes);
    manager.IntegrateAllThreadedObjects();
    EXPECT_EQ(pending, Object::IDToPointer(pending->GetInstanceID()));
    EXPECT_EQ(30, static_cast<TestAsset*>(pending)->m_Value);
    // Still one awake, so naming the loaded object in the request did not load it again.
    EXPECT_EQ(1, already->m_Awakes);
}

// The queued object stays to be read after a load that reads another object twice (an ID listed
// twice): the second read of an entry already started must not count as the queued one's start.
TEST_F(BulkLoad, QueuedObjectIsReadAfterALoadListingAnotherObjectTwice)
{
    const std::string path = StoredFile{17, {Asset(1, 10), Asset(2, 20)}, {}}.WriteAs(UniqueName("twice"));
    PersistentManager& manager = GetPersistentManager();
    const int32_t twice = manager.GetInstanceIDForPath(path.c_str(), 1);
    Object* queued = manager.LoadObjectThreaded(manager.GetInstanceIDForPath(path.c_str(), 2));
    ASSERT_NE(nullptr, queued);
    const int32_t ids[2] = {twice, twice};
    manager.LoadObjectsThreaded(ids, 2, nullptr);
    // Object 2 was not in the list, yet its entry is complete after the call: a load also reads
    // what was already waiting in the queue. It is the same object that was queued, not a second
    // copy.
    EXPECT_EQ(queued, manager.FindCompletedInActivationQueue(queued->GetInstanceID()));
    manager.IntegrateAllThreadedObjects();
    EXPECT_EQ(0u, manager.GetActivationQueueSize());
    EXPECT_EQ(20, static_cast<TestAsset*>(queued)->m_Value);
    // Listing the ID twice ends in one registered object with its stored value.
    ASSERT_NE(nullptr, Object::IDToPointer(twice));
    EXPECT_EQ(10, static_cast<TestAsset*>(Object::IDToPointer(twice))->m_Value);
}

TEST_F(BulkLoad, LoadAndIntegrateFileLeavesLoadedObjectsAndReadsQueuedOnesOnce)
{
    // Enough objects that the loaded and the queued one lie past the first thousand listed.
    constexpr int64_t kCount = 2500;
    constexpr int64_t kLoaded = 1800;
    constexpr int64_t kQueued = 2100;
    StoredFile file;
    for (int64_t local = 1; local <= kCount; ++local)
        file.objects.push_back(Asset(local, int32_t(local * 10)));
    const std::string path = file.WriteAs(UniqueName("partly"));
    PersistentManager& manager = GetPersistentManager();
    TestAsset* already = LoadAsset(path, kLoaded);
    ASSERT_NE(nullptr, already);
    // A second read of the loaded object would bring its stored value back.
    already->m_Value = 99;
    // Queues the object unread, so the load of the whole file below meets an entry that already
    // exists.
    TestAsset* pending = static_cast<TestAsset*>(manager.LoadObjectThreaded(manager.GetInstanceIDForPath(path.c_str(), kQueued)));
    ASSERT_NE(nullptr, pending);
    ASSERT_FALSE(manager.LoadAndIntegrateFile(path.c_str()));
    EXPECT_EQ(0u, manager.GetActivationQueueSize());

    EXPECT_EQ(99, already->m_Value);
    for (int64_t local = 1; local <= kCount; ++local)
    {
        TestAsset* asset = static_cast<TestAsset*>(Object::IDToPointer(manager.GetInstanceIDForPath(path.c_str(), local)));
        ASSERT_NE(nullptr, asset) << local;
        // Object 1800 must be the same pointer and keep the value 99 set above; each of the others
        // has its stored value, such as 21000 for local ID 2100.
        if (local == kLoaded)
            EXPECT_EQ(already, asset);
        else
            EXPECT_EQ(int32_t(local * 10), asset->m_Value) << local;
        if (local == kQueued)
            EXPECT_EQ(pending, asset);
        // One finish and one awake each, also for the object loaded earlier and the one queued
        // earlier: none of them went through the load twice.
        EXPECT_EQ(1, asset->m_FinishedOnLoadingThread) << local;
        EXPECT_EQ(1, asset->m_Awakes) << local;
    }
}

TEST_F(BulkLoad, ReloadFromDiskReadsTheDataAgain)
{
    const std::string path = StoredFile{17, {Asset(1, 10)}, {}}.WriteAs(UniqueName("reload"));
    PersistentManager& manager = GetPersistentManager();
    TestAsset* asset = LoadAsset(path, 1);
    ASSERT_NE(nullptr, asset);
    asset->m_Value = 99;
    // Reads into the existing object, so the pointer stays valid. The stored 10 replaces the 99,
    // and the object awakes a second time.
    EXPECT_TRUE(manager.ReloadFromDisk(*asset));
    EXPECT_EQ(10, asset->m_Value);
    EXPECT_EQ(2, asset->m_Awakes);

    LogRecorder log;
    // Made in memory with no place in any file, so there is nothing to read again: the call logs
    // and returns false.
    Object* runtime = Object::Produce(TestAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_FALSE(manager.ReloadFromDisk(*runtime));
    EXPECT_EQ(1u, log.Count("Trying to reload asset from disk that is not stored on disk"));
    Object::DeleteLocked(runtime);
}

TEST_F(Streams, ExternalStreamsOpenOnceAndStayLoaded)
{
    const std::string real = StoredFile{17, {Asset(1, 31)}, {}}.WriteAs(UniqueName("external"));
    PersistentManager& manager = GetPersistentManager();
    const std::string realPath = TestFolder() + "/" + real;
    // The failed attempt must not occupy the name, since the next line opens a stream under that
    // same name.
    EXPECT_FALSE(manager.LoadExternalStream("streamed/scene", (realPath + ".missing").c_str(), 0, 0, -1));
    ASSERT_TRUE(manager.LoadExternalStream("streamed/scene", realPath.c_str(), 0, 0, -1));
    EXPECT_TRUE(manager.IsStreamLoaded("streamed/scene"));
    // The letter case differs from the name used to open it; stream names are compared like other
    // paths.
    EXPECT_TRUE(manager.IsStreamOpen("STREAMED/scene"));
    LogRecorder log;
    // A name that is already open is refused with a log message, and the existing stream keeps
    // working, as the load below shows.
    EXPECT_FALSE(manager.LoadExternalStream("streamed/scene", realPath.c_str(), 0, 0, -1));
    EXPECT_EQ(1u, log.Count("Tryng to load a stream which is already loaded."));
    TestAsset* asset = LoadAsset("streamed/scene", 1);
    ASSERT_NE(nullptr, asset);
    EXPECT_EQ(31, asset->m_Value);

    // An ordinary file would be closed here. A stream opened explicitly stays until UnloadFile
    // names it.
    manager.UnloadUnusedStreams();
    EXPECT_TRUE(manager.IsStreamOpen("streamed/scene"));
    manager.UnloadFile("streamed/scene", true);
    EXPECT_FALSE(manager.IsStreamLoaded("streamed/scene"));
    EXPECT_FALSE(manager.IsStreamOpen("streamed/scene"));

    // Nothing is being written, so no reference gets a file identifier.
    int32_t fileID = 5;
    // Both results start at 5, so the zeros below show that the call writes them even when it has
    // no identifier to give.
    int64_t pathID = 5;
    manager.InstanceIDToFileIdentifier(asset->GetInstanceID(), fileID, pathID);
    EXPECT_EQ(0, fileID);
    EXPECT_EQ(0, pathID);
}
