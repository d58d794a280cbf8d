// One update of a controller's state machines: three layers of eight states each, playing a
// 2D freeform tree of nine clips, a direct tree of three and the freeform tree again, against
// the same update made plainly: each layer's current state tests its one transition, its tree is
// evaluated, its time advances by the frame over the tree's duration, and the tree's weights and
// that time are written to the state's clip playables (it once evaluated the three trees alone,
// producing none of the update's outputs). Counters: "speedup" (baseline time / measured time)
// and "liveAllocationsPerUpdate" (expected 0 once warm).
#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/LiveAllocationCount.h"
#include "Benchmarks/Animation/AnimationBenchClasses.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/Animation/Animator/AnimationSetBindings.h"
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Playables/StateMachineEvaluation.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/Animation/ControllerTestSupport.h"

namespace
{
constexpr int kControllerBenchClips = 9;
constexpr int kControllerBenchStates = 8;

void BringUpControllerBench()
{
    static const bool s_Ready = [] {
        InvokeAnimationBenchClassRegistrations();
        TestAnimatorController::StaticRegisterClassID();
        StartRegisteredClassesForTests();
        CreateAnimationBindingCache();
        return true;
    }();
    (void)s_Ready;
}

// Node 0 is the root and clip i is the leaf at node i + 1. The root's children and positions are
// parallel lists, so both must grow together.
Kinetra::BlendTreeDescription FreeformTree()
{
    Kinetra::BlendTreeDescription tree;
    Kinetra::BlendNodeDescription root;
    root.type = Kinetra::kBlendFreeformDirectional2D;
    root.parameterX = Hash("X");
    root.parameterY = Hash("Y");
    tree.nodes.push_back(root);
    for (uint32_t i = 0; i < kControllerBenchClips; ++i)
    {
        // Clip 0 sits at the centre and the other eight stand 45 degrees apart on the unit circle,
        // hence the division by 8: clip 2 is at 90 degrees, clip 8 at 360, which is (1, 0).
        const float angle = 6.2831853f * float(i) / float(kControllerBenchClips - 1);
        tree.nodes[0].children.push_back(i + 1);
        tree.nodes[0].positions.push_back(i == 0 ? Kinetra::float2{0, 0} : Kinetra::float2{std::cos(angle), std::sin(angle)});
        Kinetra::BlendNodeDescription leaf;
        leaf.clipIndex = i;
        tree.nodes.push_back(leaf);
    }
    return tree;
}

// Each child has its own weight parameter, D0 to D2. The rig sets them to 0.5, 0.4 and 0.3, which
// add up to 1.2, so the weights depend on normalizing.
Kinetra::BlendTreeDescription DirectTree()
{
    Kinetra::BlendTreeDescription tree;
    Kinetra::BlendNodeDescription root;
    root.type = Kinetra::kBlendDirect;
    root.normalizeBlendValues = true;
    tree.nodes.push_back(root);
    for (uint32_t i = 0; i < 3; ++i)
    {
        tree.nodes[0].children.push_back(i + 1);
        tree.nodes[0].directParameters.push_back(Hash(("D" + std::to_string(i)).c_str()));
        Kinetra::BlendNodeDescription leaf;
        leaf.clipIndex = i;
        tree.nodes.push_back(leaf);
    }
    return tree;
}

// Each layer's state machine starts in its tree state; the others are single clips, linked by
// transitions on a flag that stays off.
Kinetra::StateMachineDescription BenchMachine(const Kinetra::BlendTreeDescription& tree)
{
    std::vector<Kinetra::StateDescription> states;
    for (int s = 0; s < kControllerBenchStates; ++s)
    {
        Kinetra::StateDescription state = ClipState(("S" + std::to_string(s)).c_str(), uint32_t(s % kControllerBenchClips));
        if (s == 0)
            state.trees = {tree};
        Kinetra::TransitionDescription next;
        // The states form a ring: 0 leads to 1, and 7 back to 0.
        next.destination = uint32_t((s + 1) % kControllerBenchStates);
        next.duration = 0.2f;
        // An update has to test this condition, yet the layer stays in state 0. The baseline
        // counts on that, as it evaluates the tree of state 0 alone.
        next.conditions = {Kinetra::ConditionConstant{Kinetra::kConditionIf, Hash("Switch"), 0.0f}};
        state.transitions = {next};
        states.push_back(state);
    }
    return Machine(states);
}

struct ControllerBenchRig
{
    std::vector<AnimationClip*> clips;
    TestAnimatorController* controller = nullptr;
    AnimatorControllerPlayable* playable = nullptr;
    Kinetra::memory::KinetraAllocator allocator{kMemAnimation};
    Kinetra::BlendTreeWorkspace* workspaces = nullptr;
    Kinetra::ValueArray* values = nullptr;

