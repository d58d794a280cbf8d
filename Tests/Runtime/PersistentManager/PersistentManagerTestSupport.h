// Fixtures of the persistent-manager tests: journaling test classes for the wake order, an
// asset class with one value and one reference, and writers of small serialized files (format
// 17, native byte order, no type trees) laid out by the engine's serialized-file writer. The
// engine's own classes (Transform, TimeManager, InputManager, PlayerSettings, BuildSettings,
// RuntimeInitializeOnLoadManager, TagManager, GraphicsSettings, QualitySettings) are the real ones.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/Component.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/PersistentManager/StoredFileWriter.h"

// Every awake of a journaled object appends "<class name> <instance ID>".
std::vector<std::string>& AwakeJournal();
void RecordAwake(const Object& object);

#define JOURNALED_CLASS(ClassName, BaseName, ID)                                          \
    class ClassName : public BaseName                                                      \
    {                                                                                      \
        DECLARE_OBJECT_CLASS(ClassName, BaseName, ID)                                      \
    public:                                                                                \
        ClassName(MemoryLabel label, ObjectCreationMode mode) : BaseName(label, mode) {}   \
        void AwakeFromLoad(AwakeFromLoadMode mode) override                                \
        {                                                                                  \
            BaseName::AwakeFromLoad(mode);                                                 \
            RecordAwake(*this);                                                            \
        }                                                                                  \
    };

JOURNALED_CLASS(JournalComponent, Vorna::Component, 321)
JOURNALED_CLASS(JournalManager, GlobalGameManager, 323)

// A script component: the engine's Behaviour with no update lists to join.
class GameBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(GameBehaviour, Behaviour, 114)
public:
    GameBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AwakeFromLoad(AwakeFromLoadMode mode) override
    {
        Behaviour::AwakeFromLoad(mode);
        RecordAwake(*this);
    }
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// An asset with a value and a reference; stored as i32, then the reference's file and path ID.
class TestAsset : public EditorExtension
{
    DECLARE_OBJECT_CLASS(TestAsset, EditorExtension, kStoredAssetClassID)
public:
    TestAsset(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadOnLoadingThread() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t m_Value = 0;
    PPtr<Object> m_Reference;
    int32_t m_Awakes = 0;
    int32_t m_FinishedOnLoadingThread = 0;
    // Set while reading: the object dereferenced in its own read (must be null).
    Object* m_DereferencedWhileReading = nullptr;
};
// When non-zero, every TestAsset read dereferences this instance ID from inside its read.
extern int32_t g_DereferenceWhileReading;

// While set, a TestAsset finishing its load on a loading thread reports that it is inside and
// waits (bounded) until the flag is cleared.
extern std::atomic<bool> g_HoldLoadingThreadFinish;
extern std::atomic<bool> g_InsideLoadingThreadFinish;

// Objects of the given classes made by code at their defaults and stored at the given path IDs
// (a class without a factory is stored without data); the made objects are destroyed again.
// Writes the file under the test folder and answers its relative name.
struct EngineObjectAt
{
    int64_t pathID;
    int32_t classID;
    // A script component's script (placed in no file: it must have a persistent identifier).
    int32_t scriptInstanceID = 0;
};
std::string WriteEngineObjectsAs(const std::string& name, const std::vector<EngineObjectAt>& objects);

// The folder the tests' relative names resolve in (the file system's current directory).
std::string TestFolder();
void RemoveTestFile(const std::string& name);
// A unique relative file name for this test.
std::string UniqueName(const char* stem);

class LogRecorder
{
public:
    LogRecorder();
    ~LogRecorder();
    size_t Count(const std::string& text) const;
    std::vector<std::string> messages;

private:
    static void Record(const void* self, const char* message, const char*, LogType, bool);
};

// Every test starts with a new persistent manager and an empty journal.
class PersistentManagerTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};
