// The scripting API's value types against plain inline float code over the same 10^6 values,
// and its internal-call members against the engine functions called directly; the "speedup"
// counter is baseline time / measured time (above 1: the API is faster).
#include <cmath>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Classes/InternalCallRegistrations.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace
{
using VornaEngine::Quaternion;
using VornaEngine::Vector3;

constexpr int kValueCount = 1000000;

// Three packed floats in the order Vector3 is brace-initialised in. The Plain casts depend on both
// types having the same size and field order.
struct PlainVector
{
    float x, y, z;
};

struct PlainQuaternion
{
    float x, y, z, w;
};

// Values repeat every 997 elements. With seed 0.1, element 0 has f = 0.1 and is (0.1, 0.9, 0.05),
// and element 996 has f = 10.06 and is (10.06, -9.06, 5.03). x and y cannot both be zero, so no
// vector has zero length.
std::vector<Vector3> MakeVectors(float seed)
{
    std::vector<Vector3> values(kValueCount);
    for (int i = 0; i < kValueCount; ++i)
    {
        const float f = seed + static_cast<float>(i % 997) * 0.01f;
        values[i] = Vector3{f, 1.0f - f, 0.5f * f};
    }
    return values;
}

// These quaternions are not normalised: with seed 0.1, element 0 is (0.1, 0.2, 0.2, 0.9), whose
// squared length is 0.9. That is enough for comparing arithmetic, but the results are not pure
// rotations.
std::vector<Quaternion> MakeQuaternions(float seed)
{
    std::vector<Quaternion> values(kValueCount);
    for (int i = 0; i < kValueCount; ++i)
    {
        const float f = seed + static_cast<float>(i % 991) * 0.001f;
        values[i] = Quaternion{f, 0.3f - f, 0.2f, 0.9f};
    }
    return values;
}

// Plain views of the same memory for the baselines.
const PlainVector* Plain(const std::vector<Vector3>& v)
{
    return reinterpret_cast<const PlainVector*>(v.data());
}
// Chosen for the non-const output vectors, while the const inputs take the read-only overload. The
// pointer refers to the vector's own storage, so the vector must not be resized while a baseline
// holds it.
PlainVector* Plain(std::vector<Vector3>& v)
{
    return reinterpret_cast<PlainVector*>(v.data());
}
const PlainQuaternion* Plain(const std::vector<Quaternion>& q)
{
    return reinterpret_cast<const PlainQuaternion*>(q.data());
}
PlainQuaternion* Plain(std::vector<Quaternion>& q)
{
    return reinterpret_cast<PlainQuaternion*>(q.data());
}

// One benchmark: the measured form runs in the timing loop, then both are compared.
template<class Measured, class Baseline>
void RunAgainstBaseline(benchmark::State& state, Measured&& measured, Baseline&& baseline, int items, int repetitions)
{
    // The library's reported time covers the measured form alone. The baseline runs only inside
    // ReportSpeedup.
    for (auto _ : state)
        measured();
    // items is the number of elements one call of measured handles, so the rate is per element and
    // not per pass over the arrays.
    state.SetItemsProcessed(state.iterations() * items);
    ReportSpeedup(state, measured, baseline, repetitions);
}

void BM_Vector3Add(benchmark::State& state)
{
    const std::vector<Vector3> a = MakeVectors(0.1f), b = MakeVectors(0.7f);
    std::vector<Vector3> out(kValueCount);
    RunAgainstBaseline(
        state,
        [&] {
            for (int i = 0; i < kValueCount; ++i)
                out[i] = Vector3::Add(a[i], b[i]);
            // Passing the pointer on keeps the stores into out from being dropped as unused.
            benchmark::DoNotOptimize(out.data());
        },
        [&, pa = Plain(a), pb = Plain(b), po = Plain(out)] {
            // The baseline writes the same memory as the measured form, through po, so both touch
            // the same output storage. Neither reads out, so the order in which they run does not
            // change the results.
            for (int i = 0; i < kValueCount; ++i)
                po[i] = PlainVector{pa[i].x + pb[i].x, pa[i].y + pb[i].y, pa[i].z + pb[i].z};
            benchmark::DoNotOptimize(po);
        },
        kValueCount, 20);
}

void BM_Vector3Dot(benchmark::State& state)
{
    const std::vector<Vector3> a = MakeVectors(0.1f), b = MakeVectors(0.7f);
    std::vector<float> out(kValueCount);
    RunAgainstBaseline(
        state,
        [&] {
            for (int i = 0; i < kValueCount; ++i)
                out[i] = Vector3::Dot(a[i], b[i]);
            benchmark::DoNotOptimize(out.data());
        },
        [&, pa = Plain(a), pb = Plain(b)] {
            // The output is already an array of plain floats, so only the inputs need a plain
            // view.
            for (int i = 0; i < kValueCount; ++i)
                out[i] = (pa[i].x * pb[i].x + pa[i].y * pb[i].y) + pa[i].z * pb[i].z;
            benchmark::DoNotOptimize(out.data());
        },
        kValueCount, 20);
}

void BM_Vector3Cross(benchmark::State& state)
{
    const std::vector<Vector3> a = MakeVectors(0.1f), b = MakeVectors(0.7f);
    std::vector<Vector3> out(kValueCount);
    RunAgainstBaseline(
        state,
        [&] {
            for (int i = 0; i < kValueCount; ++i)
                out[i] = Vector3::Cross(a[i], b[i]);
            benchmark::DoNotOptimize(out.data());
        },
        [&, pa = Plain(a), pb = Plain(b), po = Plain(out)] {
            // With a = (1, 0, 0) and b = (0, 1, 0) this gives (0, 0, 1); swapping the operands
            // flips the sign.
            for (int i = 0; i < kValueCount; ++i)
                po[i] = PlainVector{pa[i].y * pb[i].z - pa[i].z * pb[i].y, pa[i].z * pb[i].x - pa[i].x * pb[i].z,
                                    pa[i].x * pb[i].y - pa[i].y * pb[i].x};
            benchmark::DoNotOptimize(po);
        },
        kValueCount, 20);
}

void BM_Vector3Normalize(benchmark::State& state)
{
    const std::vector<Vector3> a = MakeVectors(0.1f);
    std::vector<Vector3> out(kValueCount);
    RunAgainstBaseline(
        state,
        [&] {
            for (int i = 0; i < kValueCount; ++i)
                out[i] = Vector3::NormalizeVector(a[i]);
            benchmark::DoNotOptimize(out.data());
        },
        [&, pa = Plain(a), po = Plain(out)] {
            for (int i = 0; i < kValueCount; ++i)
            {
                const PlainVector v = pa[i];
                const float m = std::sqrt((v.x * v.x + v.y * v.y) + v.z * v.z);
                // Lengths of 1e-5 or less give the zero vector instead of a division by almost
                // nothing. (3, 4, 0) has m = 5 and becomes (0.6, 0.8, 0). The inputs made here are
                // all longer than 0.7, so the timing covers the dividing branch only.
                po[i] = m > 1e-5f ? PlainVector{v.x / m, v.y / m, v.z / m} : PlainVector{0, 0, 0};
            }
            benchmark::DoNotOptimize(po);
        },
        kValueCount, 20);
}

void BM_QuaternionMultiply(benchmark::State& state)
{
    const std::vector<Quaternion> a = MakeQuaternions(0.1f), b = MakeQuaternions(0.4f);
    std::vector<Quaternion> out(kValueCount);
    RunAgainstBaseline(
        state,
        [&] {
            for (int i = 0; i < kValueCount; ++i)
                out[i] = Quaternion::Multiply(a[i], b[i]);
            benchmark::DoNotOptimize(out.data());
        },
        [&, pa = Plain(a), pb = Plain(b), po = Plain(out)] {
            for (int i = 0; i < kValueCount; ++i)
            {
                const PlainQuaternion p = pa[i], q = pb[i];
                // The product p * q, where order matters. With q = (0, 0, 0, 1) each component
                // reduces to that of p.
                po[i] = PlainQuaternion{((p.w * q.x + p.x * q.w) + p.y * q.z) - p.z * q.y, ((p.w * q.y + p.y * q.w) + p.z * q.x) - p.x * q.z,
                                        ((p.w * q.z + p.z * q.w) + p.x * q.y) - p.y * q.x, ((p.w * q.w - p.x * q.x) - p.y * q.y) - p.z * q.z};
            }
            benchmark::DoNotOptimize(po);
        },
        kValueCount, 20);
}

// Both forms index the arrays through pointers held by value: reached through the vectors, the
// measured loop reloaded each vector's data pointer after every element's stores (the compiler
// cannot tell a copied struct's stores from them), a cost of the harness that the baseline did
// not pay and that no rotation code can remove. The measured loop runs several elements a step,
// so its results are checked against the baseline's bit for bit.
void BM_QuaternionRotateVector(benchmark::State& state)
{
    const std::vector<Quaternion> q = MakeQuaternions(0.1f);
    const std::vector<Vector3> v = MakeVectors(0.3f);
    std::vector<Vector3> out(kValueCount);
    const auto measured = [rq = q.data(), rv = v.data(), ro = out.data()] {
        for (int i = 0; i < kValueCount; ++i)
            ro[i] = Quaternion::RotateVector(rq[i], rv[i]);
        benchmark::DoNotOptimize(ro);
    };
    const auto baseline = [pq = Plain(q), pv = Plain(v), po = Plain(out)] {
        for (int i = 0; i < kValueCount; ++i)
        {
            const PlainQuaternion r = pq[i];
            const PlainVector p = pv[i];
            // Doubling the components once lets the nine products below serve as the terms of a
            // rotation matrix. For r = (0, 0, 1, 0), a half turn about z, zz is 2 and the other
            // products are 0, so p = (1, 0, 0) becomes (-1, 0, 0).
            const float X = r.x * 2.0f, Y = r.y * 2.0f, Z = r.z * 2.0f;
            const float xx = r.x * X, yy = r.y * Y, zz = r.z * Z, xy = r.x * Y, xz = r.x * Z, yz = r.y * Z;
            const float wx = r.w * X, wy = r.w * Y, wz = r.w * Z;
            // The grouping of these sums is part of the check below: float addition rounds at each
            // step, so another grouping could change the last bits and fail the comparison.
            po[i] = PlainVector{((1.0f - (yy + zz)) * p.x + (xy - wz) * p.y) + (xz + wy) * p.z,
                                ((xy + wz) * p.x + (1.0f - (xx + zz)) * p.y) + (yz - wx) * p.z,
                                ((xz - wy) * p.x + (yz + wx) * p.y) + (1.0f - (xx + yy)) * p.z};
        }
        benchmark::DoNotOptimize(po);
    };
    RunAgainstBaseline(state, measured, baseline, kValueCount, 20);
    // Both forms write into out, so each is run once more here and the first result is copied
    // before the baseline overwrites it.
    measured();
    const std::vector<Vector3> rotated = out;
    baseline();
    // A comparison of bytes is stricter than one of floats: 0.0 and -0.0 count as different.
    if (std::memcmp(rotated.data(), out.data(), sizeof(Vector3) * out.size()) != 0)
        state.SkipWithError("the rotations differ from the plain formula's");
}

// The internal-call benchmarks make fewer calls per pass than the value-type ones. The Slerp
// inputs still hold kValueCount elements, of which the first 100,000 are read.
constexpr int kCallCount = 100000;

void BM_QuaternionSlerpInternalCall(benchmark::State& state)
{
    // Registration has to come before the first Slerp, which goes through an internal call.
    RegisterAllInternalCalls();
    const std::vector<Quaternion> a = MakeQuaternions(0.1f), b = MakeQuaternions(0.5f);
    std::vector<Quaternion> out(kCallCount);
    RunAgainstBaseline(
        state,
        [&] {
            for (int i = 0; i < kCallCount; ++i)
                out[i] = Quaternion::Slerp(a[i], b[i], 0.3f);
            benchmark::DoNotOptimize(out.data());
        },
        [&] {
            // The engine function works on the same memory without conversion, which requires
            // Quaternionf and the scripting Quaternion to share one layout.
            const Quaternionf* ea = reinterpret_cast<const Quaternionf*>(a.data());
            const Quaternionf* eb = reinterpret_cast<const Quaternionf*>(b.data());
            Quaternionf* eo = reinterpret_cast<Quaternionf*>(out.data());
            for (int i = 0; i < kCallCount; ++i)
                eo[i] = QuaternionSlerp(ea[i], eb[i], 0.3f);
            benchmark::DoNotOptimize(eo);
        },
        kCallCount, 20);
}

void BM_Matrix4x4InverseInternalCall(benchmark::State& state)
{
    RegisterAllInternalCalls();
    std::vector<VornaEngine::Matrix4x4> matrices(kCallCount);
    for (int i = 0; i < kCallCount; ++i)
    {
        // f runs from 0 to 1 in steps of 0.01, giving 101 different matrices. The scale is (1 + f,
        // 1, 2), so no axis is scaled to zero, which would leave a matrix without an inverse.
        const float f = static_cast<float>(i % 101) * 0.01f;
        matrices[i] = VornaEngine::Matrix4x4::TRS({f, -f, 2.0f * f}, {f, 0.3f, -0.2f, 1.0f}, {1.0f + f, 1.0f, 2.0f});
    }
    std::vector<VornaEngine::Matrix4x4> out(kCallCount);
    RunAgainstBaseline(
        state,
        [&] {
            for (int i = 0; i < kCallCount; ++i)
                out[i] = VornaEngine::Matrix4x4::InverseOf(matrices[i]);
            benchmark::DoNotOptimize(out.data());
        },
        [&] {
            const Matrix4x4f* in = reinterpret_cast<const Matrix4x4f*>(matrices.data());
            Matrix4x4f* eo = reinterpret_cast<Matrix4x4f*>(out.data());
            // Invert writes its result through the argument, so the input matrices stay unchanged
            // and every pass does the same work.
            for (int i = 0; i < kCallCount; ++i)
                in[i].Invert(eo[i]);
            benchmark::DoNotOptimize(eo);
        },
        kCallCount, 20);
}
}

// One iteration covers a million elements, hence milliseconds as the unit.
BENCHMARK(BM_Vector3Add)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vector3Dot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vector3Cross)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vector3Normalize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuaternionMultiply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuaternionRotateVector)->Unit(benchmark::kMillisecond);
// One iteration here is 100,000 calls, so its time cannot be set beside those of the
// million-element benchmarks; the item rate can.
BENCHMARK(BM_QuaternionSlerpInternalCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Matrix4x4InverseInternalCall)->Unit(benchmark::kMillisecond);
