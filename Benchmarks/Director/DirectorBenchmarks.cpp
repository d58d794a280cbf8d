// The director: one stage over 200 thread-safe graphs (a mixer of three clip playables each)
// on 1, 2 and 8 workers against the same two walks over the same graphs (preparing, then
// processing each frame) in a plain loop on one thread, and a node taken from and returned to
// the pool against making and freeing one of the same size.
// Counter: "speedup" (baseline time / measured time).
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchJobQueue.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Animation/AnimationBenchClasses.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Director/DirectorGraph.h"
#include "Runtime/Director/DirectorPlayer.h"
#include "Runtime/Director/PlayablePools.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

namespace
{
constexpr int kBenchGraphs = 200;

class BenchDirectorPlayer : public DirectorPlayer
{
    DECLARE_OBJECT_CLASS(BenchDirectorPlayer, DirectorPlayer, 322)
public:
    BenchDirectorPlayer(MemoryLabel label, ObjectCreationMode mode) : DirectorPlayer(label, mode) {}
};

void BringUpDirectorBench()
{
    static const bool s_Ready = [] {
        InvokeAnimationBenchClassRegistrations();
        InvokeDirectorClassRegistrations();
        BenchDirectorPlayer::StaticRegisterClassID();
        StartRegisteredClassesForTests();
        InstallTimeManagerForTests(false);
        return true;
    }();
    (void)s_Ready;
}

struct DirectorBenchRig
{
    std::vector<GameObject*> objects;
    std::vector<BenchDirectorPlayer*> players;
    std::vector<AnimationPlayable*> playables;

    DirectorBenchRig()
    {
        for (int g = 0; g < kBenchGraphs; ++g)
        {
            GameObject* object = CreateGameObject("Player");
            objects.push_back(object);
            auto* player = static_cast<BenchDirectorPlayer*>(AddComponentByClassID(*object, BenchDirectorPlayer::kClassID));
            AnimationMixerPlayable* mixer = NewAnimationPlayable<AnimationMixerPlayable>();
            playables.push_back(mixer);
            for (int c = 0; c < 3; ++c)
            {
                AnimationClipPlayable* clip = NewAnimationPlayable<AnimationClipPlayable>();
                playables.push_back(clip);
                AnimationPlayable::ConnectInternal(clip, mixer, 0, -1);
                Playable::SetInputWeight(*mixer, c, 1.0f / 3.0f);
            }
            player->Play(mixer, nullptr);
            players.push_back(player);
        }
        GetDirectorManager()->ProcessPendingChanges();
    }
    ~DirectorBenchRig()
    {
        for (GameObject* object : objects)
            DestroyObjectHighLevel(object);
        GetDirectorManager()->ProcessPendingChanges();
        for (AnimationPlayable* playable : playables)
            playable->Delete();
    }
};

void BM_DirectorStage(benchmark::State& state)
{
    BringUpDirectorBench();
    BenchJobQueue jobs(int32_t(state.range(0)));
    DirectorBenchRig rig;
    DirectorManager& director = *GetDirectorManager();
    uint32_t frame = 0;
    auto step = [&] {
        ++frame;
        for (BenchDirectorPlayer* player : rig.players)
        {
            DirectorFrameData& data = player->GetGraph()->m_FrameData;
            data.previousTime = data.time;
            data.time += 1.0 / 60.0;
            data.frameID = frame;
        }
    };
    auto measured = [&] {
        step();
        director.ProcessStage(DirectorManager::kDefaultStage);
    };
    auto baseline = [&] {
        step();
        for (BenchDirectorPlayer* player : rig.players)
        {
            DirectorGraph& graph = *player->GetGraph();
            PlayableTraversal traversal;
            traversal.visitor = &PrepareFrameVisitor;
            traversal.descendIntoPlaying = true;
            traversal.frame = &graph.m_FrameData;
            TraversePlayables(traversal, *graph.m_Playables[0]);
            benchmark::DoNotOptimize(traversal.hash);
        }
        // The stage's callback then processes every graph's frame (left out before).
        for (BenchDirectorPlayer* player : rig.players)
        {
            DirectorGraph& graph = *player->GetGraph();
            PlayableTraversal traversal;
            traversal.visitor = [](Playable& playable, const DirectorFrameData& frame, void* playerData) {
                playable.ProcessFrame(frame, static_cast<ScriptingObjectPtr>(playerData));
            };
            traversal.userData = graph.m_PlayerData;
            traversal.frame = &graph.m_FrameData;
            TraversePlayables(traversal, *graph.m_Playables[0]);
        }
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 200);
}
BENCHMARK(BM_DirectorStage)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_PlayableNodePool(benchmark::State& state)
{
    BringUpDirectorBench();
    PlayablePools& pools = GetPlayablePools();
    pools.ReturnNode(pools.TakeNode(0));
    auto measured = [&] {
        PlayableNode* node = pools.TakeNode(0);
        benchmark::DoNotOptimize(node);
        pools.ReturnNode(node);
    };
    auto baseline = [&] {
        PlayableNode* node = VORNA_NEW(PlayableNode, kMemDirector)(0);
        benchmark::DoNotOptimize(node);
        VORNA_DELETE(node, kMemDirector);
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 100000);
}
BENCHMARK(BM_PlayableNodePool);
}

IMPLEMENT_OBJECT_CLASS(BenchDirectorPlayer, nullptr, nullptr, nullptr)
