// Fixtures of the persistent-manager tests: stand-ins for the engine classes whose wake
// order matters, an asset class with one value and one reference, and a writer of small
// serialized files (format 17, native byte order, no type trees) whose object data is
// written with the engine's binary write transfer.
#pragma once

#include <gtest/gtest.h>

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

class Texture : public NamedObject
{
    DECLARE_OBJECT_CLASS(Texture, NamedObject, 27)
public:
    Texture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
};

class TextAsset : public NamedObject
{
    DECLARE_OBJECT_CLASS(TextAsset, NamedObject, 49)
public:
    TextAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
};

JOURNALED_CLASS(Transform, Vorna::Component, 4)
JOURNALED_CLASS(Texture2D, Texture, 28)
JOURNALED_CLASS(Shader, TextAsset, 48)
JOURNALED_CLASS(Material, NamedObject, 21)
JOURNALED_CLASS(TimeManager, GlobalGameManager, 5)
JOURNALED_CLASS(PlayerSettings, GlobalGameManager, 129)
JOURNALED_CLASS(InputManager, GlobalGameManager, 13)
JOURNALED_CLASS(BuildSettings, GlobalGameManager, 141)
JOURNALED_CLASS(GraphicsSettings, GlobalGameManager, 30)
JOURNALED_CLASS(QualitySettings, GlobalGameManager, 47)
JOURNALED_CLASS(RuntimeInitializeOnLoadManager, GlobalGameManager, 300)
JOURNALED_CLASS(JournalComponent, Vorna::Component, 321)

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
    void AwakeOnLoadingThread() override { ++m_FinishedOnLoadingThread; }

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
