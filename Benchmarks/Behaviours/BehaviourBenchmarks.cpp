// One update walk over 10,000 behaviours in one or three execution orders against a plain walk of
// virtual calls over the same behaviours in the same order (it once called them in creation
// order whatever their execution order), and queueing
// plus running 10,000 delayed calls against a sorted vector of plain calls, each finding its
// object by instance ID as a queued call must (the baseline once called the object it held,
// skipping the check that the object still lives, and then carried only the time, callback,
// user data and object, without the stage mask, frame gate, pass and clean-up every queued
// call has and each run checks). The "speedup"
// counter is baseline time / measured time over the same work (below 1: slower than the baseline).
#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkClassStart.h"
#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/BehaviourManager.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/MessageHandlerRegistry.h"

namespace
{
constexpr int kCount = 10000;

class BenchBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(BenchBehaviour, Behaviour, 326)
public:
    BenchBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this) {}
    void Update() override { ++m_Count; }
    void AddToManager() override { GetBehaviourManager().AddToList(m_Node, m_ExecutionOrder); }
    void RemoveFromManager() override { m_Node.RemoveFromList(); }

    int32_t m_ExecutionOrder = 0;
    int64_t m_Count = 0;

private:
    BehaviourUpdateNode m_Node;
};

IMPLEMENT_OBJECT_CLASS(BenchBehaviour, nullptr, nullptr, nullptr)

void EnsureClassesRegistered()
{
    StartBenchmarkClassesOnce([] {
        InvokeCoreClassRegistrations();
        BenchBehaviour::StaticRegisterClassID();
    });
}

std::vector<BenchBehaviour*> MakeBehaviours(int orders)
{
    std::vector<BenchBehaviour*> behaviours;
    for (int i = 0; i < kCount; ++i)
    {
        auto* behaviour = static_cast<BenchBehaviour*>(Object::Produce(BenchBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->m_ExecutionOrder = (i % orders) * 100 - 100;
        behaviours.push_back(behaviour);
    }
    return behaviours;
}

void DestroyBehaviours(std::vector<BenchBehaviour*>& behaviours)
{
    for (BenchBehaviour* behaviour : behaviours)
    {
        behaviour->Deactivate(kDeactivateComponentWillBeDestroyed);
        Object::DeleteLocked(behaviour);
    }
    behaviours.clear();
}

void BM_BehaviourUpdateWalk(benchmark::State& state)
{
    EnsureClassesRegistered();
    std::vector<BenchBehaviour*> behaviours = MakeBehaviours(static_cast<int>(state.range(0)));
    // Joined as if their game objects were active.
    for (BenchBehaviour* behaviour : behaviours)
        behaviour->UpdateEnabledState(true);
    // The plain walk: one vector per execution order, the orders in ascending order, each
    // vector's size read again at every step as a walk that lets callees join must.
    std::map<int32_t, std::vector<Behaviour*>> plain;
    for (BenchBehaviour* behaviour : behaviours)
        plain[behaviour->m_ExecutionOrder].push_back(behaviour);

    auto measured = [] { GetBehaviourManager().Update(); };
    auto baseline = [&] {
        for (auto& bucket : plain)
        {
            std::vector<Behaviour*>& members = bucket.second;
            for (size_t i = 0; i < members.size(); ++i)
                if (Behaviour* behaviour = members[i])
                    behaviour->Update();
        }
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * kCount);
    ReportSpeedup(state, measured, baseline, 200);
    DestroyBehaviours(behaviours);
}
BENCHMARK(BM_BehaviourUpdateWalk)->Arg(1)->Arg(3);

int32_t CountCall(Object*, void* userData)
{
    ++*static_cast<int64_t*>(userData);
    return 0;
}

// What a queued call must carry: its time, its stage mask, its frame gate and the pass it was
// queued in (never run in that pass), and a clean-up for its user data.
struct PlainCall
{
    double time;
    DelayedCallback callback;
    DelayedCallCleanup cleanup;
    void* userData;
    int32_t objectInstanceID;
    uint32_t modeMask;
    int32_t frame;
    int32_t queuedInPass;
};

void BM_DelayedCallsQueueAndRun(benchmark::State& state)
{
    EnsureClassesRegistered();
    auto* manager = static_cast<DelayedCallManager*>(Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    auto* target = static_cast<BenchBehaviour*>(Object::Produce(BenchBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const int32_t targetID = target->GetInstanceID();
    int64_t calls = 0;
    std::vector<PlainCall> plain;
    plain.reserve(kCount);

    // Without a time source every clock reads 0: delays of 0 down to -0.099 s are all due.
    auto measured = [&] {
        for (int i = 0; i < kCount; ++i)
            manager->CallDelayed(&CountCall, targetID, &calls, nullptr, kRunDynamicFrameRate, -0.001f * static_cast<float>(i % 100), 0.0f);
        manager->Update(kRunDynamicFrameRate);
    };
    int32_t plainPass = 0;
    auto baseline = [&] {
        plain.clear();
        for (int i = 0; i < kCount; ++i)
            plain.push_back({static_cast<double>(-0.001f * static_cast<float>(i % 100)), &CountCall, nullptr, &calls, targetID,
                             kRunDynamicFrameRate, -1, plainPass});
        ++plainPass;
        std::stable_sort(plain.begin(), plain.end(), [](const PlainCall& a, const PlainCall& b) { return a.time < b.time; });
        const uint32_t stage = HiddenFromOptimizer(uint32_t(kRunDynamicFrameRate));
        const int32_t frameCount = HiddenFromOptimizer(int32_t(0));
        for (const PlainCall& call : plain)
        {
            if ((call.modeMask & stage) == 0 || call.queuedInPass == plainPass || call.frame > frameCount)
                continue;
            if (Object* object = Object::IDToPointer(call.objectInstanceID))
            {
                if (call.callback(object, call.userData) == 1 && call.cleanup != nullptr)
                    call.cleanup(call.userData);
            }
            else if (call.cleanup != nullptr)
                call.cleanup(call.userData);
        }
    };
    for (auto _ : state)
        measured();
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * kCount);
    ReportSpeedup(state, measured, baseline, 20);
    manager->CleanupBeforeDestroy();
    Object::DeleteLocked(manager);
    Object::DeleteLocked(target);
}
BENCHMARK(BM_DelayedCallsQueueAndRun);
}
