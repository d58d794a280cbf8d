/*
 * Exercises the table of built-in resources and the path-based resource container against real
 * object, file and persistent managers. A global environment registers the classes once, before
 * the tests run, and takes the managers down after the last one. Two small classes stand in for
 * assets: a component found through its game object, and a probe that notes the order in which
 * stored objects awake. Log messages are captured as well, since a failed lookup shows itself as a
 * null result plus, in some states, one message. Objects made by a test live until that test
 * deletes them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/Component.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Resources/ResourcesClassRegistrations.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/PersistentStorageForTests.h"
#include "Tests/Runtime/PersistentManager/StoredFileWriter.h"
#include "Tests/EngineClassesForTests.h"

// A component with no data or behaviour of its own; it gives the load test a component class to
// ask for by ID.
class ResourceTestComponent : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(ResourceTestComponent, Vorna::Component, 326)
public:
    ResourceTestComponent(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
};
IMPLEMENT_OBJECT_CLASS(ResourceTestComponent, nullptr, nullptr, nullptr)

// Every awake of a loading probe appends its instance ID; a load of a script, which this
// program cannot produce, appends -1 through its error.
namespace
{
std::vector<int32_t> s_AwakeOrder;
}

// An asset stored without data.
class DependencyProbe : public Object
{
    DECLARE_OBJECT_CLASS(DependencyProbe, Object, 325)
public:
    DependencyProbe(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    // The base awake runs first, then the ID is noted. The list is shared by all probes, so a test
    // that checks the order must clear it before loading.
    void AwakeFromLoad(AwakeFromLoadMode mode) override
    {
        Object::AwakeFromLoad(mode);
        s_AwakeOrder.push_back(GetInstanceID());
    }
};
IMPLEMENT_OBJECT_CLASS(DependencyProbe, nullptr, nullptr, nullptr)


namespace
{
// Registration has to come before the classes are started, and both test classes are registered by
// hand because they belong to neither registration function. Teardown goes the other way: the
// persistent manager is destroyed while the classes still exist.
class ResourcesEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeResourcesClassRegistrations();
        ResourceTestComponent::StaticRegisterClassID();
        DependencyProbe::StaticRegisterClassID();
        StartRegisteredClassesForTests();
        EnsurePersistentStorageForTests();
    }
    void TearDown() override
    {
        DestroyPersistentManager();
        CleanupAllClasses();
    }
};
// Runs during static initialisation, so the environment is known before the tests start.
// GoogleTest takes ownership of the pointer, which must not be deleted here.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ResourcesEnvironment);

// Collects the messages logged during its own lifetime. The callback is registered with this
// object's address, so the destructor must unregister the same pair, or later messages would be
// written to a dead object.
class MessageLog
{
public:
    MessageLog() { RegisterLogMessageCallback(&Record, this); }
    ~MessageLog() { UnregisterLogMessageCallback(&Record, this); }
    std::vector<std::string> messages;

private:
    static void Record(const void* self, const char* message, const char*, LogType, bool)
    {
        // The callback receives its user pointer as const, while the log it points to is not,
        // hence the cast.
        static_cast<MessageLog*>(const_cast<void*>(self))->messages.push_back(message);
    }
};

// Produces an object with instance ID 0 passed in and resets it to its defaults. The result is a
// plain reference that nothing here deletes, so each test ends with DeleteLocked on what it made.
template<class T>
T& Make()
{
    T& object = *static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object.Reset();
    return object;
}

// Searches by local identifier and returns null when no entry has it. The pointer leads into the
// manager's own table, so it must not be used after the table is emptied.
const BuiltinResourceEntry* FindEntry(const BuiltinResourceManager& manager, int64_t localIdentifier)
{
    for (const BuiltinResourceEntry& entry : manager.GetEntries())
        if (entry.localIdentifier == localIdentifier)
            return &entry;
    return nullptr;
}
}

TEST(BuiltinResources, TableIsKeyedByCaseSensitiveNameAndClass)
{
    BuiltinResourceManager manager;
    manager.Initialize();
    EXPECT_EQ(manager.GetEntries().size(), 54u);
    EXPECT_EQ(manager.GetFilePath(), "Library/vorna default resources");

    int32_t cube = manager.FindBuiltinIndex(43, "Cube.fbx");
    ASSERT_NE(cube, 0);
    // A lookup gives the instance ID that the persistent manager assigns to the file path and
    // local identifier 10202; 0 means not found.
    EXPECT_EQ(cube, GetPersistentManager().GetInstanceIDForPath("Library/vorna default resources", 10202));
    EXPECT_EQ(manager.FindBuiltinIndex(43, "cube.fbx"), 0);
    // One name may stand in the table under several classes. Arial.ttf has different IDs for
    // classes 128 and 28, and none for class 43.
    int32_t font = manager.FindBuiltinIndex(128, "Arial.ttf");
    int32_t texture = manager.FindBuiltinIndex(28, "Arial.ttf");
    EXPECT_NE(font, 0);
    EXPECT_NE(texture, 0);
    EXPECT_NE(font, texture);
    EXPECT_EQ(manager.FindBuiltinIndex(43, "Arial.ttf"), 0);

    ASSERT_NE(FindEntry(manager, 11012), nullptr);
    EXPECT_STREQ(FindEntry(manager, 11012)->name, "GameSkin/slidert humb hover.png");
    EXPECT_STREQ(FindEntry(manager, 11026)->name, "GameSkin/textfield hover.png");
    EXPECT_TRUE(FindEntry(manager, 10102)->visible);
    EXPECT_FALSE(FindEntry(manager, 10103)->visible);
    EXPECT_EQ(FindEntry(manager, 12001)->classID, 115);

    MessageLog log;
    EXPECT_EQ(manager.GetResource(43, "Arial.ttf"), nullptr);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0], "The resource Arial.ttf could not be loaded from the resource file!");
}

TEST(BuiltinResources, LookupBeforeFillingIsSilentAndDestroyEmptiesTheTable)
{
    BuiltinResourceManager manager;
    MessageLog log;
    EXPECT_EQ(manager.GetResource(43, "Cube.fbx"), nullptr);
    EXPECT_TRUE(log.messages.empty());
    manager.Initialize();
    manager.Destroy();
    EXPECT_TRUE(manager.GetEntries().empty());
    // Destroying empties the table but leaves the manager ready. The same lookup that was silent
    // before filling therefore logs its one message now.
    EXPECT_TRUE(manager.IsReady());
    EXPECT_EQ(manager.GetResource(43, "Cube.fbx"), nullptr);
    EXPECT_EQ(log.messages.size(), 1u);
}

// Before the table is filled only the soft brush's exact name is looked up (and, missing, logged);
// every other name, however close, answers null silently.
TEST(BuiltinResources, BeforeFillingOnlyTheSoftBrushIsLookedUp)
{
    BuiltinResourceManager manager;
    // Near misses of the one accepted name: shorter, longer, and differing only in case.
    for (const char* name : {"Arial.ttf", "S", "Soft.ps", "Soft.psd2", "soft.psd", "Sky.psd", ""})
    {
        // A fresh log for each name keeps the messages apart and ties a failure to the name that
        // caused it.
        MessageLog log;
        EXPECT_EQ(manager.GetResource(28, name), nullptr) << name;
        EXPECT_TRUE(log.messages.empty()) << name;
    }
    MessageLog log;
    EXPECT_EQ(manager.GetResource(28, "Soft.psd"), nullptr);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0], "The resource Soft.psd could not be loaded from the resource file!");
}

TEST(ResourceManager, LoadUsesLowerCasedPathsTypesAndComponents)
{
    ResourceManager& manager = Make<ResourceManager>();
    GameObject& rider = Make<GameObject>();
    ResourceTestComponent& component = Make<ResourceTestComponent>();
    rider.AddComponentEntry(component);
    TagManager& tags = Make<TagManager>();
    // Keys are put in lower case because the requested path is lowered before the search; a key
    // with capitals would not be matched. The same path is stored twice on purpose, and the
    // requested class decides which object is returned.
    manager.m_Container.insert({ "prefabs/rider", PPtr<Object>(&rider) });
    manager.m_Container.insert({ "prefabs/rider", PPtr<Object>(&tags) });
    manager.m_Container.insert({ "ui/icons/a", PPtr<Object>(&tags) });
    manager.m_Container.insert({ "uiextra/b", PPtr<Object>(&tags) });
    manager.m_Container.insert({ "ui", PPtr<Object>(&tags) });

    EXPECT_EQ(manager.Load("Prefabs/Rider", GameObject::kClassID), &rider);
    // Two rules in one call: a backslash counts as a slash, and a component class is looked for on
    // the game object stored at the path.
    EXPECT_EQ(manager.Load("Prefabs\\Rider", ResourceTestComponent::kClassID), &component);
    EXPECT_EQ(manager.Load("PREFABS/RIDER", TagManager::kClassID), &tags);
    EXPECT_EQ(manager.Load("prefabs/none", GameObject::kClassID), nullptr);

    std::vector<Object*> found;
    manager.LoadAll("UI", TagManager::kClassID, found);
    EXPECT_EQ(found.size(), 2u); // "ui" and "ui/icons/a", not "uiextra/b"
    found.clear();
    // With the trailing slash the entry "ui" itself no longer matches, which leaves "ui/icons/a".
    manager.LoadAll("ui/", TagManager::kClassID, found);
    EXPECT_EQ(found.size(), 1u);
    found.clear();
    manager.LoadAll("", TagManager::kClassID, found);
    // The empty path matches all five entries, but the rider is not a TagManager, so four remain.
    EXPECT_EQ(found.size(), 4u);

    // The component is taken off the rider first because the two are deleted separately below.
    rider.RemoveComponentAtIndex(0);
    Object::DeleteLocked(&component);
    Object::DeleteLocked(&rider);
    Object::DeleteLocked(&tags);
    Object::DeleteLocked(&manager);
}

TEST(ResourceManager, ReadSortsTheDependencyListAndKeepsDuplicatePaths)
{
    ResourceManager& source = Make<ResourceManager>();
    source.m_Container.insert({ "a", PPtr<Object>(12) });
    source.m_Container.insert({ "a", PPtr<Object>(10) });
    // Stored out of order as 30, -8, 6. Reading must give -8, 6, 30, with each dependency list
    // still attached to its object; the negative ID shows that the comparison is signed.
    source.m_DependentAssets.push_back({ PPtr<Object>(30), { PPtr<Object>(4) } });
    source.m_DependentAssets.push_back({ PPtr<Object>(-8), {} });
    source.m_DependentAssets.push_back({ PPtr<Object>(6), { PPtr<Object>(2), PPtr<Object>(3) } });

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    write.TransferRoot(source, ResourceManager::kClassName);
    // Writing has to be completed before the reader below takes the size of the buffer.
    write.GetWriter().CompleteWriting();

    ResourceManager& target = Make<ResourceManager>();
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer read(0, kMemTempAlloc);
    read.GetReader().InitRead(reader, 0, bytes.size());
    read.TransferRoot(target, ResourceManager::kClassName);
    read.GetReader().End();

    ASSERT_EQ(target.m_DependentAssets.size(), 3u);
    EXPECT_EQ(target.m_DependentAssets[0].m_Object.GetInstanceID(), -8);
    EXPECT_EQ(target.m_DependentAssets[1].m_Object.GetInstanceID(), 6);
    EXPECT_EQ(target.m_DependentAssets[1].m_Dependencies.size(), 2u);
    EXPECT_EQ(target.m_DependentAssets[2].m_Object.GetInstanceID(), 30);
    // An upper-case path finds the lower-case key, so the range lookup lowers its argument too.
    ResourceManager::Range range = target.GetPathRange("A");
    ASSERT_EQ(std::distance(range.first, range.second), 2);
    EXPECT_EQ(range.first->second.GetInstanceID(), 12); // stored order among equal keys
    Object::DeleteLocked(&source);
    Object::DeleteLocked(&target);
}

TEST(ResourceManager, LoadBringsInEveryReachableScriptBeforeOtherDependencies)
{
    // A -> material -> script, and A -> a second asset; all in one file, none loaded yet. The
    // script's class (115, stored in the file) is not linked here: its load shows as its error.
    const std::string folder = testing::TempDir() + "/resource-preload";
    CreateDirectoryAtPath(folder.c_str());
    StoredFile file;
    file.objects = { { 1, DependencyProbe::kClassID }, { 2, DependencyProbe::kClassID }, { 3, 115 }, { 4, DependencyProbe::kClassID } };
    ASSERT_TRUE(file.WriteTo(folder + "/resources.assets"));
    // The file is named by a relative path from here on, which resolves against this folder.
    GetFileSystem().SetCurrentDirectory(folder.c_str());
    PersistentManager& persistent = GetPersistentManager();
    const int32_t asset = persistent.GetInstanceIDForPath("resources.assets", 1);
    const int32_t material = persistent.GetInstanceIDForPath("resources.assets", 2);
    const int32_t script = persistent.GetInstanceIDForPath("resources.assets", 3);
    const int32_t other = persistent.GetInstanceIDForPath("resources.assets", 4);

    ResourceManager& manager = Make<ResourceManager>();
    manager.m_Container.insert({ "prefabs/a", PPtr<Object>(asset) });
    // The material is two steps from the script: the asset lists the material, and only the
    // material lists the script. A load that looked at direct dependencies alone would miss the
    // script in its first pass.
    manager.m_DependentAssets.push_back({ PPtr<Object>(material), { PPtr<Object>(script) } });
    manager.m_DependentAssets.push_back({ PPtr<Object>(asset), { PPtr<Object>(material), PPtr<Object>(other) } });
    // The list was filled by hand, so it needs the sorting that reading a stored manager does by
    // itself.
    manager.SortDependencies();

    s_AwakeOrder.clear();
    auto recordScriptLoad = [](const void*, const char* message, const char*, LogType, bool) {
        // Comparing with 0 accepts only messages that begin with this text. The -1 then marks the
        // place of the script load among the awakes.
        if (std::string(message).find("Could not produce class with ID 115.") == 0)
            s_AwakeOrder.push_back(-1);
    };
    RegisterLogMessageCallback(recordScriptLoad, nullptr);
    Object* loaded = manager.Load("Prefabs/A", DependencyProbe::kClassID);
    // Unregistered right after the load and before the assertions, which may leave the test early.
    UnregisterLogMessageCallback(recordScriptLoad, nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), asset);
    // Pass one reaches the script through the material without loading the material; pass two
    // loads the rest (and asks for the script once more).
    EXPECT_EQ(s_AwakeOrder, (std::vector<int32_t> { asset, -1, material, -1, other }));

    // The script is not listed because its load never produced an object.
    for (int32_t id : { asset, material, other })
        if (Object* object = Object::IDToPointer(id))
            Object::DeleteLocked(object);
    Object::DeleteLocked(&manager);
    GetFileSystem().SetCurrentDirectory("");
}
