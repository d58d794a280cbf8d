// An asynchronous load of a scene of 10,000 objects through the preload manager, frame by frame:
// total time and the longest main-thread step ("longestStepMs"). In the first form the objects
// are the scene file's own, woken together at activation; in the second they are assets of the
// scene's shared-assets file, integrated a frame budget (4 ms) at a time. The baseline loads the
// same file straight through the persistent manager on the main thread and wakes the objects;
// "speedup" is baseline time / measured time (below 1: what the thread hand-over and the time
// slicing cost). In the second form the baseline loads the shared-assets file as assets are
// loaded (instance IDs remembered, so other files find them again) and then the one-object scene
// file, as the asynchronous load does; it once loaded the assets as scene objects, whose IDs are
// forgotten, and skipped the scene file.
#include <algorithm>
#include <chrono>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkClassStart.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/SceneManager/PreloadManagerOperation.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/SceneManager/SceneManagerClassRegistrations.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/PersistentManager/StoredFileWriter.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
constexpr int32_t kObjectCount = 10000;

class BenchSceneObject : public Object
{
    DECLARE_OBJECT_CLASS(BenchSceneObject, Object, 323)
public:
    BenchSceneObject(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
};

IMPLEMENT_OBJECT_CLASS(BenchSceneObject, nullptr, nullptr, nullptr)

void SetUpOnce()
{
    RunBenchmarkBringUpOnce([] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeSceneManagerClassRegistrations();
        BenchSceneObject::StaticRegisterClassID();
        StartRegisteredClassesForTests();

        std::string folder = "/tmp/vorna-scene-bench-" + std::to_string(getpid());
        CreateFileSystem();
        CreateDirectoryAtPath(folder.c_str());
        StoredFile level;
        for (int64_t i = 1; i <= kObjectCount; ++i)
            level.objects.push_back({ i, BenchSceneObject::kClassID });
        level.WriteTo(folder + "/level0");
        level.WriteTo(folder + "/sharedassets1.assets");
        StoredFile small;
        small.objects.push_back({ 1, BenchSceneObject::kClassID });
        small.WriteTo(folder + "/level1");
        GetFileSystem().SetCurrentDirectory(folder.c_str());
        CreateAsyncReadManager();
        CreatePersistentManager();
        CreateSceneManager();
        BuildSettings* settings =
            static_cast<BuildSettings*>(Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        settings->m_Scenes = { "Assets/Levels/Bench.scene", "Assets/Levels/BenchAssets.scene" };
        settings->AwakeFromLoad(kAwakeFromLoadDefault);
        SetManagerInContext(kBuildSettingsSlot, settings);
    });
}

void DeleteLoadedObjects()
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    Object::FindAllDerivedObjectIDs(BenchSceneObject::kClassID, ids, false);
    for (int32_t id : ids)
        Object::DeleteLocked(Object::IDToPointer(id));
    for (const char* path : { "level0", "level1", "sharedassets1.assets" })
    {
        GetPersistentManager().UnloadFile(path, true);
        GetPersistentManager().RemoveInstanceIDsOfFile(path);
    }
}

// Frames until done: build index 0 holds the objects in its scene file, 1 in its shared assets.
// Answers the longest single frame in milliseconds.
double LoadAsynchronously(int32_t buildIndex)
{
    SceneResolution files;
    ResolveSceneForLoad("", buildIndex, files);
    if (buildIndex == 0)
        files.sharedAssetsPath.clear();
    SceneRecord* scene = nullptr;
    PreloadManagerOperation* operation = GetSceneManager().LoadSceneAsync(
        files.path, files.levelPath, files.sharedAssetsPath, nullptr, files.buildIndex, kLoadSceneAdditive, false, &scene);
    double longest = 0.0;
    while (!operation->IsDone())
    {
        auto start = std::chrono::steady_clock::now();
        GetPreloadManager().UpdatePreloading();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    operation->Release();
    DeleteLoadedObjects();
    return longest;
}

// The file's objects as a scene load takes them: a block of instance IDs, woken together.
void LoadSceneFileDirectly(const char* path)
{
    PersistentManager& persistent = GetPersistentManager();
    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    dynamic_array<int32_t> classIDs(kMemTempAlloc);
    persistent.LoadFileCompletely(path, localIDs, classIDs);
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    instanceIDs.resize(localIDs.size(), 0);
    persistent.LoadFileCompletelyThreaded(path, localIDs.data(), instanceIDs.data(), static_cast<int32_t>(localIDs.size()), true,
                                          nullptr);
    persistent.IntegrateAllThreadedObjects();
}

// What the asynchronous load of that build index reads, on the main thread in one go.
void LoadDirectly(int32_t buildIndex)
{
    if (buildIndex == 1)
        GetPersistentManager().LoadAndIntegrateFile("sharedassets1.assets");
    LoadSceneFileDirectly(buildIndex == 0 ? "level0" : "level1");
    DeleteLoadedObjects();
}

void RunAsyncSceneLoad(benchmark::State& state, int32_t buildIndex)
{
    SetUpOnce();
    double longest = 0.0;
    for (auto _ : state)
        longest = std::max(longest, LoadAsynchronously(buildIndex));
    state.counters["longestStepMs"] = longest;
    state.counters["objects"] = kObjectCount;
    ReportSpeedup(state, [&] { LoadAsynchronously(buildIndex); }, [&] { LoadDirectly(buildIndex); }, 3);
}

void BM_AsyncSceneLoad10000SceneObjects(benchmark::State& state)
{
    RunAsyncSceneLoad(state, 0);
}
BENCHMARK(BM_AsyncSceneLoad10000SceneObjects)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AsyncSceneLoad10000PreloadedAssets(benchmark::State& state)
{
    RunAsyncSceneLoad(state, 1);
}
BENCHMARK(BM_AsyncSceneLoad10000PreloadedAssets)->Unit(benchmark::kMillisecond)->Iterations(5);
}
