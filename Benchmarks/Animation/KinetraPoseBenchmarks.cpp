// The humanoid runtime's per-frame pose work against plain loops over the same numbers: the
// local-to-global pass of a 64-node skeleton, accumulate + finish of 8 full human poses, and
// the override blend of one full pose. Counter: "speedup" (baseline time / measured time).
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Animation/Kinetra/HumanPoseArithmetic.h"
#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"

namespace
{
using namespace Kinetra;

// Times three engine passes on synthetic transforms and poses, each set against a scalar loop over
// a flattened copy of the same data. BenchXForm supplies deterministic transforms, BenchPose
// builds poses from them and PlainOf flattens those, so both sides start from equal numbers. Each
// benchmark wraps its two sides as lambdas that end in benchmark::DoNotOptimize, runs the engine
// side in the state loop and then hands both to ReportSpeedup. No step compares the two results,
// so a change to the engine's formulas has to be carried into the loops by hand.
constexpr int32_t kBenchNodes = 64;
constexpr int32_t kBenchPoses = 8;

// Varies each part with i so that neighbouring nodes and poses differ, while the scale stays close
// to one; i = 7 gives t = (0.2, 0.2, -0.05).
xform BenchXForm(int32_t i)
{
    xform x;
    x.t = float3(0.1f * float(i % 5), 0.2f, -0.05f * float(i % 3));
    x.q = QuatNormalize(float4(0.01f * float(i), 0.2f, -0.1f, 1.0f));
    x.s = float3(1.0f, 1.0f + 0.001f * float(i), 1.0f);
    return x;
}

// The product written out on plain floats: t, q, s of 12 floats per node.
void PlainProduct(const float* p, const float* c, float* out)
{
    // Each transform is ten consecutive floats: 0 to 2 translation, 3 to 6 quaternion with w last,
    // 7 to 9 scale.
    const float qx = p[3], qy = p[4], qz = p[5], qw = p[6];
    const float vx = p[7] * c[0], vy = p[8] * c[1], vz = p[9] * c[2];
    // Rotates the scaled child translation v without building a matrix: u = q × v, w = q × u, and
    // the result is v + 2(qw·u + w). This holds for a unit parent quaternion only.
    const float ux = qy * vz - qz * vy, uy = qz * vx - qx * vz, uz = qx * vy - qy * vx;
    const float wx = qy * uz - qz * uy, wy = qz * ux - qx * uz, wz = qx * uy - qy * ux;
    out[0] = p[0] + vx + 2.0f * (qw * ux + wx);
    out[1] = p[1] + vy + 2.0f * (qw * uy + wy);
    out[2] = p[2] + vz + 2.0f * (qw * uz + wz);
    out[3] = qw * c[3] + qx * c[6] + qy * c[5] - qz * c[4];
    out[4] = qw * c[4] - qx * c[5] + qy * c[6] + qz * c[3];
    out[5] = qw * c[5] + qx * c[4] - qy * c[3] + qz * c[6];
    out[6] = qw * c[6] - qx * c[3] - qy * c[4] - qz * c[5];
    out[7] = p[7] * c[7];
    out[8] = p[8] * c[8];
    out[9] = p[9] * c[9];
}

void BM_LocalToGlobalPose(benchmark::State& state)
{
    memory::KinetraAllocator allocator(kMemAnimation);
    Skeleton* skeleton = NewSkeleton(kBenchNodes, 0, allocator);
    SkeletonPose* local = NewPose(*skeleton, allocator);
    SkeletonPose* global = NewPose(*skeleton, allocator);
    std::vector<int32_t> parents(kBenchNodes);
    std::vector<float> plainLocal(kBenchNodes * 10), plainGlobal(kBenchNodes * 10);
    for (int32_t i = 0; i < kBenchNodes; ++i)
    {
        // A binary tree: node 5 hangs under node 2 and node 63 under node 31. Each parent index is
        // below its child's, which the ascending baseline loop relies on.
        parents[size_t(i)] = i == 0 ? -1 : (i - 1) / 2;
        skeleton->m_Node.Get()[i].m_ParentId = parents[size_t(i)];
        const xform x = BenchXForm(i);
        local->m_X.Get()[i] = x;
        const float values[10] = {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w, x.s.x, x.s.y, x.s.z};
        for (int32_t k = 0; k < 10; ++k)
            plainLocal[size_t(i * 10 + k)] = values[k];
    }
    const auto measured = [&] {
        LocalToGlobalPose(*skeleton, *local, *global);
        benchmark::DoNotOptimize(global->m_X.Get());
    };
    const auto baseline = [&] {
        // The root has no parent to multiply by, so its ten floats are copied.
        for (int32_t k = 0; k < 10; ++k)
            plainGlobal[size_t(k)] = plainLocal[size_t(k)];
        // Ascending order means plainGlobal already holds the parent's result when a child reads
        // it.
        for (int32_t i = 1; i < kBenchNodes; ++i)
            PlainProduct(&plainGlobal[size_t(parents[size_t(i)] * 10)], &plainLocal[size_t(i * 10)], &plainGlobal[size_t(i * 10)]);
        benchmark::DoNotOptimize(plainGlobal.data());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20000);
    FreePose(global, allocator);
    FreePose(local, allocator);
    FreeSkeleton(skeleton, allocator);
}
BENCHMARK(BM_LocalToGlobalPose);

// The values the arithmetic touches, as plain arrays: 5 transforms and the 113 values.
constexpr int32_t kPlainTransforms = 5;
constexpr int32_t kPlainValues = kMuscleCount + 2 * kHandDoFCount + 3 * kTranslationDoFCount;

struct PlainPose
{
    float t[kPlainTransforms][3];
    float s[kPlainTransforms][3];
    float q[kPlainTransforms][4];
    float values[kPlainValues];
};

// Sets the root, the goals and the muscles only. Goal i takes seed + i + 1, so no transform within
// a pose repeats.
HumanPose BenchPose(int32_t seed)
{
    HumanPose pose;
    pose.m_RootX = BenchXForm(seed);
    for (int32_t i = 0; i < kHumanGoalCount; ++i)
        pose.m_GoalArray[i].m_X = BenchXForm(seed + i + 1);
    for (int32_t i = 0; i < kMuscleCount; ++i)
        pose.m_DoFArray[i] = 0.01f * float(seed + i);
    return pose;
}

// Only the first kMuscleCount values are copied. The hand and translation entries keep the zero
// from plain{}, yet the baselines still process them, so the amount of arithmetic stays that of a
// full pose.
PlainPose PlainOf(const HumanPose& pose)
{
    PlainPose plain{};
    for (int32_t i = 0; i < kPlainTransforms; ++i)
    {
        // Slot 0 is the body root and slots 1 to 4 are goals 0 to 3.
        const xform& x = i == 0 ? pose.m_RootX : pose.m_GoalArray[i - 1].m_X;
        const float t[3] = {x.t.x, x.t.y, x.t.z};
        const float scale[3] = {x.s.x, x.s.y, x.s.z};
        const float q[4] = {x.q.x, x.q.y, x.q.z, x.q.w};
        for (int32_t k = 0; k < 3; ++k)
        {
            plain.t[i][k] = t[k];
            plain.s[i][k] = scale[k];
        }
        for (int32_t k = 0; k < 4; ++k)
            plain.q[i][k] = q[k];
    }
    for (int32_t i = 0; i < kMuscleCount; ++i)
        plain.values[i] = pose.m_DoFArray[i];
    return plain;
}

// Scales q to unit length in place. The length is not checked, so q must not be all zeros.
void NormalizePlain(float* q)
{
    const float k = 1.0f / std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (int32_t c = 0; c < 4; ++c)
        q[c] *= k;
}

void BM_AccumulateAndFinishHumanPoses(benchmark::State& state)
{
    std::vector<HumanPose> poses;
    std::vector<PlainPose> plainPoses;
    for (int32_t i = 0; i < kBenchPoses; ++i)
    {
        poses.push_back(BenchPose(i));
        plainPoses.push_back(PlainOf(poses.back()));
    }
    HumanPose accumulator;
    PlainPose plain{};
    // Eight weights of 0.125 sum to one, so the values and translations need no division at the
    // end.
    const float w = 1.0f / float(kBenchPoses);
    const auto measured = [&] {
        ClearHumanPoseAccumulator(accumulator);
        for (const HumanPose& pose : poses)
            AccumulateHumanPose(accumulator, pose, w);
        FinishHumanPoseAccumulation(accumulator, 1.0f);
        benchmark::DoNotOptimize(&accumulator);
    };
    const auto baseline = [&] {
        // Starts each pass from zero; otherwise the sums would carry over from one iteration to
        // the next.
        plain = PlainPose{};
        for (const PlainPose& pose : plainPoses)
        {
            for (int32_t i = 0; i < kPlainValues; ++i)
                plain.values[i] += w * pose.values[i];
            for (int32_t i = 0; i < kPlainTransforms; ++i)
            {
                float dot = 0.0f;
                for (int32_t c = 0; c < 4; ++c)
                    dot += pose.q[i][c] * plain.q[i][c];
                // q and -q are the same rotation, so a pose on the far side of the running sum is
                // subtracted instead of cancelling it. For the first pose the sum is still zero,
                // the dot is 0 and the weight stays positive.
                const float signedW = dot < 0.0f ? -w : w;
                for (int32_t c = 0; c < 3; ++c)
                    plain.t[i][c] += w * pose.t[i][c];
                for (int32_t c = 0; c < 4; ++c)
                    plain.q[i][c] += signedW * pose.q[i][c];
            }
        }
        // A weighted sum of unit quaternions is shorter than one unless they all agree, so only
        // the quaternions are rescaled.
        for (int32_t i = 0; i < kPlainTransforms; ++i)
            NormalizePlain(plain.q[i]);
        benchmark::DoNotOptimize(&plain);
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20000);
}
BENCHMARK(BM_AccumulateAndFinishHumanPoses);

void BM_OverrideBlendHumanPose(benchmark::State& state)
{
    const HumanPose pose = BenchPose(3);
    const PlainPose plainPose = PlainOf(pose);
    // The accumulator is both input and output, so each call halves what is left of the distance
    // to pose. The work per call does not depend on how far the blend has come.
    HumanPose accumulator = BenchPose(9);
    PlainPose plain = PlainOf(accumulator);
    const HumanPoseMask mask = FullHumanPoseMask();
    const float w = 0.5f;
    const auto measured = [&] {
        BlendHumanPoseOverride(accumulator, pose, mask, w);
        benchmark::DoNotOptimize(&accumulator);
    };
    const auto baseline = [&] {
        for (int32_t i = 0; i < kPlainValues; ++i)
            plain.values[i] = (1.0f - w) * plain.values[i] + w * plainPose.values[i];
        for (int32_t i = 0; i < kPlainTransforms; ++i)
        {
            float dot = 0.0f;
            for (int32_t c = 0; c < 4; ++c)
                dot += plain.q[i][c] * plainPose.q[i][c];
            // The target is flipped onto the accumulator's side first, so that the lerp below
            // takes the shorter way round.
            const float sign = dot < 0.0f ? -1.0f : 1.0f;
            for (int32_t c = 0; c < 3; ++c)
            {
                plain.t[i][c] += w * (plainPose.t[i][c] - plain.t[i][c]);
                plain.s[i][c] += w * (plainPose.s[i][c] - plain.s[i][c]);
            }
            for (int32_t c = 0; c < 4; ++c)
                plain.q[i][c] += w * (sign * plainPose.q[i][c] - plain.q[i][c]);
            // The lerp cuts across the unit sphere, so the length is restored before the next
            // iteration reads it.
            NormalizePlain(plain.q[i]);
        }
        benchmark::DoNotOptimize(&plain);
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20000);
}
BENCHMARK(BM_OverrideBlendHumanPose);
}
