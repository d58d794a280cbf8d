// Matrix products, skinning and curve sampling, each against a plain baseline in the same run;
// the "speedup" counter is baseline time / measured time over the same work.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/VertexKernels.h"

namespace
{
// Builds repeatable inputs from plain index arithmetic, then runs an engine routine and a baseline
// over them. In each benchmark two lambdas share the input data: the first runs in the timed loop,
// then ReportSpeedup gets both. The matrix and skinning baselines are the naive functions here,
// while the curve baseline is the same Evaluate call on a copy with another wrap mode. The
// matrices made here serve as product operands and as bones, with the seed keeping the two operand
// arrays different.
std::vector<Matrix4x4f> MakeMatrices(int count, float seed)
{
    std::vector<Matrix4x4f> matrices(count);
    for (int i = 0; i < count; ++i)
    {
        float f = seed + static_cast<float>(i) * 0.01f;
        // The quaternion needs normalizing: at f = 0.1 its squared length is 0.01 + 0.09 + 0.04 +
        // 1 = 1.14, not the 1 of a pure rotation.
        matrices[i].SetTRS(Vector3f(f, -f, 2 * f), Normalize(Quaternionf(f, 0.3f, -0.2f, 1.0f)), Vector3f(1 + f, 1, 2));
    }
    return matrices;
}

// The textbook triple loop over rows and columns.
void NaiveMultiply(const float* a, const float* b, float* out)
{
    // Matrices are column-major, with element (row, column) at row + 4 * column. Row 1, column 2
    // sums a[1]*b[8] + a[5]*b[9] + a[9]*b[10] + a[13]*b[11] into out[9]. The output must not
    // overlap an input, since it is written while both are still being read.
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[row + 4 * k] * b[k + 4 * column];
            out[row + 4 * column] = sum;
        }
    }
}

void BM_MultiplyMatrixArray4x4(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<Matrix4x4f> a = MakeMatrices(count, 0.1f), b = MakeMatrices(count, 0.7f), out(count);
    auto kernel = [&] {
        MultiplyMatrixArray4x4(a[0].GetPtr(), b[0].GetPtr(), out[0].GetPtr(), count);
        benchmark::DoNotOptimize(out.data());
    };
    auto naive = [&] {
        for (int i = 0; i < count; ++i)
            NaiveMultiply(a[i].GetPtr(), b[i].GetPtr(), out[i].GetPtr());
        benchmark::DoNotOptimize(out.data());
    };
    for (auto _ : state)
        kernel();
    state.SetItemsProcessed(state.iterations() * count);
    ReportSpeedup(state, kernel, naive, 200);
}
BENCHMARK(BM_MultiplyMatrixArray4x4)->Arg(1024);

// The kernel receives this array by address and cannot know a type local to this file, so the
// layout is the contract: two weights, then two bone indices, 16 bytes per vertex.
struct SkinInfluence
{
    float w0, w1;
    int32_t i0, i1;
};

// Blend and transform written out element by element.
void NaiveSkin2Bones(const float* bones, const float* in, const SkinInfluence* weights, float* out, int vertices)
{
    for (int v = 0; v < vertices; ++v)
    {
        const SkinInfluence& s = weights[v];
        float m[16];
        // Blending the matrices first means each vertex is transformed once. The weights must add
        // up to 1 for the translation to keep its full size.
        for (int e = 0; e < 16; ++e)
            m[e] = bones[16 * s.i0 + e] * s.w0 + bones[16 * s.i1 + e] * s.w1;
        // A vertex is six floats, position then normal. Only the position adds the translation in
        // m[12] to m[14]; the normal is a direction and is not renormalized after the blend.
        const float* p = in + 6 * v;
        float* o = out + 6 * v;
        for (int row = 0; row < 3; ++row)
        {
            o[row] = m[row] * p[0] + m[row + 4] * p[1] + m[row + 8] * p[2] + m[row + 12];
            o[row + 3] = m[row] * p[3] + m[row + 4] * p[4] + m[row + 8] * p[5];
        }
    }
}

void BM_SkinVertices2BonesPositionNormal(benchmark::State& state)
{
    const int vertices = static_cast<int>(state.range(0));
    const int boneCount = 32;
    std::vector<Matrix4x4f> bones = MakeMatrices(boneCount, 0.3f);
    std::vector<float> in(6 * vertices), out(6 * vertices);
    std::vector<SkinInfluence> weights(vertices);
    for (int v = 0; v < vertices; ++v)
    {
        for (int c = 0; c < 6; ++c)
            in[6 * v + c] = static_cast<float>((v * 7 + c) % 13) * 0.1f;
        // Both indices stay within 0 to 31 and never coincide, because their difference, 4v + 3,
        // is odd and so no multiple of 32. Vertex 7 blends bones 7 and 6.
        weights[v] = SkinInfluence{0.75f, 0.25f, v % boneCount, (v * 5 + 3) % boneCount};
    }
    SkinVerticesKernel kernel = GetSkinVerticesKernel(2, true, false);
    auto measured = [&] {
        // No vertex count is passed: the second pointer marks the end of the input, so its size
        // must stay a multiple of six floats.
        kernel(bones[0].GetPtr(), in.data(), in.data() + in.size(), weights.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    };
    auto naive = [&] {
        NaiveSkin2Bones(bones[0].GetPtr(), in.data(), weights.data(), out.data(), vertices);
        benchmark::DoNotOptimize(out.data());
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * vertices);
    ReportSpeedup(state, measured, naive, 200);
}
BENCHMARK(BM_SkinVertices2BonesPositionNormal)->Arg(4096);

// A curve of 64 keys sampled at slowly advancing times: with the segment cache (clamped ends)
// against the uncached Hermite path (ping-pong ends, sampled one range past the last key).
void BM_AnimationCurveEvaluate(benchmark::State& state)
{
    const int samples = 4096;
    AnimationCurve cached;
    for (int i = 0; i < 64; ++i)
    {
        Keyframe key(static_cast<float>(i), static_cast<float>((i * 37) % 11));
        key.inSlope = key.outSlope = static_cast<float>(i % 5) - 2.0f;
        cached.AddKey(key);
    }
    // Copied after the keys are added, so both curves hold the same 64 keys and differ only in
    // what happens past the last one.
    AnimationCurve uncached = cached;
    uncached.SetPostInfinity(kCurveWrapPingPong);
    const float range = 63.0f;
    // About 0.0154 per sample, so some 65 samples in a row fall between the same two keys. The
    // last one, at about 62.98, stays short of the final key.
    const float step = range / samples;

    float sink = 0.0f;
    auto withCache = [&] {
        for (int i = 0; i < samples; ++i)
            sink += cached.Evaluate(static_cast<float>(i) * step);
        benchmark::DoNotOptimize(sink);
    };
    auto withoutCache = [&] {
        for (int i = 0; i < samples; ++i)
            sink += uncached.Evaluate(range + 63.0f + static_cast<float>(i) * step);
        benchmark::DoNotOptimize(sink);
    };
    for (auto _ : state)
        withCache();
    state.SetItemsProcessed(state.iterations() * samples);
    ReportSpeedup(state, withCache, withoutCache, 50);
}
BENCHMARK(BM_AnimationCurveEvaluate);
}
