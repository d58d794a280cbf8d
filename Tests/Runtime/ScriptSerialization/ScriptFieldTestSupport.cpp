/*
 * Starts the engine's class system and the scripting runtime once for the whole test program, and
 * gives the tests short calls to write, read and create managed objects. A global test environment
 * does the start and the shutdown, so the helpers work only while tests run and not during static
 * initialization. Writing goes through a memory buffer that is returned as a vector; both read
 * functions share one template and differ only in the transfer type, native or swapped byte order.
 * The log recorder collects messages for as long as it exists.
 */
#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestSupport.h"

#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Classes/InternalCallRegistrations.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/ScriptSerialization/ScriptFieldTargets.h"
#include "Runtime/ScriptSerialization/SerializationCommandListSet.h"
#include "Runtime/ScriptSerialization/TransferScriptFields.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestClasses.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
GameScriptManager* s_Manager = nullptr;

class ScriptFieldEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The steps build on each other: classes are registered, then started, and only then can
        // the manager be produced by its class ID. The internal-call list is set before the
        // runtime starts.
        InvokeCoreClassRegistrations();
        InvokeScriptingClassRegistrations();
        StartRegisteredClassesForTests();
        EnsureScriptingAPIClasses();
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"ScriptSerializationTests"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        s_Manager = static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
        // The names have to be in place before AwakeFromLoad below, and the manager is put in its
        // context slot before that call too.
        s_Manager->GetAssemblyNames() = {"VornaEngine.dll", "ScriptFieldTests.dll"};
        SetManagerInContext(kGameScriptManagerSlot, s_Manager);
        s_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
        // The first use fills the record; the engine classes these tests lack are not printed.
        SetPrintConsoleHook([](int, const char*, va_list) { return true; });
        // Called here for its side effect, so that the messages of the first use fall under the
        // hook. The hook is removed at once, and later tests print as usual.
        GetCommonScriptingClasses();
        SetPrintConsoleHook(nullptr);
    }

    void TearDown() override
    {
        // Runs roughly in reverse of SetUp. The command cache goes first, while the runtime and
        // its classes still exist, and the manager leaves its slot before it is destroyed.
        ReleaseScriptFieldCommandCache();
        SetManagerInContext(kGameScriptManagerSlot, nullptr);
        s_Manager->CleanupBeforeDestroy();
        Object::DeleteLocked(s_Manager);
        CleanupScriptingRuntime();
        CleanupAllClasses();
    }
};

// Runs during static initialization, before the tests start. GoogleTest takes ownership of the
// environment and deletes it, so nothing here may do so.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptFieldEnvironment);

// Reads the bytes into an existing object. The return value is where the reader ended, which a
// test can compare with bytes.size() to see if all was consumed.
template<class Transfer>
size_t Read(ScriptingObjectPtr instance, ScriptingClassPtr klass, const std::vector<uint8_t>& bytes, uint32_t flags, bool* corrupted)
{
    MemoryCacheReader source(bytes.data(), bytes.size());
    Transfer transfer(flags, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    TransferScriptFields(transfer, instance, klass);
    // Asked only after the transfer, since the error state builds up while fields are read.
    // Callers that pass null skip the check.
    if (corrupted != nullptr)
        *corrupted = transfer.GetReader().IsOutOfBounds();
    return size_t(transfer.GetReader().End());
}
}

std::vector<uint8_t> WriteScriptFields(ScriptingObjectPtr instance, ScriptingClassPtr klass, uint32_t flags)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.GetWriter().InitWrite(sink);
    TransferScriptFields(transfer, instance, klass);
    // Must come before the copy below, so that the vector is made from finished output.
    transfer.GetWriter().CompleteWriting();
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

size_t ReadScriptFields(ScriptingObjectPtr instance, ScriptingClassPtr klass, const std::vector<uint8_t>& bytes, uint32_t flags,
                        bool* corrupted)
{
    return Read<BinaryReadTransfer>(instance, klass, bytes, flags, corrupted);
}

size_t ReadSwappedScriptFields(ScriptingObjectPtr instance, ScriptingClassPtr klass, const std::vector<uint8_t>& bytes, uint32_t flags,
                               bool* corrupted)
{
    return Read<SwappedBinaryReadTransfer>(instance, klass, bytes, flags, corrupted);
}

ScriptingObjectPtr ScriptingObjectNewConstructedForTests(ScriptingClassPtr klass)
{
    return NewConstructedScriptObject(klass);
}

Object* NewTestEngineObject(ScriptingObjectPtr* wrapper)
{
    // The engine object is a GameObject although its wrapper is of class Texture2D. The tests use
    // it for its instance ID and wrapper, not for texture data.
    Object* object = Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    *wrapper = ScriptingObjectNewForNative(&VornaEngine::Texture2D::StaticClass(), object);
    return object;
}

void DestroyTestObject(Object* object)
{
    DestroySingleObject(object);
}

ScriptFieldLog::ScriptFieldLog()
{
    // The address of this object is the callback's user data, which is why the class cannot be
    // copied. The destructor passes the same function and address to take the registration back.
    RegisterLogMessageCallback(&Record, this);
}

ScriptFieldLog::~ScriptFieldLog()
{
    UnregisterLogMessageCallback(&Record, this);
}

int ScriptFieldLog::Count(const std::string& text) const
{
    // Counts messages that contain the text, not occurrences: one message with the text twice adds
    // 1. An empty text matches every message.
    int count = 0;
    for (const std::string& message : m_Messages)
        count += message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

void ScriptFieldLog::Record(const void* self, const char* message, const char*, LogType, bool)
{
    // The callback type hands the pointer over as const, but it was registered from a
    // constructor's non-const `this`, so casting the const away is allowed.
    static_cast<ScriptFieldLog*>(const_cast<void*>(self))->m_Messages.push_back(message);
}
