// The serialized-file writer: files written from engine objects read back through the real
// persistent manager, with and without type trees, with references inside a file, into another
// file of the same build and to objects stored nowhere; the layout the reader checks; and the
// refusals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "Runtime/Core/Component.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/CoreTransferRegistrations.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Tests/Runtime/Serialize/SerializeTestUtilities.h"
#include "Tests/Runtime/Serialize/SerializedFileFixture.h"

namespace
{
// An asset with fields of the common kinds and two references.
class WriterTestAsset : public NamedObject
{
    DECLARE_OBJECT_CLASS(WriterTestAsset, NamedObject, 326)
public:
    WriterTestAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Numbers(kMemDynamicArray) {}

    // One template serves writing, reading and building the type tree, so the order of calls is
    // the stored layout. Moving a line changes the format for all of them at once.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Flag, "m_Flag");
        // Pads after the one-byte flag so that the integer starts on a four-byte boundary.
        transfer.Align();
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Text, "m_Text");
        transfer.Transfer(m_Numbers, "m_Numbers");
        transfer.Transfer(m_First, "m_First");
        transfer.Transfer(m_Second, "m_Second");
    }

    bool m_Flag = false;
    int32_t m_Value = 0;
    core::string m_Text;
    dynamic_array<int32_t> m_Numbers;
    PPtr<Object> m_First;
    PPtr<Object> m_Second;
};

IMPLEMENT_OBJECT_SERIALIZE(WriterTestAsset, s_WriterTestAssetTransfer);
}

// The callbacks attach and detach the transfer functions. The suite's set-up and tear-down make
// the same two calls themselves, because the class registration is done only once in the process.
IMPLEMENT_OBJECT_CLASS(WriterTestAsset, [] { RegisterObjectTransferFunctions(WriterTestAsset::kClassID, &s_WriterTestAssetTransfer); },
                       nullptr, [] { RegisterObjectTransferFunctions(WriterTestAsset::kClassID, nullptr); })

namespace
{
// Gives each test a new persistent manager over a temporary folder that the whole suite shares.
// Because the folder is shared, tests write files under different names.
class SerializedFileWriterTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The classes are registered and initialised once for the rest of the process; their
        // transfer functions come with each run of the suite and go after it.
        static bool s_Registered = false;
        if (!s_Registered)
        {
            InvokeCoreClassRegistrations();
            WriterTestAsset::StaticRegisterClassID();
            RegisterAllClasses();
            InitializeAllClasses();
            s_Registered = true;
        }
        RegisterObjectTransferFunctions(WriterTestAsset::kClassID, &s_WriterTestAssetTransfer);
        RegisterCoreTransferFunctions();
        // Only a file system created here is destroyed in the tear-down.
        s_OwnFileSystem = !IsFileSystemCreated();
        if (s_OwnFileSystem)
            CreateFileSystem();
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vorna-writer-XXXXXX";
        s_Folder = mkdtemp(pattern);
        // Tests load files by bare name, and the current directory makes those names lead to the
        // files written under the full path.
        GetFileSystem().SetCurrentDirectory(s_Folder.c_str());
    }
    static void TearDownTestSuite()
    {
        // The file system is taken out of the folder before the folder is deleted.
        GetFileSystem().SetCurrentDirectory("");
        DeletePath(s_Folder.c_str(), true);
        if (s_OwnFileSystem)
            DestroyFileSystem();
        UnregisterCoreTransferFunctions();
        RegisterObjectTransferFunctions(WriterTestAsset::kClassID, nullptr);
    }
    void SetUp() override
    {
        CreateAsyncReadManager();
        CreatePersistentManager();
    }
    void TearDown() override
    {
        // The objects are gathered first and deleted afterwards, because deleting while walking
        // the ID map would change the map under the loop. The persistent manager goes only when no
        // object is left.
        std::vector<Object*> alive;
        Object::GetIDMap().ForEach([&](int32_t, Object* object) { alive.push_back(object); });
        for (Object* object : alive)
            Object::DeleteLocked(object);
        DestroyPersistentManager();
    }

    // Creates an object the way the engine does: produce, reset, awake. It belongs to no file
    // until a writer places it, and it lives until DestroyAll or TearDown deletes it.
    template<class T>
    static T& Make()
    {
        Object* object = Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        object->AwakeFromLoad(kAwakeFromLoadDefault);
        return static_cast<T&>(*object);
    }
    static std::string Full(const std::string& name) { return s_Folder + "/" + name; }
    // Forgets the written objects so that the reads come from the files.
    static void DestroyAll(std::initializer_list<Object*> objects)
    {
        for (Object* object : objects)
            Object::DeleteLocked(object);
    }
    // Asks the persistent manager for the instance ID of a place in a file and dereferences it,
    // which reads the object if it is not in memory. Returns null when nothing is found or when
    // the class is not exactly T; a derived class does not count.
    template<class T>
    static T* Load(const char* path, int64_t pathID)
    {
        Object* object = PPtrBase::Dereference(GetPersistentManager().GetInstanceIDForPath(path, pathID));
        return object != nullptr && object->GetClassID() == T::kClassID ? static_cast<T*>(object) : nullptr;
    }

    static std::string s_Folder;
    static bool s_OwnFileSystem;
};

