// An asynchronous load of a scene file of 10,000 objects through the preload manager, frame by
// frame: total time and the longest main-thread step ("longestStepMs"). The baseline loads the
// same file straight through the persistent manager on the main thread and wakes the objects;
// "speedup" is baseline time / measured time (below 1: what the thread hand-over costs).
#include <algorithm>
#include <chrono>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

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
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    InvokeCoreClassRegistrations();
    InvokeTransformClassRegistrations();
    InvokeSceneManagerClassRegistrations();
    BenchSceneObject::StaticRegisterClassID();
    RegisterAllClasses();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerRegistry();
    InitializeAllClasses();
    BuildMessageHandlerMatrix();
    PostInitializeAllClasses();

    std::string folder = "/tmp/vorna-scene-bench-" + std::to_string(getpid());
    CreateFileSystem();
    CreateDirectoryAtPath(folder.c_str());
    StoredFile level;
    for (int64_t i = 1; i <= kObjectCount; ++i)
        level.objects.push_back({ i, BenchSceneObject::kClassID });
    level.WriteTo(folder + "/level0");
    GetFileSystem().SetCurrentDirectory(folder.c_str());
    CreateAsyncReadManager();
    CreatePersistentManager();
    CreateSceneManager();
    BuildSettings* settings =
        static_cast<BuildSettings*>(Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings->m_Scenes = { "Assets/Levels/Bench.scene" };
    settings->AwakeFromLoad(kAwakeFromLoadDefault);
    SetManagerInContext(kBuildSettingsSlot, settings);
}

void DeleteLoadedObjects()
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    Object::FindAllDerivedObjectIDs(BenchSceneObject::kClassID, ids, false);
    for (int32_t id : ids)
        Object::DeleteLocked(Object::IDToPointer(id));
    GetPersistentManager().UnloadFile("level0", true);
    GetPersistentManager().RemoveInstanceIDsOfFile("level0");
}

// Frames until done; answers the longest single frame in milliseconds.
double LoadAsynchronously()
{
    SceneRecord* scene = nullptr;
    PreloadManagerOperation* operation =
        GetSceneManager().LoadSceneAsync("Assets/Levels/Bench.scene", "level0", "", nullptr, 0, kLoadSceneAdditive, false, &scene);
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

void LoadDirectly()
{
    PersistentManager& persistent = GetPersistentManager();
    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    dynamic_array<int32_t> classIDs(kMemTempAlloc);
    persistent.LoadFileCompletely("level0", localIDs, classIDs);
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    instanceIDs.resize(localIDs.size(), 0);
    persistent.LoadFileCompletelyThreaded("level0", localIDs.data(), instanceIDs.data(), static_cast<int32_t>(localIDs.size()), true,
                                          nullptr);
    persistent.IntegrateAllThreadedObjects();
    DeleteLoadedObjects();
}

void BM_AsyncSceneLoad10000Objects(benchmark::State& state)
{
    SetUpOnce();
    double longest = 0.0;
    for (auto _ : state)
        longest = std::max(longest, LoadAsynchronously());
    state.counters["longestStepMs"] = longest;
    state.counters["objects"] = kObjectCount;
    ReportSpeedup(state, [] { LoadAsynchronously(); }, [] { LoadDirectly(); }, 3);
}
BENCHMARK(BM_AsyncSceneLoad10000Objects)->Unit(benchmark::kMillisecond)->Iterations(5);
}
