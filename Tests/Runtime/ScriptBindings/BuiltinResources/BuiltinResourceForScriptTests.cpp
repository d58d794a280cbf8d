// The built-in resource lookup of scripts: by managed type and name, through the engine class
// the type stands for, answering the resource's managed object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/SystemType.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/ScriptBindings/BuiltinResourceForScript.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/PersistentStorageForTests.h"

// Two engine classes of built-in resources (the real mesh, a font standing in for the text
// module's) and their real managed counterparts in the engine assembly.
class Font : public NamedObject
{
    DECLARE_OBJECT_CLASS(Font, NamedObject, 128)
public:
    Font(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
};
IMPLEMENT_OBJECT_CLASS(Font, nullptr, nullptr, nullptr)

namespace
{
// Sets up the class registry, persistent storage and scripting runtime once for the whole test
// program; the fixture below adds what each test needs anew.
class BuiltinResourceEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeScriptingClassRegistrations();
        // Mesh and Font are registered one by one beside the two group registrations. All of it
        // has to come before the registered classes are started, and the scripting runtime is
        // started last.
        Mesh::StaticRegisterClassID();
        Font::StaticRegisterClassID();
        StartRegisteredClassesForTests();
        PostInitializeAllClasses();
        EnsurePersistentStorageForTests();
        const char* arguments[] = {"ScriptBindingsTests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
    }
    // Undoes SetUp from the end: the scripting runtime first, then the persistent manager, and the
    // classes both rely on last.
    void TearDown() override
    {
        CleanupScriptingRuntime();
        DestroyPersistentManager();
        CleanupAllClasses();
    }
};

// The initialiser of this variable adds the environment before main runs the tests. GoogleTest
// takes ownership of the object, so nothing here deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new BuiltinResourceEnvironment);

void RecordBuiltinResourceLog(const void* self, const char* message, const char*, LogType, bool)
{
    // The context pointer is the fixture's m_Log. It arrives as const, but the vector itself is
    // not const, so casting that away to append is allowed. Only the text is kept, not the log
    // type.
    static_cast<std::vector<std::string>*>(const_cast<void*>(self))->push_back(message);
}

// A scripting manager in the context, the built-in table filled, and the cube mesh and the
// font loaded under their built-in instance IDs; all of it goes again after each test.
class BuiltinResourceForScriptTest : public testing::Test
{
protected:
    // The manager is in its context slot and has its assembly name before it awakes, and the table
    // is filled before it is asked for indices. The log callback comes last, so messages from the
    // set-up do not reach m_Log.
    void SetUp() override
    {
        m_Manager = static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
        m_Manager->GetAssemblyNames() = {"VornaEngine.dll"};
        SetManagerInContext(kGameScriptManagerSlot, m_Manager);
        m_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
        InitializeBuiltinResources();
        const BuiltinResourceManager& table = GetBuiltinResourceManager();
        // The index found for class and name is passed on as the instance ID, which ties this
        // object to its table entry.
        m_Cube = Object::Produce(Mesh::kClassID, table.FindBuiltinIndex(Mesh::kClassID, "Cube.fbx"), kMemBaseObject, kCreateObjectDefault);
        m_Font = Object::Produce(Font::kClassID, table.FindBuiltinIndex(Font::kClassID, "Arial.ttf"), kMemBaseObject, kCreateObjectDefault);
        RegisterLogMessageCallback(&RecordBuiltinResourceLog, &m_Log);
    }
    void TearDown() override
    {
        // Takes the same function and context pair that was registered. It goes first, so messages
        // from the teardown are not recorded and no callback is left pointing at m_Log.
        UnregisterLogMessageCallback(&RecordBuiltinResourceLog, &m_Log);
        DestroyBuiltinResources();
        m_Manager->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Manager);
    }

    static ScriptingObjectPtr TypeOf(ScriptingClassPtr klass) { return ScriptingClassGetSystemType(klass); }

    GameScriptManager* m_Manager = nullptr;
    Object* m_Cube = nullptr;
    Object* m_Font = nullptr;
    std::vector<std::string> m_Log;
};
}

TEST_F(BuiltinResourceForScriptTest, TheTypeChoosesAmongResourcesOfOneName)
{
    ASSERT_NE(nullptr, m_Cube);
    ASSERT_NE(nullptr, m_Font);
    ScriptingObjectPtr cube = GetBuiltinResourceForScript(TypeOf(&VornaEngine::Mesh::StaticClass()), "Cube.fbx");
    ASSERT_NE(nullptr, cube);
    // Compares identity: the lookup must give the one managed object that belongs to the native
    // mesh, not another wrapper for it.
    EXPECT_EQ(GetOrCreateScriptingWrapper(m_Cube), cube);
    EXPECT_EQ(GetOrCreateScriptingWrapper(m_Font), GetBuiltinResourceForScript(TypeOf(&VornaEngine::Font::StaticClass()), "Arial.ttf"));
    // Lookups that succeed log nothing, so the messages compared at the end come from the three
    // misses alone.
    EXPECT_TRUE(m_Log.empty());

    // The same name as a mesh, a name of another letter case, and a type that is no engine class.
    EXPECT_EQ(nullptr, GetBuiltinResourceForScript(TypeOf(&VornaEngine::Mesh::StaticClass()), "Arial.ttf"));
    EXPECT_EQ(nullptr, GetBuiltinResourceForScript(TypeOf(&VornaEngine::Mesh::StaticClass()), "cube.fbx"));
    // The name is right, but a string type stands for no engine class, so this ends like an
    // unknown name, with null and the same message.
    EXPECT_EQ(nullptr, GetBuiltinResourceForScript(TypeOf(&System::String::StaticClass()), "Cube.fbx"));
    const std::vector<std::string> expected = {"The resource Arial.ttf could not be loaded from the resource file!",
                                               "The resource cube.fbx could not be loaded from the resource file!",
                                               "The resource Cube.fbx could not be loaded from the resource file!"};
    // The whole list is compared, so each miss must log exactly once and in the order of the
    // calls.
    EXPECT_EQ(expected, m_Log);
}

TEST_F(BuiltinResourceForScriptTest, AnEmptyPathRaisesTheArgumentError)
{
    // Stays empty if nothing is thrown, so the comparison below fails in that case instead of
    // passing unnoticed.
    std::string raised;
    try
    {
        GetBuiltinResourceForScript(TypeOf(&VornaEngine::Mesh::StaticClass()), "");
    }
    catch (const Managed::ManagedException& thrown)
    {
        raised = std::string(thrown.GetObject()->GetClass().GetFullName().c_str()) + ": " +
                 System::String::ToUTF8(thrown.GetObject()->GetMessage().Get()).c_str();
    }
    EXPECT_EQ("System.ArgumentException: Invalid path", raised);
    // An empty path is reported by the exception alone, unlike a name that is not found, which is
    // logged and answered with null.
    EXPECT_TRUE(m_Log.empty());
}