std::string SerializedFileWriterTest::s_Folder;
bool SerializedFileWriterTest::s_OwnFileSystem = false;

TEST_F(SerializedFileWriterTest, ObjectsAndReferencesComeBackThroughThePersistentManager)
{
    for (const bool typeTrees : {false, true})
    {
        SCOPED_TRACE(typeTrees ? "with type trees" : "without type trees");
        // The persistent manager lives through both passes, so each pass needs its own file names
        // or the second could be answered from the first one's files.
        const std::string sceneName = typeTrees ? "scene-trees" : "scene-plain";
        const std::string assetsName = sceneName + ".assets";

        WriterTestAsset& shared = Make<WriterTestAsset>();
        shared.SetName("Shared");
        shared.m_Value = 77;
        GameObject& gameObject = Make<GameObject>();
        gameObject.SetName("Root");
        Vorna::Component& component = Make<Vorna::Component>();
        // The link is set from both sides, since each object stores its own end and both are
        // checked after loading.
        component.SetGameObjectInternal(&gameObject);
        gameObject.AddComponentEntry(component);
        WriterTestAsset& asset = Make<WriterTestAsset>();
        asset.SetName("Local");
        asset.m_Flag = true;
        asset.m_Value = -5;
        asset.m_Text = "hello";
        for (int32_t number : {1, 2, 3})
            asset.m_Numbers.push_back(number);
        // One reference stays inside the scene file and the other crosses into the assets file.
        asset.m_First = &gameObject;
        asset.m_Second = &shared;

        // Both writers record their objects in the same table, which is how the scene finds the
        // place of an object that the other writer holds. All objects must be added before the
        // first write, because the scene is written before the assets file it refers to.
        SerializedObjectLocations locations;
        SerializedFileWriter scene(sceneName.c_str(), locations);
        SerializedFileWriter assets(assetsName.c_str(), locations);
        scene.SetWriteTypeTrees(typeTrees);
        assets.SetWriteTypeTrees(typeTrees);
        // Added out of path-ID order: the table is sorted when written.
        ASSERT_TRUE(scene.AddObject(asset, 9));
        ASSERT_TRUE(scene.AddObject(gameObject, 1));
        ASSERT_TRUE(scene.AddObject(component, 2));
        ASSERT_TRUE(assets.AddObject(shared, 4));
        ASSERT_TRUE(scene.WriteToFile(Full(sceneName).c_str()));
        ASSERT_TRUE(assets.WriteToFile(Full(assetsName).c_str()));
        // The originals must be gone, or the loads below could find them in memory and prove
        // nothing about the files.
        DestroyAll({&asset, &gameObject, &component, &shared});

        WriterTestAsset* loaded = Load<WriterTestAsset>(sceneName.c_str(), 9);
        ASSERT_NE(nullptr, loaded);
        EXPECT_STREQ("Local", loaded->GetName());
        EXPECT_TRUE(loaded->m_Flag);
        EXPECT_EQ(-5, loaded->m_Value);
        EXPECT_EQ("hello", loaded->m_Text);
        ASSERT_EQ(3u, loaded->m_Numbers.size());
        EXPECT_EQ(3, loaded->m_Numbers[2]);

        // Only the asset was asked for by path; getting the reference brings in the game object,
        // and that in turn its component.
        GameObject* root = dynamic_cast<GameObject*>(loaded->m_First.Get());
        ASSERT_NE(nullptr, root);
        EXPECT_STREQ("Root", root->GetName());
        ASSERT_EQ(1u, root->GetComponentCount());
        EXPECT_EQ(root, root->GetComponentAtIndex(0).GetGameObjectPtr());

        WriterTestAsset* other = dynamic_cast<WriterTestAsset*>(loaded->m_Second.Get());
        ASSERT_NE(nullptr, other);
        EXPECT_STREQ("Shared", other->GetName());
        EXPECT_EQ(77, other->m_Value);
        // The object reached through the reference and the one named by file and path ID must be a
        // single instance, not two copies.
        EXPECT_EQ(GetPersistentManager().GetInstanceIDForPath(assetsName.c_str(), 4), other->GetInstanceID());

        // The stored layout is the classes' own: nothing went through the converting read.
        SerializedFile* file = GetPersistentManager().GetSerializedFileForPath(sceneName.c_str());
        ASSERT_NE(nullptr, file);
        EXPECT_EQ(typeTrees, file->HasTypeTrees());
        // The only external is the assets file, listed under the name given to its writer and not
        // under the full path it was written to.
        ASSERT_EQ(1u, file->GetExternals().size());
        EXPECT_EQ(assetsName, file->GetExternals()[0].path);
        // This has to follow the reads above, since a type's layout is compared when an object of
        // it is read. By now all three types of the scene have been used; without trees there is
        // nothing to compare and the state stays at -1.
        for (const auto& type : file->GetTypes())
            EXPECT_EQ(typeTrees ? 0 : -1, type.second.layoutState) << type.second.classID;
    }
}

