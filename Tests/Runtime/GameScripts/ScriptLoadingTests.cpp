// Loading with scripts: the loading thread runs attached to the scripting runtime, and a script
// component the persistent manager produces is bound to its script at once when the script is
// loaded, before its own data is read.
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/SceneManager/PreloadManagerOperation.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/Runtime/GameScripts/GameScriptsTestSupport.h"

namespace
{
constexpr int64_t kBehaviourPathID = 1;
constexpr int64_t kScriptPathID = 5;
constexpr const char* kFileName = "scripted.assets";

// A persistent manager over a folder of its own.
class ScriptLoadingTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        char pattern[] = "/tmp/vorna-scripts-XXXXXX";
        m_Folder = mkdtemp(pattern);
        if (!IsFileSystemCreated())
            CreateFileSystem();
        GetFileSystem().SetCurrentDirectory(m_Folder.c_str());
        CreateAsyncReadManager();
        CreatePersistentManager();
    }

    void TearDown() override
    {
        std::vector<Object*> loaded;
        Object::GetIDMap().ForEach([&](int32_t id, Object* object) {
            if (id > 0)
                loaded.push_back(object);
        });
        for (Object* object : loaded)
            DestroySingleObject(object);
        DestroyPersistentManager();
        GetFileSystem().SetCurrentDirectory("");
        DeletePath(m_Folder.c_str(), true);
        ScriptTest::TearDown();
    }

    // One file: the script asset of the class and a script component whose entry names it.
    void WriteScriptedBehaviour(const char* className)
    {
        GameScript* script = CreateGameScript(ScriptClass(className));
        ASSERT_NE(script, nullptr);
        auto* behaviour = static_cast<GameBehaviour*>(Object::Produce(GameBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->SetScriptPPtr(script->GetInstanceID());
        // The script goes in first, so the component's reference to it resolves within the file.
        SerializedObjectLocations locations;
        SerializedFileWriter writer(kFileName, locations);
        EXPECT_TRUE(writer.AddObject(*script, kScriptPathID));
        EXPECT_TRUE(writer.AddObject(*behaviour, kBehaviourPathID, script->GetInstanceID()));
        EXPECT_TRUE(writer.WriteToFile((m_Folder + "/" + kFileName).c_str()));
        DestroySingleObject(behaviour);
        DestroySingleObject(script);
    }

    std::string m_Folder;
};

TEST_F(ScriptLoadingTest, AProducedComponentWhoseScriptIsLoadedGetsItsInstanceBeforeItsRead)
{
    WriteScriptedBehaviour("Tuned");
    PersistentManager& manager = GetPersistentManager();
    const int32_t scriptID = manager.GetInstanceIDForPath(kFileName, kScriptPathID);
    GameScript* script = PPtr<GameScript>(scriptID).Get();
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->GetScriptClass(), ScriptClass("Tuned"));

    // Produced, queued and not read: only the entry's script reference has been seen.
    const int32_t behaviourID = manager.GetInstanceIDForPath(kFileName, kBehaviourPathID);
    auto* behaviour = static_cast<GameBehaviour*>(manager.LoadObjectThreaded(behaviourID));
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->GetScriptPPtr().GetInstanceID(), scriptID);
    EXPECT_EQ(behaviour->GetScriptClass(), ScriptClass("Tuned"));
    ScriptingObjectPtr instance = behaviour->GetInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(ScriptingObjectGetClass(instance), ScriptClass("Tuned"));
    EXPECT_EQ(GetCachedPtrFromScriptingObject(instance), behaviour);
    EXPECT_FALSE(behaviour->IsAddedToManager());
    EXPECT_FALSE(behaviour->DidAwake());

    // Its read names the same script and keeps that instance.
    EXPECT_EQ(PPtr<GameBehaviour>(behaviourID).Get(), behaviour);
    EXPECT_EQ(behaviour->GetInstance(), instance);
    EXPECT_EQ(behaviour->GetScriptClass(), ScriptClass("Tuned"));
}

TEST_F(ScriptLoadingTest, AProducedComponentWhoseScriptIsNotLoadedKeepsTheReferenceWithoutLoadingIt)
{
    WriteScriptedBehaviour("Tuned");
    PersistentManager& manager = GetPersistentManager();
    const int32_t behaviourID = manager.GetInstanceIDForPath(kFileName, kBehaviourPathID);
    auto* behaviour = static_cast<GameBehaviour*>(manager.LoadObjectThreaded(behaviourID));
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->GetScriptPPtr().GetInstanceID(), manager.GetInstanceIDForPath(kFileName, kScriptPathID));
    EXPECT_EQ(behaviour->GetInstance(), nullptr);
    // Its read names the same script and only re-checks it: no script is loaded while loading.
    ScriptLogRecorder log;
    ASSERT_EQ(PPtr<GameBehaviour>(behaviourID).Get(), behaviour);
    EXPECT_FALSE(log.Contains("Recursive Serialization"));
    EXPECT_EQ(behaviour->GetInstance(), nullptr);
}

// Records whether the loading thread runs attached to the scripting runtime.
class AttachmentProbe : public PreloadManagerOperation
{
public:
    void Perform() override { attached = ScriptingThreadCurrent() != nullptr; }

    std::atomic<bool> attached {false};
};

TEST_F(ScriptLoadingTest, TheLoadingThreadRunsAttachedToTheScriptingRuntime)
{
    PreloadManager manager;
    AttachmentProbe* probe = new AttachmentProbe();
    manager.QueueOperation(*probe);
    manager.WaitForAllAsyncOperationsToComplete();
    EXPECT_TRUE(probe->IsDone());
    EXPECT_TRUE(probe->attached.load());
    probe->Release();
    manager.StopThread();
}
}
