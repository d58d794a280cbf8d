// Rebuilding compressed rotation keys and filling a clip's chained allocator, each against a
// plain baseline in the same run; the "speedup" counter is baseline time / measured time.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Math/PackedBitVector.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
// One bit at a time from the stream, as a first reader of the format would.
uint32_t ReadBitByBit(const uint8_t* data, uint64_t bit, uint32_t bits)
{
    // The lowest bit comes first: stream bit `bit + i` becomes bit i of the value. Bit 11, for
    // instance, is read from byte 1 with a shift of 3.
    uint32_t value = 0;
    for (uint32_t i = 0; i < bits; ++i, ++bit)
        value |= uint32_t((data[bit >> 3] >> (bit & 7)) & 1u) << i;
    return value;
}

// Each quaternion takes 3 + 9 + 10 + 10 = 32 bits: two naming the component left out, one for its
// sign, then the other three in index order. Items follow without gaps, so `bit` must advance by
// the exact width of each read.
void UnpackQuatsBitByBit(const PackedQuatVector& vector, Quaternionf* out)
{
    uint64_t bit = 0;
    for (uint32_t n = 0; n < vector.m_NumItems; ++n)
    {
        const uint32_t code = ReadBitByBit(vector.m_Data.data(), bit, 3);
        bit += 3;
        const int largest = int(code & 3);
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            if (k == largest)
                continue;
            // The component after the left-out one, wrapping from 3 to 0, has 9 bits: with largest
            // = 3, component 0 is read with 9 bits, 1 and 2 with 10.
            const uint32_t bits = k == (largest + 1) % 4 ? 9 : 10;
            const uint32_t stored = ReadBitByBit(vector.m_Data.data(), bit, bits);
            bit += bits;
            // Maps the stored range onto -1 to 1: with 10 bits, 0 gives -1 and 1023 gives 1023 /
            // 511.5 - 1 = 1.
            out[n][k] = float(double(stored) / (double((1u << bits) - 1) * 0.5) - 1.0);
            sum += out[n][k] * out[n][k];
        }
        // The left-out component follows from unit length. Rounding can push the sum of squares
        // past 1, where the root would be NaN without the clamp.
        out[n][largest] = std::sqrt(std::max(1.0f - sum, 0.0f)) * ((code & 4) != 0 ? -1.0f : 1.0f);
    }
}

void BM_UnpackQuats(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<Quaternionf> values(count), out(count);
    for (int i = 0; i < count; ++i)
        values[i] = Normalize(Quaternionf(std::sin(0.1f * i), 0.3f, std::cos(0.07f * i), 1.0f));
    PackedQuatVector packed;
    packed.PackQuats(values.data(), count);
    auto measured = [&] {
        packed.UnpackQuats(out.data());
        benchmark::DoNotOptimize(out.data());
    };
    auto baseline = [&] {
        UnpackQuatsBitByBit(packed, out.data());
        benchmark::DoNotOptimize(out.data());
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * count);
    ReportSpeedup(state, measured, baseline, 200);
}
BENCHMARK(BM_UnpackQuats)->Arg(4096);

void BM_ChainedAllocate(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<void*> blocks(count);
    auto measured = [&] {
        // Built and destroyed inside the timed work, so its setup and teardown count, as the
        // baseline's frees do. The pointers in `blocks` must not be used after the call.
        Kinetra::memory::ChainedAllocator allocator;
        for (int i = 0; i < count; ++i)
            blocks[i] = allocator.Allocate(size_t(16 + (i & 7) * 4), 4);
        benchmark::DoNotOptimize(blocks.data());
    };
    auto baseline = [&] {
        for (int i = 0; i < count; ++i)
            blocks[i] = AllocateWithLabel(uint64_t(16 + (i & 7) * 4), kMemAnimation, 4, __FILE__, __LINE__);
        benchmark::DoNotOptimize(blocks.data());
        for (int i = 0; i < count; ++i)
            FreeWithLabel(blocks[i], kMemAnimation);
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * count);
    ReportSpeedup(state, measured, baseline, 200);
}
BENCHMARK(BM_ChainedAllocate)->Arg(2048);
}
