// The memory manager's hot paths, each against plain malloc/free over the same work in
// the same run; the "speedup" counter is baseline time / measured time (below 1 means
// slower than the C library).
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/DynamicHeapAllocator.h"
#include "Runtime/Memory/LowLevelAllocator.h"

namespace
{
// Allocates 32 blocks of one size and frees them last to first, through a memory label, a private
// heap or malloc. AllocateBatch fixes that pattern and takes the allocator as two callables, so
// both sides of a speedup do the same work. Each benchmark runs its batch in the timed loop, then
// passes it to ReportSpeedup with MallocBatch at the same size. An item in the reported rate is
// one block allocated and freed.
constexpr int kBatch = 32;
constexpr int kRepetitions = 2000;

// A batch of allocations freed in reverse order, the pattern of temporary data.
template<class Allocate, class Free>
void AllocateBatch(uint64_t size, Allocate&& allocate, Free&& free)
{
    void* blocks[kBatch];
    for (void*& block : blocks)
    {
        block = allocate(size);
        // Lets the pointer escape; otherwise the compiler may drop a malloc and free pair whose
        // memory is not used.
        benchmark::DoNotOptimize(block);
    }
    for (int i = kBatch - 1; i >= 0; --i)
        free(blocks[i]);
}

void MallocBatch(uint64_t size)
{
    AllocateBatch(size, [](uint64_t bytes) { return std::malloc(bytes); }, [](void* ptr) { std::free(ptr); });
}

void LabelBatch(uint64_t size, MemoryLabel label)
{
    // The same label goes to the allocation and the release, so the block returns to the allocator
    // it came from.
    AllocateBatch(size, [label](uint64_t bytes) { return AllocateWithLabel(bytes, label, 16, "", 0); }, [label](void* ptr) { FreeWithLabel(ptr, label); });
}

void BM_AllocateWithLabelDefault(benchmark::State& state)
{
    const uint64_t size = static_cast<uint64_t>(state.range(0));
    for (auto _ : state)
        LabelBatch(size, kMemDefault);
    state.SetItemsProcessed(state.iterations() * kBatch);
    ReportSpeedup(state, [size] { LabelBatch(size, kMemDefault); }, [size] { MallocBatch(size); }, kRepetitions);
}
// The sizes run are 16, 64, 512, 4096, 32768 and 65536 bytes: the lower bound, the powers of 8
// between the bounds, then the upper bound.
BENCHMARK(BM_AllocateWithLabelDefault)->RangeMultiplier(8)->Range(16, 64 << 10);

void BM_AllocateWithLabelNewDelete(benchmark::State& state)
{
    const uint64_t size = static_cast<uint64_t>(state.range(0));
    for (auto _ : state)
        LabelBatch(size, kMemNewDelete);
    state.SetItemsProcessed(state.iterations() * kBatch);
    ReportSpeedup(state, [size] { LabelBatch(size, kMemNewDelete); }, [size] { MallocBatch(size); }, kRepetitions);
}
BENCHMARK(BM_AllocateWithLabelNewDelete)->RangeMultiplier(8)->Range(16, 64 << 10);

void BM_TempAlloc(benchmark::State& state)
{
    const uint64_t size = static_cast<uint64_t>(state.range(0));
    for (auto _ : state)
        LabelBatch(size, kMemTempAlloc);
    state.SetItemsProcessed(state.iterations() * kBatch);
    ReportSpeedup(state, [size] { LabelBatch(size, kMemTempAlloc); }, [size] { MallocBatch(size); }, kRepetitions);
}
// At the top size a batch has 32 * 8192 = 262144 bytes live at once before the first release.
BENCHMARK(BM_TempAlloc)->RangeMultiplier(8)->Range(16, 8 << 10);

void BM_TlsfPool(benchmark::State& state)
{
    const uint64_t size = static_cast<uint64_t>(state.range(0));
    // The heap belongs to this run alone, so blocks from other benchmarks cannot affect its state.
    // The largest batch asks for 32 * 16384 = 524288 bytes, half of the 1024 * 1024 given here.
    DynamicHeapAllocator<LowLevelAllocator> heap(1024 * 1024, 0, true, "BENCH_HEAP");
    auto batch = [&heap, size] {
        AllocateBatch(size, [&heap](uint64_t bytes) { return heap.Allocate(bytes, 16); }, [&heap](void* ptr) { heap.Deallocate(ptr); });
    };
    // One block kept live so the pool is not returned and re-created every batch.
    void* keep = heap.Allocate(16, 16);
    for (auto _ : state)
        batch();
    state.SetItemsProcessed(state.iterations() * kBatch);
    ReportSpeedup(state, batch, [size] { MallocBatch(size); }, kRepetitions);
    // Released only after ReportSpeedup, which runs the batch again and needs the pool kept just
    // as the timed loop does, and before the heap is destroyed.
    heap.Deallocate(keep);
}
BENCHMARK(BM_TlsfPool)->RangeMultiplier(8)->Range(16, 16 << 10);

void BM_JobAllocator(benchmark::State& state)
{
    const uint64_t size = static_cast<uint64_t>(state.range(0));
    for (auto _ : state)
        LabelBatch(size, kMemTempJobAlloc);
    state.SetItemsProcessed(state.iterations() * kBatch);
    ReportSpeedup(state, [size] { LabelBatch(size, kMemTempJobAlloc); }, [size] { MallocBatch(size); }, 500);
}
// With 8 threads, each one runs the whole function, its ReportSpeedup call included, so the
// batches compete for the allocator. Wall time is used because CPU time does not show how long the
// threads wait for each other.
BENCHMARK(BM_JobAllocator)->Arg(64)->Arg(1024)->Threads(1)->Threads(8)->UseRealTime();
}