    ControllerBenchRig()
    {
        for (int c = 0; c < kControllerBenchClips; ++c)
            clips.push_back(&MakeSlideClip(("Clip" + std::to_string(c)).c_str()));
        Kinetra::ControllerDescription description;
        // The names must match those hashed in the trees and in the transition's condition, since
        // parameters are looked up by hash.
        description.parameters = {Parameter("X", Kinetra::kValueTypeFloat, 0.3f), Parameter("Y", Kinetra::kValueTypeFloat, 0.6f),
                                  Parameter("D0", Kinetra::kValueTypeFloat, 0.5f), Parameter("D1", Kinetra::kValueTypeFloat, 0.4f),
                                  Parameter("D2", Kinetra::kValueTypeFloat, 0.3f), Parameter("Switch", Kinetra::kValueTypeBool)};
        description.stateMachines = {BenchMachine(FreeformTree()), BenchMachine(DirectTree()), BenchMachine(FreeformTree())};
        for (uint32_t layer = 0; layer < 3; ++layer)
        {
            Kinetra::LayerDescription entry;
            // Layer i runs state machine i, so the order of stateMachines above decides which
            // layer gets the direct tree.
            entry.stateMachine = layer;
            entry.defaultWeight = 0.5f;
            description.layers.push_back(entry);
        }
        controller = &TestAnimatorController::Make(description, clips);
        playable = NewAnimationPlayable<AnimatorControllerPlayable>();
        playable->SetController(controller);
        // Workspaces of the baseline's own, one per layer. 9 + 1 = 10 is the node count of the
        // freeform tree, the larger of the two; the direct tree has 4 nodes.
        workspaces = Kinetra::CreateBlendTreeWorkspaces(3, kControllerBenchClips + 1, allocator);
        // Points into the playable's memory, so it is read after SetController and is valid as
        // long as the playable. The baseline thereby sees the same parameter values as the
        // measured update.
        values = playable->GetControllerMemory()->m_Values.Get();
        for (uint32_t i = 0; i < 3; ++i)
            workspaces[i].m_Parameters = Kinetra::BlendParameterBinding{playable->GetConstant()->m_Parameters.Get(), values};
    }
    ~ControllerBenchRig()
    {
        // Users go before what they use: the workspaces point at the playable's parameters, the
        // playable runs the controller, and the controller was made from the clips.
        Kinetra::DestroyBlendTreeWorkspaces(workspaces, 3, allocator);
        playable->Delete();
        DestroyObjectHighLevel(controller);
        for (AnimationClip* clip : clips)
            DestroyObjectHighLevel(clip);
    }
    const Kinetra::BlendTreeConstant& Tree(uint32_t layer) const
    {
        return *playable->GetConstant()->StateMachine(layer).State(0).BlendTree(0);
    }
};

void BM_ControllerStateMachineUpdate(benchmark::State& state)
{
    BringUpControllerBench();
    ControllerBenchRig rig;
    const Kinetra::AnimationSetBindingRecord& set = *rig.controller->GetSet()->m_AnimationSet;
    const Kinetra::BlendClipList clips{set.m_ClipEntries, set.m_ClipCount};
    constexpr float kFrame = 1.0f / 60.0f;
    auto measured = [&] { rig.playable->EvaluateStateMachines(kFrame); };
    // Has to run before the mixers are looked up below, and it keeps the first update's setup out
    // of the allocation count.
    measured();
    // The graph the first update bound: each layer's current state mixer, its clip playables
    // before the pose slot.
    AnimationMixerPlayable* stateMixers[3];
    // Looked up once and kept for all baseline runs, which relies on no layer leaving its first
    // state.
    for (uint32_t layer = 0; layer < 3; ++layer)
        stateMixers[layer] = StateMixerOf(*rig.playable->GetWorkspace()->m_StateMachineOutputs[layer]->m_StateMixers[0],
                                          rig.playable->GetControllerMemory()->StateMachine(layer), true);
    const Kinetra::ValueArrayConstant* parameters = rig.playable->GetConstant()->m_Parameters.Get();
    // Switch is the sixth parameter but the only bool, so its place in the parameter list cannot
    // index m_BoolValues; the entry's m_Index is used instead.
    const uint32_t switchIndex = parameters->m_ValueArray.Get()[Kinetra::FindIndexInIDArray(parameters, Hash("Switch"))].m_Index;
    // In units of the tree's duration, not seconds. Kept outside the lambda so that time moves on
    // from one baseline run to the next.
    float stateTimes[3] = {0.0f, 0.0f, 0.0f};
    auto baseline = [&] {
        bool fires = false;
        for (uint32_t layer = 0; layer < 3; ++layer)
        {
            fires = fires || rig.values->m_BoolValues.Get()[switchIndex];
            Kinetra::BlendTreeWorkspace& workspace = rig.workspaces[layer];
            Kinetra::EvaluateBlendTree(rig.Tree(layer), workspace, clips);
            const float duration = workspace.m_LeafList.m_Duration;
            // A tree lasting 2 seconds advances by 1/120 per update. A duration of 0 counts as 1,
            // which avoids dividing by zero.
            const float time = stateTimes[layer] += kFrame / (duration == 0.0f ? 1.0f : duration);
            AnimationMixerPlayable& mixer = *stateMixers[layer];
            const uint32_t inputs = mixer.GetInputCount();
            // Cleared first because the loop below sets weights just for the leaves in the list;
            // an input that has dropped out would otherwise keep its old weight.
            for (uint32_t i = 0; i < inputs; ++i)
                Playable::SetInputWeight(mixer, int32_t(i), 0.0f);
            // The list ends at its capacity or at the first clip index of -1, whichever comes
            // first.
            for (uint32_t l = 0; l < workspace.m_LeafList.m_Capacity && workspace.m_LeafList.m_Leaves[l].m_ClipIndex != -1; ++l)
                Playable::SetInputWeight(mixer, workspace.m_LeafList.m_Leaves[l].m_InputIndex, workspace.m_LeafList.m_Leaves[l].m_Weight);
            // Stops before the last input, the pose slot, which is not a clip playable and must
            // not be cast to one. Written as i + 1 < inputs, the test also holds for no inputs,
            // where the unsigned inputs - 1 would wrap.
            for (uint32_t i = 0; i + 1 < inputs; ++i)
            {
                auto* playable = static_cast<AnimationClipPlayable*>(mixer.GetInputSource(i));
                // An input without a clip keeps its time. The others go to the same fraction of
                // their own length: 0.5 puts a clip of 2 seconds at 1 second.
                if (AnimationClip* clip = playable->GetClip())
                    playable->m_Time = time * clip->GetDuration();
            }
        }
        benchmark::DoNotOptimize(fires);
    };
    // Taken after the first update and read again before ReportSpeedup, so neither the setup nor
    // the baseline enters the difference.
    const int64_t before = LiveAllocationCount();
    int64_t updates = 0;
    for (auto _ : state)
    {
        measured();
        ++updates;
    }
    // The guard keeps the division defined if the loop ran no iteration.
    state.counters["liveAllocationsPerUpdate"] = double(LiveAllocationCount() - before) / double(updates > 0 ? updates : 1);
    ReportSpeedup(state, measured, baseline, 2000);
}
BENCHMARK(BM_ControllerStateMachineUpdate)->Unit(benchmark::kMicrosecond);
}
