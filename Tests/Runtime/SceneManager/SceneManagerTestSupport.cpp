/*
 * Backs the scene-manager tests with a log recorder, object classes that leave countable traces
 * when they are loaded, and the global environment that registers those classes and starts them
 * before the first test. The traces are statics (counters, a journal, a list of levels), so they
 * outlive the objects that wrote them and carry over between tests unless a test resets or drains
 * them. The counters are atomic and the recorder and journal take a mutex, while the level list is
 * written without a lock.
 */
#include "Tests/Runtime/SceneManager/SceneManagerTestSupport.h"

#include <gtest/gtest.h>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/SceneManager/SceneManagerClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/EngineClassesForTests.h"

void SceneLogRecorder::Record(const void* userData, const char* message, const char*, LogType, bool)
{
    // The constructor registers the recorder itself as user data, so casting the const away gives
    // back the object to write to.
    SceneLogRecorder& self = *static_cast<SceneLogRecorder*>(const_cast<void*>(userData));
    Mutex::AutoLock lock(self.m_Mutex);
    self.m_Messages.push_back(message);
}

bool SceneLogRecorder::Contains(const std::string& text) const
{
    // Takes no lock here because Count takes it.
    return Count(text) != 0;
}

size_t SceneLogRecorder::Count(const std::string& text) const
{
    Mutex::AutoLock lock(m_Mutex);
    size_t count = 0;
    // Counts messages, not occurrences: a message holding the text twice still adds 1.
    for (const std::string& message : m_Messages)
        count += message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

std::vector<std::string> SceneLogRecorder::Messages() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Messages;
}

std::atomic<int> SceneProbe::s_Awakes { 0 };
std::atomic<int> StrayGlobalManager::s_Made { 0 };

std::vector<int32_t> LevelListener::s_Levels;

namespace
{
void ReceiveLevelWasLoaded(Object&, int32_t, MessageData& data)
{
    // The handler is registered with kMessageParamInt, which is why the payload is read from
    // intValue.
    LevelListener::s_Levels.push_back(data.data.intValue);
}

void InitializeLevelListener()
{
    RegisterMessageHandler(LevelListener::kClassID, kOnLevelWasLoaded, &ReceiveLevelWasLoaded, kMessageParamInt);
}
}

IMPLEMENT_OBJECT_CLASS(LevelListener, &InitializeLevelListener, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(SceneProbe, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(ReadOrderProbe, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(TestLevelManager, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(StrayGlobalManager, nullptr, nullptr, nullptr)

void SceneProbe::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Object::AwakeFromLoad(mode);
    ++s_Awakes;
}

Mutex ReadOrderProbe::s_Mutex;
std::vector<int32_t> ReadOrderProbe::s_Journal;

void ReadOrderProbe::AwakeFromLoadOnLoadingThread()
{
    // Runs on the thread that loads the object, which is why Record locks the journal.
    Record(GetInstanceID());
}

void ReadOrderProbe::Record(int32_t value)
{
    Mutex::AutoLock lock(s_Mutex);
    s_Journal.push_back(value);
}

std::vector<int32_t> ReadOrderProbe::TakeJournal()
{
    Mutex::AutoLock lock(s_Mutex);
    std::vector<int32_t> journal;
    // Swapping under the lock hands over the entries and leaves the journal empty, so an entry is
    // returned by one call only.
    journal.swap(s_Journal);
    return journal;
}

StrayGlobalManager::StrayGlobalManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    ++s_Made;
}

namespace
{
class SceneManagerEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // All classes, the engine's and the tests' own, are registered before the start call
        // below, which works on what is registered by then.
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeSceneManagerClassRegistrations();
        SceneProbe::StaticRegisterClassID();
        ReadOrderProbe::StaticRegisterClassID();
        TestLevelManager::StaticRegisterClassID();
        StrayGlobalManager::StaticRegisterClassID();
        LevelListener::StaticRegisterClassID();
        StartRegisteredClassesForTests();
    }
    // The loading threads and the managers some tests create must be gone before the
    // process tears its allocators down.
    void TearDown() override
    {
        // The thread is stopped before its manager is destroyed, and the classes are cleaned up
        // last, once the managers are gone.
        GetPreloadManager().StopThread();
        DestroyPreloadManager();
        if (GetPersistentManagerPtr() != nullptr)
            DestroyPersistentManager();
        if (GetAsyncReadManagerPtr() != nullptr)
            DestroyAsyncReadManager();
        CleanupAllClasses();
    }
};

// Added during static initialization, so it is in place before the tests run; googletest takes
// ownership of the environment and deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new SceneManagerEnvironment);
}