// The two writers have separate location tables, so the second cannot learn from its own table
// where the object is stored.
TEST_F(SerializedFileWriterTest, ReferencesToObjectsReadFromAFileNameThatFile)
{
    WriterTestAsset& stored = Make<WriterTestAsset>();
    stored.m_Value = 12;
    SerializedObjectLocations first;
    SerializedFileWriter library("library.assets", first);
    ASSERT_TRUE(library.AddObject(stored, 7));
    ASSERT_TRUE(library.WriteToFile(Full("library.assets").c_str()));
    // Deleting the original makes the next load create an instance that the persistent manager
    // knows by file and path ID.
    DestroyAll({&stored});
    WriterTestAsset* loaded = Load<WriterTestAsset>("library.assets", 7);
    ASSERT_NE(nullptr, loaded);

    // A later build that never placed the object finds it where the persistent manager read it.
    WriterTestAsset& user = Make<WriterTestAsset>();
    user.m_First = loaded;
    SerializedObjectLocations second;
    SerializedFileWriter writer("user.assets", second);
    ASSERT_TRUE(writer.AddObject(user, 1));
    ASSERT_TRUE(writer.WriteToFile(Full("user.assets").c_str()));
    DestroyAll({&user});
    WriterTestAsset* reloaded = Load<WriterTestAsset>("user.assets", 1);
    ASSERT_NE(nullptr, reloaded);
    // The loaded object is still alive, so the stored reference must lead back to that same
    // instance.
    EXPECT_EQ(loaded->GetInstanceID(), reloaded->m_First.GetInstanceID());
}

