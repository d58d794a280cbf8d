// One avatar frame's humanoid work: on the test rig (55 nodes) retargeting a human pose onto
// its skeleton followed by the IK with all four goals weighted, against the local-to-global
// pass of the same skeleton; and the humanoid root motion of a step of a 2-second clip with a
// walking body root, feet and muscles, against sampling that clip. Counter: "speedup"
// (baseline time / measured time).
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Animation/Kinetra/HumanIK.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/HumanRetarget.h"
#include "Runtime/Animation/Kinetra/HumanoidRootMotion.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Tests/Runtime/Animation/HumanoidRigForTests.h"
#include "Tests/Runtime/Animation/KinetraClipTestSupport.h"

namespace
{
using namespace Kinetra;

void BM_RetargetAndIK(benchmark::State& state)
{
    HumanoidRigForTests rig;
    SkeletonPose* local = NewPose(*rig.skeleton, rig.allocator);
    SkeletonPose* global = NewPose(*rig.skeleton, rig.allocator);
    SkeletonPose* work = NewPose(*rig.skeleton, rig.allocator);
    HumanPose pose;
    InitHumanPose(pose);
    for (int32_t i = 0; i < kMuscleCount; ++i)
        pose.m_DoFArray[i] = 0.3f * float((i % 5) - 2) / 2.0f;
    const float3 goals[kHumanGoalCount] = {float3(-0.05f, -0.1f, 0.05f), float3(0.05f, -0.1f, 0.05f), float3(-0.1f, 0.3f, 0.1f),
                                           float3(0.1f, 0.3f, 0.1f)};
    for (int32_t i = 0; i < kHumanGoalCount; ++i)
    {
        pose.m_GoalArray[i].m_X.t = goals[i];
        pose.m_GoalArray[i].m_WeightT = 1.0f;
        pose.m_GoalArray[i].m_WeightR = 1.0f;
        pose.m_GoalArray[i].m_HintT = goals[i] + float3(0.0f, 0.0f, 0.5f);
        pose.m_GoalArray[i].m_HintWeightT = 1.0f;
    }
    HumanPose out;
    const auto measured = [&] {
        HumanPoseToSkeletonPose(*rig.human, pose, nullptr, xform(), out, *local, *global);
        LocalToGlobalPose(*rig.skeleton, *local, *global);
        SolveHumanIK(*rig.human, out, *local, *global, *work);
        benchmark::DoNotOptimize(local->m_X.Get());
    };
    const auto baseline = [&] {
        LocalToGlobalPose(*rig.skeleton, *local, *global);
        benchmark::DoNotOptimize(global->m_X.Get());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
}
BENCHMARK(BM_RetargetAndIK);

void BM_HumanRootMotion(benchmark::State& state)
{
    std::vector<TestChannelCurve> channels;
    const auto line = [](float from, float to) { return MakeCurve({{0.0f, from, (to - from) / 2.0f}, {2.0f, to, (to - from) / 2.0f}}); };
    channels.push_back({7, line(0.0f, 2.0f)});
    channels.push_back({8, line(1.0f, 1.1f)});
    channels.push_back({11, line(0.0f, 0.2f)});
    channels.push_back({13, line(1.0f, 0.98f)});
    for (int32_t goal = 0; goal < kHumanGoalCount; ++goal)
        for (int32_t k = 0; k < 7; ++k)
            channels.push_back({14 + 7 * goal + k, line(0.1f * float(k), k == 6 ? 1.0f : 0.2f * float(goal))});
    for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
        channels.push_back({42 + muscle, line(0.0f, 0.01f * float(muscle))});
    TestMuscleClip clip(channels, 0.0f, 2.0f);
    clip.constant().m_LoopTime = true;
    clip.constant().m_LoopBlend = true;
    clip.constant().m_HeightFromFeet = true;
    Clip& built = clip.built().clip();
    ClipOutput& values = clip.built().output();
    HumanPose pose;
    MotionOutput output;
    ClipInput input;
    float time = 0.0f;
    const auto measured = [&] {
        input.previousNormalizedTime = time;
        time = time > 3.0f ? 0.0f : time + 0.0167f;
        input.normalizedTime = time;
        ClearMotionOutput(output);
        SamplePreviousHumanX(clip.constant(), input, output, clip.memory());
        ComputeHumanRootMotion(clip.constant(), input, values, output, pose, clip.memory());
        benchmark::DoNotOptimize(&output);
    };
    float sampled = 0.0f;
    const auto baseline = [&] {
        sampled = sampled > 1.9f ? 0.0f : sampled + 0.0334f;
        EvaluateClip(built, sampled, clip.memory(), values);
        benchmark::DoNotOptimize(values.m_Values);
    };
    EvaluateClip(built, 0.0f, clip.memory(), values);
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
}
BENCHMARK(BM_HumanRootMotion);
}
