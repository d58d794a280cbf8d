// The script manager in its context slot: it enters the slot when it is made, so that a manager
// read from the global-managers file finds classes while it awakes; a second manager never
// displaces the first, and a manager leaves the slot when it goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Runtime/Scripting/ScriptingTestSupport.h"

namespace
{
// In the global-managers file the manager of slot i has the file-local ID i + 1.
constexpr int64_t kScriptManagerLocalID = kGameScriptManagerSlot + 1;
constexpr const char* kManagersFile = "globalgamemanagers";

GameScriptManager* NewContextManager(ObjectCreationMode mode = kCreateObjectDefault)
{
    return static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, mode));
}

void DeleteContextManager(Object* manager)
{
    manager->CleanupBeforeDestroy();
    Object::DeleteLocked(manager);
}

Object* SlotManager()
{
    return GetManagerFromContext(kGameScriptManagerSlot);
}
}

TEST(ScriptManagerContext, LoadedFromTheGlobalManagersFileItFindsTheCoreClassesWhileItAwakes)
{
    char pattern[] = "/tmp/vorna-managers-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    if (!IsFileSystemCreated())
        CreateFileSystem();
    GetFileSystem().SetCurrentDirectory(folder.c_str());
    CreateAsyncReadManager();
    CreatePersistentManager();

    GameScriptManager* written = NewContextManager();
    written->GetAssemblyNames() = {"VornaEngine.dll", "ScriptingTests"};
    SerializedObjectLocations locations;
    SerializedFileWriter writer(kManagersFile, locations);
    EXPECT_TRUE(writer.AddObject(*written, kScriptManagerLocalID));
    EXPECT_TRUE(writer.WriteToFile((folder + "/" + kManagersFile).c_str()));
    DeleteContextManager(written);
    ASSERT_EQ(SlotManager(), nullptr);

    {
        LogRecorder log;
        // As the start-up loads a global manager: the reference resolved, which reads and awakes it.
        Object* loaded = PPtrBase::Dereference(GetPersistentManager().GetInstanceIDForPathAndLocalID(kManagersFile, kScriptManagerLocalID));
        ASSERT_NE(loaded, nullptr);
        ASSERT_TRUE(loaded->IsDerivedFromClassID(GameScriptManager::kClassID));
        auto* manager = static_cast<GameScriptManager*>(loaded);
        EXPECT_EQ(SlotManager(), manager);
        const CoreScriptingClasses& core = manager->GetCoreClasses();
        EXPECT_NE(core.systemObject, nullptr);
        EXPECT_NE(core.string, nullptr);
        EXPECT_NE(core.int32, nullptr);
        EXPECT_NE(core.iEnumeratorMoveNext, nullptr);
        // The engine assembly of these tests has few of the engine's classes; the core library has all it needs.
        const std::string corlib = std::string("[") + ScriptingGetCorlibImage()->GetName() + "]";
        for (const LoggedMessage& message : log.Messages())
            EXPECT_EQ(message.message.find(corlib), std::string::npos) << message.message;
        DeleteContextManager(manager);
    }
    EXPECT_EQ(SlotManager(), nullptr);

    DestroyPersistentManager();
    GetFileSystem().SetCurrentDirectory("");
    DeletePath(folder.c_str(), true);
}

TEST(ScriptManagerContext, ASecondManagerNeverDisplacesTheFirstAndEachLeavesWhenItGoes)
{
    ASSERT_EQ(SlotManager(), nullptr);
    GameScriptManager* first = NewContextManager();
    EXPECT_EQ(SlotManager(), first);

    // A stand-in made while the first lives, awoken or not, and then destroyed.
    GameScriptManager* standIn = NewContextManager();
    standIn->AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(SlotManager(), first);
    DeleteContextManager(standIn);
    EXPECT_EQ(SlotManager(), first);

    DeleteContextManager(first);
    EXPECT_EQ(SlotManager(), nullptr);

    // Deleted without its clean-up (as after a failed read): it leaves the slot all the same.
    GameScriptManager* unread = NewContextManager();
    EXPECT_EQ(SlotManager(), unread);
    Object::DeleteLocked(unread);
    EXPECT_EQ(SlotManager(), nullptr);
}

TEST(ScriptManagerContext, OneProducedOnALoadingThreadEntersTheSlotWhenItAwakes)
{
    ASSERT_EQ(SlotManager(), nullptr);
    GameScriptManager* loaded = nullptr;
    std::thread loader([&loaded] { loaded = NewContextManager(kCreateObjectFromLoadingThread); });
    loader.join();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(SlotManager(), nullptr);
    loaded->AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(SlotManager(), loaded);
    DeleteContextManager(loaded);
    EXPECT_EQ(SlotManager(), nullptr);
}
