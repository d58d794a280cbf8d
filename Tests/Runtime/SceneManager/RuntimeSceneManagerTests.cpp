/*
 * Tests the scene manager's records, active scene, unloading and objects that survive a load, and
 * then whole loads that pass through the global preload manager. The first fixture rebuilds the
 * scene manager and installs build settings with three scenes; the second adds the file, async
 * read and persistent managers. A load resolves a name to file paths, makes its scene record and
 * queues an operation, which the loading thread reads and main thread steps activate. All of this
 * is global state, so the fixtures reset hooks and lists around each test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/SceneManager/PreloadData.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/SceneManager/PreloadManagerOperation.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/GameObjectUtility/UnloadUnusedAssets.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Tests/GameObjectsForTests.h"
#include "Tests/Runtime/PersistentManager/StoredFileWriter.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Runtime/SceneManager/SceneManagerTestSupport.h"

namespace
{
// Destroy calls and active scene changes share one list, so a test can check which came first.
std::vector<std::string> s_Events;
// Instance ids for which TestDestroy returns false and leaves the object alive.
std::set<int32_t> s_Refused;

// Deletes a hierarchy from the leaves up, so no child is left with a deleted parent.
void DeleteGameObject(GameObject& gameObject)
{
    Transform* transform = gameObject.GetTransform<Transform>();
    if (transform != nullptr)
    {
        while (transform->GetChildrenCount() > 0)
            DeleteGameObject(transform->GetChild(0).GetGameObject());
        // Unlinking is what ends the caller's loop: its child count drops by one for each child
        // deleted, and it takes index 0 again.
        if (transform->GetParent() != nullptr)
            transform->SetParent(nullptr, false);
        // Unlinking can turn the transform into a scene root, so it is taken off the root list
        // before the object goes, or the scene would keep a dangling pointer.
        GetSceneManager().RemoveRootTransform(*transform);
    }
    DeleteGameObjectOutrightForTests(gameObject);
}

// Used as the scene manager's destroy function. True means the object is gone, including an id
// that has no live object; false means it was refused and still exists. The attempt is recorded
// before the refusal is checked, so refused destroys appear in s_Events too.
bool TestDestroy(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    if (object == nullptr)
        return true;
    s_Events.push_back("destroy " + std::string(object->GetName()));
    if (s_Refused.count(instanceID) != 0)
        return false;
    // A game object takes its whole hierarchy along; anything else is deleted alone.
    if (object->GetClassID() == GameObject::kClassID)
        DeleteGameObject(static_cast<GameObject&>(*object));
    else
        Object::DeleteLocked(object);
    return true;
}

// There is no previous scene on a first activation, which is written as a dash; next is used
// without a null check.
void RecordActiveChange(SceneRecord* previous, SceneRecord* next)
{
    s_Events.push_back("active " + (previous != nullptr ? previous->name : std::string("-")) + " -> " + next->name);
}

// Builds a game object with a transform by hand. The caller has to see that it is destroyed,
// through an unload or TestDestroy, since nothing here frees it.
GameObject& MakeGameObject(const char* name, Transform* parent = nullptr)
{
    GameObject& gameObject = *static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject.Reset();
    gameObject.SetName(name);
    Transform& transform = *static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    transform.Reset();
    gameObject.AddComponentEntry(transform);
    if (parent != nullptr)
        transform.SetParent(parent, false);
    return gameObject;
}

// Transforms may already have joined the active scene when they were made.
void MoveToScene(SceneRecord& scene, Transform& transform)
{
    GetSceneManager().RemoveRootTransform(transform);
    GetSceneManager().AddRootTransform(scene, transform);
}

// Gives each test an empty scene manager, a recording destroy function and known build settings,
// and takes its hooks out again afterwards.
class RuntimeSceneManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Recreating the manager drops records left by earlier tests, so scene counts and the
        // active scene start from nothing.
        DestroySceneManager();
        CreateSceneManager();
        s_Events.clear();
        s_Refused.clear();
        SetSceneObjectDestroyFunction(&TestDestroy);
        GetEngineCallbackRegistry().activeSceneChanged.Register(&RecordActiveChange);
        m_Settings = static_cast<BuildSettings*>(Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The order sets the build indices used throughout: Park is 0, Bowl is 1 and Rails is 2.
        m_Settings->m_Scenes = { "Assets/Levels/Park.scene", "Assets/Other/Bowl.scene", "Assets/Rails.scene" };
        // Called after the list is filled, so anything the settings derive from it sees all three
        // paths.
        m_Settings->AwakeFromLoad(kAwakeFromLoadDefault);
        SetManagerInContext(kBuildSettingsSlot, m_Settings);
    }
    void TearDown() override
    {
        GetEngineCallbackRegistry().activeSceneChanged.Unregister(&RecordActiveChange);
        SetSceneObjectDestroyFunction(nullptr);
        // The context lets go of the settings before they are deleted, so no lookup can return a
        // dead object.
        SetManagerInContext(kBuildSettingsSlot, nullptr);
        Object::DeleteLocked(m_Settings);
        // Leaves a new, empty manager behind rather than none, for code that runs after this test
        // and fetches it.
        DestroySceneManager();
        CreateSceneManager();
    }

    // Produces a loaded scene without any file: the record is marked as loading, then pushed and
    // popped as the integrating scene, which carries it through the end of a load. Its build index
    // is -1, and the first scene made this way becomes the active one.
    SceneRecord& LoadedScene(const char* path)
    {
        RuntimeSceneManager& manager = GetSceneManager();
        SceneRecord& scene = manager.CreateSceneRecord(path, "", nullptr, -1);
        scene.loadState = kSceneLoading;
        manager.PushIntegratingScene(scene);
        manager.PopIntegratingScene();
        return scene;
    }

    BuildSettings* m_Settings = nullptr;
};
}

TEST_F(RuntimeSceneManagerTest, ResolvesNamesAndIndicesToLevelAndSharedAssetFiles)
{
    struct Case
    {
        const char* name;
        int32_t buildIndex;
        const char* path;
        const char* level;
        const char* shared;
        int32_t resolvedIndex;
    };
    // Park is found by its bare name and by a partial path, both in lower case and without the
    // extension; the last case goes by index. The index also numbers the files, so Rails at 2
    // gives level2 and sharedassets2.assets.
    const Case cases[] = {
        { "park", -1, "Assets/Levels/Park.scene", "level0", "sharedassets0.assets", 0 },
        { "levels/park", -1, "Assets/Levels/Park.scene", "level0", "sharedassets0.assets", 0 },
        { "", 2, "Assets/Rails.scene", "level2", "sharedassets2.assets", 2 },
    };
    for (const Case& c : cases)
    {
        SceneResolution out;
        ASSERT_TRUE(ResolveSceneForLoad(c.name, c.buildIndex, out)) << c.name;
        EXPECT_EQ(out.path, c.path);
        EXPECT_EQ(out.levelPath, c.level);
        EXPECT_EQ(out.sharedAssetsPath, c.shared);
        EXPECT_EQ(out.buildIndex, c.resolvedIndex);
    }

    SceneLogRecorder log;
    SceneResolution out;
    // With three scenes, 3 is the first index past the end. Out of range indices fail without a
    // message, while the unknown name below logs one.
    EXPECT_FALSE(ResolveSceneForLoad("", 3, out));
    EXPECT_FALSE(ResolveSceneForLoad("", -7, out));
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_FALSE(ResolveSceneForLoad("Nowhere", -1, out));
    EXPECT_TRUE(log.Contains("Scene 'Nowhere' (-1) couldn't be loaded because it has not been added to the build settings or the "
                             "AssetBundle has not been loaded.\nTo add a scene to the build settings use the menu File->Build "
                             "Settings..."));
}

TEST_F(RuntimeSceneManagerTest, UnloadingTheActiveSceneHandsOverFirstAndTheLastSceneStays)
{
    RuntimeSceneManager& manager = GetSceneManager();
    SceneRecord& first = LoadedScene("Assets/Levels/Park.scene");
    SceneRecord& second = LoadedScene("Assets/Other/Bowl.scene");
    EXPECT_EQ(manager.GetActiveScene(), &first);
    EXPECT_EQ(first.name, "Park");
    // Something for the unload to destroy, so that the order of handover and destruction can be
    // seen.
    GameObject& root = MakeGameObject("ParkRoot");
    MoveToScene(first, *root.GetTransform<Transform>());

    ASSERT_TRUE(manager.UnloadScene(first));
    // An assert rather than an expect, because the next lines index into the list.
    ASSERT_GE(s_Events.size(), 2u);
    // The active scene changes before the first object is destroyed, so destroy code never runs
    // here with the doomed scene still active.
    EXPECT_EQ(s_Events[0], "active Park -> Bowl");
    EXPECT_EQ(s_Events[1], "destroy ParkRoot");
    EXPECT_EQ(manager.GetActiveScene(), &second);
    // Unloading changes the state but keeps the record, so the reference stays valid until
    // RemoveScene below, which brings the count down to 1.
    EXPECT_EQ(first.loadState, kSceneNotLoaded);
    EXPECT_TRUE(manager.UnloadScene(first)); // already unloaded: nothing happens

    SceneLogRecorder log;
    // Two records still exist, but only this one is loaded, so it counts as the last scene and is
    // refused.
    EXPECT_FALSE(manager.UnloadScene(second));
    EXPECT_TRUE(log.Contains("Unloading the last scene Assets/Other/Bowl.scene(build index: -1), is not supported. Please use "
                             "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another scene."));
    EXPECT_TRUE(manager.RemoveScene(first));
    EXPECT_EQ(manager.GetSceneCount(), 1u);
}

TEST_F(RuntimeSceneManagerTest, RefusedDestroyOfARootEndsTheUnloadAndIsReported)
{
    RuntimeSceneManager& manager = GetSceneManager();
    // A second loaded scene is needed, because the last one cannot be unloaded.
    LoadedScene("Assets/Rails.scene");
    SceneRecord& doomed = LoadedScene("Assets/Other/Bowl.scene");
    GameObject& stubborn = MakeGameObject("Stubborn");
    GameObject& plain = MakeGameObject("Plain");
    // Stubborn is added before Plain, so the unload has to carry on after the refusal to reach
    // Plain.
    MoveToScene(doomed, *stubborn.GetTransform<Transform>());
    MoveToScene(doomed, *plain.GetTransform<Transform>());
    s_Refused.insert(stubborn.GetInstanceID());
    const int32_t plainID = plain.GetInstanceID();

    SceneLogRecorder log;
    // A refusal does not make the unload fail: it returns true, Plain is destroyed, and the
    // survivor is reported and detached from the record.
    ASSERT_TRUE(manager.UnloadScene(doomed));
    EXPECT_EQ(Object::IDToPointer(plainID), nullptr);
    EXPECT_EQ(Object::IDToPointer(stubborn.GetInstanceID()), &stubborn);
    EXPECT_TRUE(log.Contains("survived the unload"));
    EXPECT_FALSE(doomed.HasRoots());
    // The survivor must not keep pointing at a scene record that may be removed later.
    EXPECT_EQ(stubborn.GetTransform<Transform>()->GetSceneInternal(), nullptr);
    // Without this, TestDestroy would refuse again and the object would outlive the test.
    s_Refused.clear();
    TestDestroy(stubborn.GetInstanceID());
}

TEST_F(RuntimeSceneManagerTest, DontDestroyOnLoadTakesRootsOnlyKeepsTheirChildrenAndForgetsDeadOnes)
{
    RuntimeSceneManager& manager = GetSceneManager();
    SceneRecord& scene = manager.CreateInitialScene();
    GameObject& root = MakeGameObject("Root");
    GameObject& child = MakeGameObject("Child", root.GetTransform<Transform>());
    GameObject& other = MakeGameObject("Other");
    MoveToScene(scene, *root.GetTransform<Transform>());

    SceneLogRecorder log;
    // A child is refused, and the log names the reason; it can survive only through its root, as
    // checked further down.
    EXPECT_FALSE(manager.DontDestroyOnLoad(child));
    EXPECT_TRUE(log.Contains("DontDestroyOnLoad only work for root GameObjects or components on root GameObjects."));
    // A component on a root is accepted just like the root game object itself.
    EXPECT_TRUE(manager.DontDestroyOnLoad(*root.GetTransform<Transform>()));
    EXPECT_TRUE(manager.DontDestroyOnLoad(root));
    EXPECT_TRUE(manager.DontDestroyOnLoad(other));
    EXPECT_FALSE(scene.HasRoots());
    // Three calls succeeded and there are three entries, although two of the calls concern the
    // same root.
    EXPECT_EQ(manager.GetDontDestroyOnLoadObjects().size(), 3u);

    const int32_t otherID = other.GetInstanceID();
    TestDestroy(otherID);
    std::set<int32_t> survivors;
    // Collecting also prunes: Other is dead, so the list shrinks from 3 to 2. It adds the ids of
    // children as well, here the child that was refused on its own.
    manager.CollectDontDestroyOnLoadObjects(survivors);
    EXPECT_EQ(manager.GetDontDestroyOnLoadObjects().size(), 2u);
    EXPECT_EQ(survivors.count(root.GetInstanceID()), 1u);
    EXPECT_EQ(survivors.count(child.GetInstanceID()), 1u) << "a survivor keeps its children";
    EXPECT_EQ(survivors.count(otherID), 0u);
    TestDestroy(root.GetInstanceID());
}

TEST_F(RuntimeSceneManagerTest, UnloadAllSceneObjectsKeepsMarkedObjectsAndClearsTheScenes)
{
    RuntimeSceneManager& manager = GetSceneManager();
    SceneRecord& scene = manager.CreateInitialScene();
    GameObject& root = MakeGameObject("Root");
    GameObject& child = MakeGameObject("Child", root.GetTransform<Transform>());
    GameObject& kept = MakeGameObject("Kept");
    // This flag is the mark that makes UnloadAllSceneObjects spare an object.
    kept.SetHideFlags(kHideFlagsDontSave);
    MoveToScene(scene, *root.GetTransform<Transform>());
    // Ids are saved first because the references dangle once the unload has destroyed the objects.
    const int32_t rootID = root.GetInstanceID();
    const int32_t childID = child.GetInstanceID();

    manager.UnloadAllSceneObjects();
    EXPECT_EQ(Object::IDToPointer(rootID), nullptr);
    EXPECT_EQ(Object::IDToPointer(childID), nullptr);
    EXPECT_EQ(Object::IDToPointer(kept.GetInstanceID()), &kept);
    // Unlike UnloadScene, which refuses the last loaded scene, this leaves no record and no active
    // scene at all.
    EXPECT_EQ(manager.GetSceneCount(), 0u);
    EXPECT_EQ(manager.GetActiveScene(), nullptr);
    kept.SetHideFlags(0);
    TestDestroy(kept.GetInstanceID());
}

TEST_F(RuntimeSceneManagerTest, UnusedAssetCollectionKeepsEveryScenesLevelManagers)
{
    SceneRecord& scene = LoadedScene("Assets/Rails.scene");
    Object& manager = *Object::Produce(TestLevelManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    Object& unused = *Object::Produce(SceneProbe::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    // This slot is the reference that keeps the object alive; the other object has none and must
    // be collected.
    scene.levelManagers[2] = manager.GetInstanceID();
    const int32_t managerID = manager.GetInstanceID();
    const int32_t unusedID = unused.GetInstanceID();
    UnloadUnusedAssets(false);
    EXPECT_EQ(Object::IDToPointer(unusedID), nullptr);
    ASSERT_EQ(Object::IDToPointer(managerID), &manager);
    // Cleared before the delete, so the record does not keep the id of a dead object.
    scene.levelManagers[2] = 0;
    Object::DeleteLocked(&manager);
}

TEST_F(RuntimeSceneManagerTest, UnloadingASceneDestroysWholeHierarchiesByDefault)
{
    RuntimeSceneManager& manager = GetSceneManager();
    LoadedScene("Assets/Rails.scene");
    SceneRecord& doomed = LoadedScene("Assets/Other/Bowl.scene");
    GameObject& root = MakeGameObject("Root");
    GameObject& child = MakeGameObject("Child", root.GetTransform<Transform>());
    MoveToScene(doomed, *root.GetTransform<Transform>());
    // Game objects and transforms of both levels, as ids, because the references dangle after the
    // unload.
    const int32_t ids[] = { root.GetInstanceID(), root.GetTransform<Transform>()->GetInstanceID(), child.GetInstanceID(),
                            child.GetTransform<Transform>()->GetInstanceID() };
    // Null puts the built-in destroy function back, which has to take down the child as well as
    // the root.
    SetSceneObjectDestroyFunction(nullptr);
    ASSERT_TRUE(manager.UnloadScene(doomed));
    for (int32_t id : ids)
        EXPECT_EQ(Object::IDToPointer(id), nullptr) << id;
    EXPECT_TRUE(s_Events.empty()); // the test's own destroy was not used
}

namespace
{
// Handle and load mode of each scene loaded notice, in the order they arrive.
std::vector<std::pair<int32_t, int32_t>> s_LoadedScenes;

void RecordSceneLoaded(int32_t handle, int32_t mode)
{
    s_LoadedScenes.push_back({ handle, mode });
}

// Adds what a real load needs. The file system and the two managers are created if absent and are
// not torn down, so later tests find and reuse them, along with a loading thread that may still be
// running.
class SceneLoadTest : public RuntimeSceneManagerTest
{
protected:
    void SetUp() override
    {
        RuntimeSceneManagerTest::SetUp();
        if (!IsFileSystemCreated())
            CreateFileSystem();
        // An empty folder: the scene files are missing, so the loads read nothing.
        GetFileSystem().SetCurrentDirectory(testing::TempDir().c_str());
        if (GetAsyncReadManagerPtr() == nullptr)
            CreateAsyncReadManager();
        if (GetPersistentManagerPtr() == nullptr)
            CreatePersistentManager();
        s_LoadedScenes.clear();
        GetEngineCallbackRegistry().sceneLoaded.Register(&RecordSceneLoaded);
    }
    void TearDown() override
    {
        // Pending loads finish before the base fixture destroys the scene manager that holds their
        // records.
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        GetEngineCallbackRegistry().sceneLoaded.Unregister(&RecordSceneLoaded);
        RuntimeSceneManagerTest::TearDown();
    }

    // Queues a load and returns its operation, on which the caller holds a reference and must call
    // Release. The scene record already exists when this returns and is handed out through scene.
    PreloadManagerOperation* Load(const char* name, int32_t mode, SceneRecord** scene)
    {
        SceneResolution files;
        EXPECT_TRUE(ResolveSceneForLoad(name, -1, files));
        return GetSceneManager().LoadSceneAsync(files.path, files.levelPath, files.sharedAssetsPath, nullptr, files.buildIndex, mode,
                                                false, scene);
    }
};

// Waits without stepping the preload manager, so the loading thread can move on while nothing is
// integrated. It returns false if the status is not reached within the bound.
bool WaitForStatus(PreloadManagerOperation& operation, PreloadManagerOperation::Status status)
{
    for (int i = 0; i < 2000 && operation.GetStatus() != status; ++i)
        Thread::Sleep(0.001);
    return operation.GetStatus() == status;
}
}

TEST_F(SceneLoadTest, ActivationComesOneStepAfterTheLoadIsReady)
{
    RuntimeSceneManager& manager = GetSceneManager();
    manager.CreateInitialScene();
    // The loading lock holds the read back until this first step has looked at the load. It is
    // taken before the load is queued: a loading thread left running by an earlier test would
    // otherwise pick the load up at once.
    GetPersistentManager().Lock();
    SceneRecord* scene = nullptr;
    PreloadManagerOperation* operation = Load("bowl", kLoadSceneAdditive, &scene);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->loadState, kSceneLoading);
    EXPECT_EQ(scene->levelManagers[0], 0);
    // The read is still locked out, so this step must find the load unready and report that
    // nothing was integrated.
    EXPECT_FALSE(GetPreloadManager().UpdatePreloadingSingleStep(0, 1000));
    GetPersistentManager().Unlock();
    ASSERT_TRUE(WaitForStatus(*operation, PreloadManagerOperation::kPerformed));
    EXPECT_FLOAT_EQ(operation->GetProgress(), 0.9f);
    // The load is ready now, yet this step only takes note of it; the next one activates it and
    // returns true.
    EXPECT_FALSE(GetPreloadManager().UpdatePreloadingSingleStep(0, 1000));
    EXPECT_FALSE(operation->IsDone());
    EXPECT_TRUE(GetPreloadManager().UpdatePreloadingSingleStep(0, 1000));
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_EQ(scene->loadState, kSceneLoaded);
    EXPECT_EQ(scene->buildIndex, 1);
    EXPECT_NE(manager.GetActiveScene(), scene); // additive: the first scene stays active
    ASSERT_EQ(s_LoadedScenes.size(), 1u);
    EXPECT_EQ(s_LoadedScenes[0].second, kLoadSceneAdditive);
    operation->Release();
}

TEST_F(SceneLoadTest, SingleLoadKeepsSurvivorsWaitsForActivationAndTakesOver)
{
    RuntimeSceneManager& manager = GetSceneManager();
    SceneRecord& initial = manager.CreateInitialScene();
    GameObject& old = MakeGameObject("Old");
    MoveToScene(initial, *old.GetTransform<Transform>());
    GameObject& keeper = MakeGameObject("Keeper");
    ASSERT_TRUE(manager.DontDestroyOnLoad(keeper));
    int32_t oldID = old.GetInstanceID();

    SceneRecord* scene = nullptr;
    PreloadManagerOperation* operation = Load("park", kLoadSceneSingle, &scene);
    // Holds the load at the performed stage, so that the state before activation can be examined.
    operation->SetAllowSceneActivation(false);
    GetPreloadManager().UpdatePreloading();
    ASSERT_TRUE(WaitForStatus(*operation, PreloadManagerOperation::kPerformed));
    for (int i = 0; i < 5; ++i)
        GetPreloadManager().UpdatePreloading();
    EXPECT_FALSE(operation->IsDone());
    // The old scene is torn down at activation, not when the load begins, so a held load leaves
    // its objects alone.
    EXPECT_EQ(Object::IDToPointer(oldID), &old);

    operation->SetAllowSceneActivation(true);
    GetPreloadManager().UpdatePreloading();
    ASSERT_TRUE(operation->IsDone());
    EXPECT_EQ(Object::IDToPointer(oldID), nullptr);
    EXPECT_EQ(Object::IDToPointer(keeper.GetInstanceID()), &keeper);
    // Surviving the load must not leave the flag set on the object.
    EXPECT_EQ(keeper.GetHideFlags() & kHideFlagsDontSave, 0u);
    EXPECT_EQ(manager.GetActiveScene(), scene);
    // The initial scene's record is gone as well, so the reference to it must not be used from
    // here on.
    EXPECT_EQ(manager.GetSceneCount(), 1u);
    ASSERT_EQ(s_LoadedScenes.size(), 1u);
    EXPECT_EQ(s_LoadedScenes[0].first, scene->handle);
    EXPECT_EQ(s_LoadedScenes[0].second, kLoadSceneSingle);
    // The unused-asset unload queued behind the load finishes too.
    for (int i = 0; i < 2000 && GetPreloadManager().HasPendingOperations(); ++i)
    {
        GetPreloadManager().UpdatePreloading();
        Thread::Sleep(0.001);
    }
    EXPECT_FALSE(GetPreloadManager().HasPendingOperations());
    operation->Release();
    // The list is emptied before the object is deleted, so it holds no entry for a dead object.
    manager.ClearDontDestroyOnLoadObjects();
    TestDestroy(keeper.GetInstanceID());
}

TEST_F(SceneLoadTest, DroppingAnUnfinishedLoadRemovesItsSceneRecord)
{
    // With the loading thread stopped, the load stays queued until it is cancelled.
    GetPreloadManager().StopThread();
    RuntimeSceneManager& manager = GetSceneManager();
    manager.CreateInitialScene();
    SceneRecord* scene = nullptr;
    PreloadManagerOperation* operation = Load("bowl", kLoadSceneAdditive, &scene);
    // The record is made when the load is queued, before anything is read, so it already counts
    // beside the initial scene.
    EXPECT_EQ(manager.GetSceneCount(), 2u);
    // The preload manager now holds the last reference, so cancelling destroys the operation, and
    // the scene record goes with it.
    operation->Release();
    GetPreloadManager().StopThread(); // the queued load is cancelled and dropped
    EXPECT_EQ(manager.GetSceneCount(), 1u);
}

// The player's quit stops the loading thread: the load it has read is integrated first (the
// thread waits for that before it can end), then the thread is joined, and the load still queued
// behind it is cancelled, its scene record dropped.
TEST_F(SceneLoadTest, TheQuitStopIntegratesTheLoadInHandBeforeJoiningAndCancelsTheQueuedOne)
{
    RuntimeSceneManager& manager = GetSceneManager();
    manager.CreateInitialScene();
    SceneRecord* read = nullptr;
    PreloadManagerOperation* inHand = Load("bowl", kLoadSceneAdditive, &read);
    // Held back from activation, the load in hand is left to the quit's stop to integrate.
    inHand->SetAllowSceneActivation(false);
    GetPreloadManager().UpdatePreloading();
    ASSERT_TRUE(WaitForStatus(*inHand, PreloadManagerOperation::kPerformed));
    SceneRecord* waiting = nullptr;
    PreloadManagerOperation* queued = Load("rails", kLoadSceneAdditive, &waiting);
    // The initial scene, Bowl and Rails: both loads have their records although neither is active.
    EXPECT_EQ(manager.GetSceneCount(), 3u);
    // Released here so that a cancel destroys the operation and thereby drops its record; the
    // pointer must not be used after this.
    queued->Release();

    StopPreloadThread();
    EXPECT_FALSE(GetPreloadManager().IsThreadRunning());
    EXPECT_TRUE(inHand->IsDone());
    EXPECT_EQ(read->loadState, kSceneLoaded);
    // The queued load is cancelled with its scene record dropped, unless the thread had already
    // taken it before the stop (it reads on while a load waits for its integration), in which
    // case the stop integrates it too: nothing is left half done either way.
    ASSERT_GE(s_LoadedScenes.size(), 1u);
    ASSERT_LE(s_LoadedScenes.size(), 2u);
    EXPECT_FALSE(GetPreloadManager().HasPendingOperations());
    // With one load finished this is 1 + 1 = 2, the initial scene and Bowl; with both finished it
    // is 3.
    EXPECT_EQ(manager.GetSceneCount(), 1u + s_LoadedScenes.size()) << "a cancelled load's scene is gone";
    // The record of a cancelled load no longer exists, so the pointer may be followed only when
    // both loads finished.
    if (s_LoadedScenes.size() == 2u)
    {
        EXPECT_EQ(waiting->loadState, kSceneLoaded);
    }
    inHand->Release();
}

TEST_F(SceneLoadTest, SceneFileObjectsWakeAtActivationAndGlobalManagersAreIgnored)
{
    StoredFile level;
    // Five SceneProbe objects take ids 1 to 5, and one object of the class that must be ignored
    // takes id 6.
    for (int64_t i = 1; i <= 5; ++i)
        level.objects.push_back({ i, SceneProbe::kClassID });
    level.objects.push_back({ 6, StrayGlobalManager::kClassID });
    std::string folder = testing::TempDir() + "/scene-file-load";
    CreateDirectoryAtPath(folder.c_str());
    ASSERT_TRUE(level.WriteTo(folder + "/level0"));
    GetFileSystem().SetCurrentDirectory(folder.c_str());

    // The counters are static, so they are reset to count this load alone.
    SceneProbe::s_Awakes = 0;
    StrayGlobalManager::s_Made = 0;
    SceneResolution files;
    ASSERT_TRUE(ResolveSceneForLoad("park", -1, files));
    // The blocking form: it returns with the load complete, so nothing steps the preload manager
    // here and nothing is left pending.
    SceneRecord* scene = GetSceneManager().LoadScene(files.path, files.levelPath, files.sharedAssetsPath, nullptr, files.buildIndex,
                                                     kLoadSceneFirst);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(SceneProbe::s_Awakes.load(), 5);
    // The object is in the file, but the load does not even construct it.
    EXPECT_EQ(StrayGlobalManager::s_Made.load(), 0);
    EXPECT_EQ(scene->loadState, kSceneLoaded);
    EXPECT_EQ(GetSceneManager().GetActiveScene(), scene);
    EXPECT_FALSE(GetPreloadManager().HasPendingOperations());

    dynamic_array<int32_t> probes(kMemTempAlloc);
    Object::FindAllDerivedObjectIDs(SceneProbe::kClassID, probes, false);
    EXPECT_EQ(probes.size(), 5u);
    // Deleted by hand so that the probes do not outlive the test and turn up in later searches.
    for (int32_t id : probes)
        Object::DeleteLocked(Object::IDToPointer(id));
}

TEST_F(SceneLoadTest, PreloadedAssetsAreReadScriptsFirstThenByFileAndPosition)
{
    std::string folder = testing::TempDir() + "/scene-preload-order";
    CreateDirectoryAtPath(folder.c_str());
    GetFileSystem().SetCurrentDirectory(folder.c_str());
    // The script's class (115) is not linked here; its read shows as its error.
    StoredFile first;
    // Listed as 4, 9, 2 while the expected reads are 9, 2, 4, so the order of this list cannot
    // pass by accident.
    first.objects = { { 4, ReadOrderProbe::kClassID }, { 9, 115 }, { 2, ReadOrderProbe::kClassID } };
    StoredFile second;
    second.objects = { { 3, ReadOrderProbe::kClassID } };
    ASSERT_TRUE(first.WriteTo(folder + "/preload-order-a.assets"));
    ASSERT_TRUE(second.WriteTo(folder + "/preload-order-b.assets"));
    PersistentManager& persistent = GetPersistentManager();
    const int32_t a4 = persistent.GetInstanceIDForPath("preload-order-a.assets", 4);
    const int32_t a9 = persistent.GetInstanceIDForPath("preload-order-a.assets", 9);
    const int32_t a2 = persistent.GetInstanceIDForPath("preload-order-a.assets", 2);
    const int32_t b3 = persistent.GetInstanceIDForPath("preload-order-b.assets", 3);

    // The scene's preload data is live already, so the loading thread takes it as it is.
    const int32_t preloadID = persistent.GetInstanceIDForPath("sharedassets0.assets", 1);
    // Made under the id that belongs to object 1 of the scene's shared assets file, so the load
    // finds this object instead of reading one.
    PreloadData& preload = *static_cast<PreloadData*>(Object::Produce(PreloadData::kClassID, preloadID, kMemBaseObject, kCreateObjectDefault));
    // Pushed with the second file first and the script third. Kept as it stands, the order would
    // be b3, a4, a9, a2; sorted, it is a9, a2, a4, b3.
    for (int32_t id : { b3, a4, a9, a2 })
        preload.m_Assets.push_back(PPtr<Object>(id));

    // Takes and discards whatever the journal holds, so the later comparison sees only this load.
    ReadOrderProbe::TakeJournal();
    // Puts -1 into the journal at the moment the script's read fails, matching only messages that
    // begin with the text. It captures nothing, so it converts to a plain function pointer and the
    // same one is registered and unregistered.
    auto recordScript = [](const void*, const char* message, const char*, LogType, bool) {
        if (std::string(message).find("Could not produce class with ID 115.") == 0)
            ReadOrderProbe::Record(-1);
    };
    RegisterLogMessageCallback(recordScript, nullptr);
    GetSceneManager().CreateInitialScene();
    SceneResolution files;
    ASSERT_TRUE(ResolveSceneForLoad("park", -1, files));
    SceneRecord* scene = GetSceneManager().LoadScene(files.path, files.levelPath, files.sharedAssetsPath, nullptr, files.buildIndex,
                                                     kLoadSceneAdditive);
    UnregisterLogMessageCallback(recordScript, nullptr);
    ASSERT_NE(scene, nullptr);
    // The -1 stands for a9, which leaves an error in place of an object.
    EXPECT_EQ(ReadOrderProbe::TakeJournal(), (std::vector<int32_t> { -1, a2, a4, b3 }));
    for (int32_t id : { a2, a4, b3 })
    {
        Object* asset = Object::IDToPointer(id); // integrated by the load
        ASSERT_NE(asset, nullptr);
        Object::DeleteLocked(asset);
    }
    Object::DeleteLocked(&preload);
}

TEST_F(SceneLoadTest, OnLevelWasLoadedCarriesTheBuildIndexInSingleLoadsOnly)
{
    RuntimeSceneManager& manager = GetSceneManager();
    manager.CreateInitialScene();
    GameObject& holder = MakeGameObject("Listener");
    LevelListener& listener = *static_cast<LevelListener*>(Object::Produce(LevelListener::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    listener.Reset();
    holder.AddComponentEntry(listener);
    holder.Activate();
    // The listener has to survive the single loads below to hear about all of them.
    ASSERT_TRUE(manager.DontDestroyOnLoad(holder));
    LevelListener::s_Levels.clear();

    // Bowl has index 1, Rails 2 and Park 0. Only the two single loads notify the listener, so the
    // expected list is 1 from the first row and 2 from the last; the additive and first modes add
    // nothing.
    const struct
    {
        const char* name;
        int32_t mode;
    } loads[] = { { "bowl", kLoadSceneSingle }, { "rails", kLoadSceneAdditive }, { "park", kLoadSceneFirst }, { "rails", kLoadSceneSingle } };
    for (const auto& load : loads)
    {
        SceneRecord* scene = nullptr;
        PreloadManagerOperation* operation = Load(load.name, load.mode, &scene);
        // Each load finishes before the next is queued, so the levels arrive in table order.
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        EXPECT_TRUE(operation->IsDone());
        operation->Release();
    }
    EXPECT_EQ(LevelListener::s_Levels, (std::vector<int32_t> { 1, 2 }));
    EXPECT_EQ(Object::IDToPointer(holder.GetInstanceID()), &holder);
    manager.ClearDontDestroyOnLoadObjects();
    TestDestroy(holder.GetInstanceID());
}