TEST_F(SerializedFileWriterTest, LayoutIsTheOneTheReaderChecks)
{
    WriterTestAsset& first = Make<WriterTestAsset>();
    // The text has 39 characters, so its data does not end on a multiple of four by itself and the
    // alignment of what follows is really tested.
    first.m_Text = "a string that is not a multiple of four";
    WriterTestAsset& second = Make<WriterTestAsset>();
    WriterTestAsset& script = Make<WriterTestAsset>();
    TagManager& tags = Make<TagManager>();

    SerializedObjectLocations locations;
    SerializedFileWriter writer("layout.assets", locations);
    writer.SetWriteTypeTrees(true);
    // External indices start at 1, so the first file listed gets 1 and the script's file will get
    // 2.
    ASSERT_EQ(1, writer.AddExternal("listed.assets"));
    // The script is only given a location; scripts.assets itself is never written, as the writer
    // needs just its name and path ID.
    ASSERT_TRUE(locations.Add(script.GetInstanceID(), "scripts.assets", 30));
    ASSERT_TRUE(writer.AddObject(tags, 5));
    // The third argument is the instance ID of the object's script. The other asset of the same
    // class is added without one.
    ASSERT_TRUE(writer.AddObject(first, 3, script.GetInstanceID()));
    ASSERT_TRUE(writer.AddObject(second, -2));
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(writer.WriteToMemory(bytes));

    // Header words are big-endian although the object data is little-endian, which the zero at
    // byte 16 declares.
    const auto bigEndian = [&](size_t at) {
        return (uint32_t(bytes[at]) << 24) | (uint32_t(bytes[at + 1]) << 16) | (uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
    };
    // In order: the file size covers the whole buffer, the version is 17, the data offset is a
    // multiple of 16, and the byte-order flag is little-endian.
    EXPECT_EQ(uint32_t(bytes.size()), bigEndian(4));
    EXPECT_EQ(17u, bigEndian(8));
    EXPECT_EQ(0u, bigEndian(12) % 16);
    EXPECT_EQ(0, bytes[16]);

    SerializedFileHandle handle;
    ASSERT_EQ(0, OpenFixture(handle, std::vector<uint8_t>(bytes.begin(), bytes.end())));
    EXPECT_EQ(9u, handle->GetTargetPlatform());
    const auto& objects = handle->GetObjects();
    ASSERT_EQ(3u, objects.size());
    // Added as 5, 3, -2 and stored in ascending order; the comparison is signed, so the negative
    // ID comes first.
    EXPECT_EQ(-2, objects[0].pathID);
    EXPECT_EQ(3, objects[1].pathID);
    EXPECT_EQ(5, objects[2].pathID);
    for (const SerializedObjectEntry& entry : objects)
        EXPECT_EQ(0u, entry.byteStart % 8) << entry.pathID;
    EXPECT_EQ(int32_t(TagManager::kClassID), int32_t(objects[2].classID));
    // Two script types of one class are two types; the script's own file is listed after the given one.
    EXPECT_EQ(3u, handle->GetTypes().size());
    ASSERT_EQ(2u, handle->GetExternals().size());
    EXPECT_EQ("listed.assets", handle->GetExternals()[0].path);
    EXPECT_EQ("scripts.assets", handle->GetExternals()[1].path);
    int32_t classID;
    ScriptReference reference;
    MemoryLabel label;
    ASSERT_TRUE(handle->FindObjectEntry(3, classID, reference, label));
    // File index 2 is the second external, scripts.assets, and 30 is the path ID given to the
    // script above.
    EXPECT_EQ(2, reference.fileIndex);
    EXPECT_EQ(30, reference.pathID);
    ASSERT_TRUE(handle->FindObjectEntry(-2, classID, reference, label));
    // An index of -1 means that the object has no script.
    EXPECT_EQ(-1, reference.fileIndex);

    // Each stored tree equals the class's current one.
    for (const auto& type : handle->GetTypes())
    {
        ASSERT_NE(nullptr, type.second.tree);
        // Both asset types, with and without a script, share one class layout, so the same object
        // serves for both. The cast gives the two branches the common type Object.
        Object& prototype = type.second.classID == TagManager::kClassID ? static_cast<Object&>(tags) : first;
        TypeTree current(kMemTypeTree);
        GenerateTypeTree(prototype, current, 0);
        EXPECT_TRUE(TypeTreesEqual(type.second.tree->Root(), current.Root())) << type.second.classID;
    }
}

TEST_F(SerializedFileWriterTest, ReferencesToObjectsStoredNowhereAreWrittenAsNull)
{
    WriterTestAsset& asset = Make<WriterTestAsset>();
    WriterTestAsset& unplaced = Make<WriterTestAsset>();
    asset.m_First = &unplaced;
    SerializedObjectLocations locations;
    SerializedFileWriter writer("nowhere.assets", locations);
    ASSERT_TRUE(writer.AddObject(asset, 1));
    // The reference is looked up during the write and not when the object is added, so the
    // recorder can start here.
    LogRecorder log;
    ASSERT_TRUE(writer.WriteToFile(Full("nowhere.assets").c_str()));
    EXPECT_EQ(1, log.Count("is stored in no file; the reference is written as null."));
    // The unplaced object stays alive, so the null found after loading must come from the file and
    // not from a missing target.
    DestroyAll({&asset});

    WriterTestAsset* loaded = Load<WriterTestAsset>("nowhere.assets", 1);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(0, loaded->m_First.GetInstanceID());
    // A reference written as null must not leave an external behind.
    EXPECT_TRUE(GetPersistentManager().GetSerializedFileForPath("nowhere.assets")->GetExternals().empty());

    // Each write lists the files its references name at that time.
    WriterTestAsset& elsewhere = Make<WriterTestAsset>();
    WriterTestAsset& user = Make<WriterTestAsset>();
    ASSERT_TRUE(locations.Add(elsewhere.GetInstanceID(), "elsewhere.assets", 3));
    SerializedFileWriter again("again.assets", locations);
    ASSERT_TRUE(again.AddObject(user, 1));
    // The same writer runs twice, first with the reference and then without it. The count must
    // fall from 1 to 0, which shows that externals found by one write are not carried into the
    // next.
    for (const bool referring : {true, false})
    {
        user.m_First = referring ? &elsewhere : nullptr;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        ASSERT_TRUE(again.WriteToMemory(bytes));
        SerializedFileHandle handle;
        ASSERT_EQ(0, OpenFixture(handle, std::vector<uint8_t>(bytes.begin(), bytes.end())));
        EXPECT_EQ(referring ? 1u : 0u, handle->GetExternals().size());
    }
}

// Adding fails at once for a bad or repeated path ID and for an object that already has a place,
// while faults that appear later fail the write. A refused call leaves the writer usable, as the
// later calls on it show.
TEST_F(SerializedFileWriterTest, RefusesWhatCannotBeWritten)
{
    WriterTestAsset& asset = Make<WriterTestAsset>();
    WriterTestAsset& doomed = Make<WriterTestAsset>();
    SerializedObjectLocations locations;
    SerializedFileWriter writer("refused.assets", locations);
    LogRecorder log;
    EXPECT_FALSE(writer.AddObject(asset, 0));
    EXPECT_TRUE(writer.AddObject(asset, 1));
    // Path ID 2 is free, so this fails only because the object is already placed; the ID stays
    // free for the object added further down.
    EXPECT_FALSE(writer.AddObject(asset, 2));
    EXPECT_FALSE(writer.AddObjectData(1, 49, nullptr, 0));
    EXPECT_EQ(1, log.Count("Path ID 0 is not a valid object location"));
    EXPECT_EQ(1, log.Count("is already placed in a file"));
    EXPECT_EQ(1, log.Count("Path ID 1 is used twice"));

    // An object destroyed after it was placed fails the write.
    ASSERT_TRUE(writer.AddObject(doomed, 2));
    // Placing an object does not keep it alive. The write reports the loss and fails instead of
    // leaving the entry out.
    DestroyAll({&doomed});
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    EXPECT_FALSE(writer.WriteToMemory(bytes));
    EXPECT_EQ(1, log.Count("was destroyed before the file was written"));

    // Data without a layout cannot go into a file with type trees.
    SerializedFileWriter raw("raw.assets", locations);
    raw.SetWriteTypeTrees(true);
    const int32_t value = 4;
    // Path ID 1 is used again here without conflict, because IDs have to be unique only within one
    // file.
    ASSERT_TRUE(raw.AddObjectData(1, 49, &value, sizeof(value)));
    EXPECT_FALSE(raw.WriteToMemory(bytes));
    EXPECT_EQ(1, log.Count("has no type tree, and the file is written with type trees"));
    // The refused write kept the added data, so changing the setting is enough for the same writer
    // to succeed.
    raw.SetWriteTypeTrees(false);
    ASSERT_TRUE(raw.WriteToMemory(bytes));
    SerializedFileHandle handle;
    ASSERT_EQ(0, OpenFixture(handle, std::vector<uint8_t>(bytes.begin(), bytes.end())));
    ASSERT_EQ(1u, handle->GetObjects().size());
    // The stored size is exactly the four bytes handed in, without padding.
    EXPECT_EQ(4u, handle->GetObjects()[0].byteSize);
    EXPECT_EQ(49, handle->GetObjects()[0].classID);
}
}
