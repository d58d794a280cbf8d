// One avatar frame's humanoid work on the test rig (55 nodes): retargeting a human pose onto
// its skeleton followed by the IK with all four goals weighted, against the local-to-global
// pass of the same skeleton. Counter: "speedup" (baseline time / measured time).
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Animation/Kinetra/HumanIK.h"
#include "Runtime/Animation/Kinetra/HumanPoseOperations.h"
#include "Runtime/Animation/Kinetra/HumanRetarget.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Tests/Runtime/Animation/HumanoidRigForTests.h"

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
}
