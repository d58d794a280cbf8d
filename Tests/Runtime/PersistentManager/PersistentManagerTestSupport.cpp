/*
 * Sets up what the persistent-manager tests run on: registered classes, a temporary folder,
 * journaling objects, small serialized files and a log recorder. The global environment registers
 * and initialises the classes once per run, then makes a new folder the current directory, so
 * files written here can be loaded by their bare names. Test files go into that folder under names
 * from a shared counter. Objects add themselves to one journal as they awake, and the global flags
 * steer TestAsset while it is read or finished. The fixture resets the journal and flags and
 * creates a new persistent manager for each test.
 */
#include "Tests/ManagersForTests.h"
#include "Tests/PlayerManagerClassesForTests.h"
#include "Tests/Runtime/PersistentManager/PersistentManagerTestSupport.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Threads/Thread.h"

int32_t g_DereferenceWhileReading = 0;
std::atomic<bool> g_HoldLoadingThreadFinish{false};
std::atomic<bool> g_InsideLoadingThreadFinish{false};

namespace
{
std::vector<std::string> s_Journal;
std::string s_Folder;
int s_NameCounter = 0;

class PersistentManagerEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        Transform::StaticRegisterClassID();
        TimeManager::StaticRegisterClassID();
        RegisterPlayerManagerClassIDsForTests();
        GraphicsSettings::StaticRegisterClassID();
        QualitySettings::StaticRegisterClassID();
        JournalComponent::StaticRegisterClassID();
        JournalManager::StaticRegisterClassID();
        GameBehaviour::StaticRegisterClassID();
        TestAsset::StaticRegisterClassID();
        RegisterAllClasses();
        GetManagerContext().InitializeClassIDs();
        InitializeAllClasses();
        PostInitializeAllClasses();

        // mkdtemp replaces the trailing X characters in place, so the pattern must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/vorna-pm-XXXXXX";
        s_Folder = mkdtemp(pattern);
        if (!IsFileSystemCreated())
            CreateFileSystem();
        GetFileSystem().SetCurrentDirectory(s_Folder.c_str());
    }

    void TearDown() override
    {
        GetFileSystem().SetCurrentDirectory("");
        DeletePath(s_Folder.c_str(), true);
        CleanupAllClasses();
    }
};

// Runs during static initialisation, before the tests start. GoogleTest takes ownership of the
// environment, so it is not deleted here.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PersistentManagerEnvironment);

IMPLEMENT_OBJECT_SERIALIZE(TestAsset, s_TestAssetTransfer);
}

IMPLEMENT_OBJECT_CLASS(JournalComponent, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(JournalManager, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(GameBehaviour, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(TestAsset, [] { RegisterObjectTransferFunctions(TestAsset::kClassID, &s_TestAssetTransfer); }, nullptr,
                       [] { RegisterObjectTransferFunctions(TestAsset::kClassID, nullptr); })

template<class TransferFunction>
void TestAsset::Transfer(TransferFunction& transfer)
{
    // The files carry no type trees, so the bytes are matched by position: the order of these
    // calls is the stored layout.
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Reference, "m_Reference");
    // Comes after both fields, so they already hold their stored values when the dereference is
    // tried. Writing a TestAsset skips it.
    if (transfer.IsReading() && g_DereferenceWhileReading != 0)
        m_DereferencedWhileReading = PPtr<Object>(g_DereferenceWhileReading).Get();
}

void TestAsset::AwakeFromLoadOnLoadingThread()
{
    if (g_HoldLoadingThreadFinish.load())
    {
        g_InsideLoadingThreadFinish = true;
        // The wait ends after 10000 sleeps even if the flag stays set, so a failed test cannot
        // block the loading thread for good. The finish is counted either way.
        for (int i = 0; i < 10000 && g_HoldLoadingThreadFinish.load(); ++i)
            Thread::Sleep(0.001);
    }
    ++m_FinishedOnLoadingThread;
}

void TestAsset::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    ++m_Awakes;
    RecordAwake(*this);
}

std::vector<std::string>& AwakeJournal()
{
    return s_Journal;
}

void RecordAwake(const Object& object)
{
    // An object of class JournalManager with instance ID 6 is recorded as "JournalManager 6".
    s_Journal.push_back(std::string(object.GetClassName()) + " " + std::to_string(object.GetInstanceID()));
}

std::string StoredFile::WriteAs(const std::string& name) const
{
    // A failed write marks the test as failed but does not stop it; the name is returned all the
    // same.
    EXPECT_TRUE(WriteTo(s_Folder + "/" + name));
    return name;
}

std::string WriteEngineObjectsAs(const std::string& name, const std::vector<EngineObjectAt>& objects)
{
    SerializedObjectLocations locations;
    SerializedFileWriter writer(name.c_str(), locations);
    std::vector<Object*> made;
    for (const EngineObjectAt& at : objects)
    {
        Object* object = Object::Produce(at.classID, 0, kMemBaseObject, kCreateObjectDefault);
        if (object == nullptr)
        {
            // The object is still listed with its class ID, but with zero bytes of data.
            EXPECT_TRUE(writer.AddObjectData(at.pathID, at.classID, nullptr, 0));
            continue;
        }
        object->Reset();
        EXPECT_TRUE(writer.AddObject(*object, at.pathID, at.scriptInstanceID));
        made.push_back(object);
    }
    EXPECT_TRUE(writer.WriteToFile((s_Folder + "/" + name).c_str()));
    // The made objects live until the file has been written.
    for (Object* object : made)
        Object::DeleteLocked(object);
    return name;
}

std::string TestFolder()
{
    return s_Folder;
}

void RemoveTestFile(const std::string& name)
{
    std::remove((s_Folder + "/" + name).c_str());
}

std::string UniqueName(const char* stem)
{
    // The counter is never reset and the folder is shared by the whole run, so two tests using the
    // same stem still get different files.
    return std::string(stem) + std::to_string(++s_NameCounter) + ".assets";
}

LogRecorder::LogRecorder()
{
    // The callback and this pointer together identify the registration, and the destructor passes
    // the same pair to remove it.
    RegisterLogMessageCallback(&Record, this);
}

LogRecorder::~LogRecorder()
{
    UnregisterLogMessageCallback(&Record, this);
}

size_t LogRecorder::Count(const std::string& text) const
{
    size_t count = 0;
    // Counts messages, not occurrences: one message holding the text twice adds 1.
    for (const std::string& message : messages)
        count += message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

void LogRecorder::Record(const void* self, const char* message, const char*, LogType, bool)
{
    static_cast<LogRecorder*>(const_cast<void*>(self))->messages.push_back(message);
}

void PersistentManagerTest::SetUp()
{
    AwakeJournal().clear();
    g_DereferenceWhileReading = 0;
    g_HoldLoadingThreadFinish = false;
    g_InsideLoadingThreadFinish = false;
    CreateAsyncReadManager();
    CreatePersistentManager();
}

void PersistentManagerTest::TearDown()
{
    // Objects are deleted while the persistent manager still exists; it is destroyed last.
    testmanagers::DeleteLoadedObjectsAndEmptySlots();
    DestroyPersistentManager();
}
