// Managed runtime hot paths against plain C++ baselines in the same run:
// allocation and release, internal-call dispatch, and a collection with cycles. Allocation and
// the internal call also report their "speedup" (plain time / managed time).
#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"

namespace Bench
{
VORNA_ASSEMBLY(BenchAssembly, "ManagedRuntimeBenchmarks.dll")

class Node : public System::Object
{
    VORNA_CLASS(Node, System::Object)
public:
    int32_t m_Value;
    Managed::Ref<Node> m_Next;
};

struct PlainNode
{
    virtual ~PlainNode() = default;
    int32_t value = 0;
    PlainNode* next = nullptr;
};

// A counted plain object: made with its one count, deleted when its release takes the last.
struct PlainCountedNode : PlainNode
{
    std::atomic<int32_t> count{1};
};

__attribute__((noinline)) int32_t AddOne(int32_t value)
{
    benchmark::DoNotOptimize(value);
    return value + 1;
}
}

VORNA_CLASS_BEGIN(Bench::Node, "Bench", "Node", Bench::BenchAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Value);
    VORNA_FIELD(m_Next);
VORNA_CLASS_END

namespace
{
void ManagedAllocateRelease(benchmark::State& state)
{
    for (auto _ : state)
    {
        Managed::Ref<Bench::Node> node = Managed::New<Bench::Node>();
        benchmark::DoNotOptimize(node.Get());
    }
    // Against a counted plain object made and released (PlainNewDelete below times it uncounted).
    constexpr int kObjects = 1024;
    ReportSpeedup(
        state,
        [] {
            for (int i = 0; i < kObjects; ++i)
            {
                Managed::Ref<Bench::Node> node = Managed::New<Bench::Node>();
                benchmark::DoNotOptimize(node.Get());
            }
        },
        [] {
            for (int i = 0; i < kObjects; ++i)
            {
                auto* node = new Bench::PlainCountedNode;
                benchmark::DoNotOptimize(node);
                if (node->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
                    delete node;
            }
        },
        200);
}
BENCHMARK(ManagedAllocateRelease);

void PlainNewDelete(benchmark::State& state)
{
    for (auto _ : state)
    {
        Bench::PlainNode* node = new Bench::PlainNode;
        benchmark::DoNotOptimize(node);
        delete node;
    }
}
BENCHMARK(PlainNewDelete);

void InternalCallCached(benchmark::State& state)
{
    Managed::RegisterInternalCall("Bench.Native::AddOne", reinterpret_cast<const void*>(&Bench::AddOne));
    static Managed::InternalCall<int32_t(int32_t)> s_AddOne("Bench.Native::AddOne(System.Int32)");
    int32_t value = 0;
    for (auto _ : state)
        value = s_AddOne(value);
    benchmark::DoNotOptimize(value);
    // Against a call of the same function through a plain pointer bound to it at run time, read at
    // every call, as a call bound by name must be (it once made the direct call, DirectCall below).
    static int32_t (*s_PlainAddOne)(int32_t) = nullptr;
    s_PlainAddOne = HiddenFromOptimizer(&Bench::AddOne);
    constexpr int kCalls = 4096;
    ReportSpeedup(
        state,
        [&] {
            for (int i = 0; i < kCalls; ++i)
                value = s_AddOne(value);
        },
        [&] {
            for (int i = 0; i < kCalls; ++i)
                value = s_PlainAddOne(value);
        },
        2000);
    benchmark::DoNotOptimize(value);
}
BENCHMARK(InternalCallCached);

void DirectCall(benchmark::State& state)
{
    int32_t value = 0;
    for (auto _ : state)
        value = Bench::AddOne(value);
    benchmark::DoNotOptimize(value);
}
BENCHMARK(DirectCall);

// 100,000 objects: 90% held by a rooted array, 10% in unreachable two-object cycles.
void CollectWithCycles(benchmark::State& state)
{
    constexpr int32_t kObjects = 100000;
    constexpr int32_t kHeld = kObjects * 9 / 10;
    Managed::Ref<System::Array> roots = System::Array::New(Bench::Node::StaticClass(), kHeld);
    for (int32_t i = 0; i < kHeld; ++i)
        roots->SetRef(i, Managed::New<Bench::Node>().Get());
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int32_t i = 0; i < (kObjects - kHeld) / 2; ++i)
        {
            Managed::Ref<Bench::Node> a = Managed::New<Bench::Node>();
            a->m_Next = Managed::New<Bench::Node>();
            a->m_Next->m_Next = a;
        }
        state.ResumeTiming();
        Managed::CollectGarbage();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(CollectWithCycles)->Unit(benchmark::kMillisecond);

// Baseline: visiting 100,000 native objects once and deleting 10% of them.
void PlainVisitAndDelete(benchmark::State& state)
{
    constexpr int32_t kObjects = 100000;
    std::vector<Bench::PlainNode*> held(kObjects * 9 / 10);
    for (Bench::PlainNode*& node : held)
        node = new Bench::PlainNode;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<Bench::PlainNode*> garbage(kObjects / 10);
        for (Bench::PlainNode*& node : garbage)
            node = new Bench::PlainNode;
        state.ResumeTiming();
        int64_t sum = 0;
        for (Bench::PlainNode* node : held)
            sum += node->value + (node->next != nullptr);
        for (Bench::PlainNode* node : garbage)
            delete node;
        benchmark::DoNotOptimize(sum);
    }
    for (Bench::PlainNode* node : held)
        delete node;
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(PlainVisitAndDelete)->Unit(benchmark::kMillisecond);
}
