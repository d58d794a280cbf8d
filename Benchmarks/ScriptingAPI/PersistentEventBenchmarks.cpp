// A parameterless event with 10 stored and 10 runtime listeners against invoking the same 20
// delegates directly; "managedObjectsAllocated" counts what the timed invocations allocated
// after the first one (0 expected).
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Events/PersistentEventBase.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"

namespace EventBenchmarks
{
VORNA_DECLARE_ASSEMBLY(EventBenchmarkAssembly)
VORNA_ASSEMBLY(EventBenchmarkAssembly, "EventBenchmarks.dll")

class Counter : public VornaEngine::Object
{
    VORNA_CLASS(Counter, VornaEngine::Object)
public:
    void Count() { ++m_Count; }
    int64_t m_Count;
};

VORNA_CLASS_BEGIN(Counter, "EventBenchmarks", "Counter", EventBenchmarkAssembly, Managed::kClassPublic)
    VORNA_METHOD(Count);
VORNA_CLASS_END

namespace
{
using namespace VornaEngine::Events;

void BM_PersistentEventInvoke(benchmark::State& state)
{
    EnsureScriptingAPIClasses();
    Managed::LoadAssembly("EventBenchmarks");
    static int s_Alive = 0;
    Managed::Ref<Counter> counter = Managed::New<Counter>();
    // Only the address of s_Alive is handed over here. It is static so that the address stays
    // valid for as long as the counter can hold it.
    counter->SetCachedPtr(&s_Alive);
    // The string must match the VORNA_METHOD(Count) entry above. Renaming Count means changing it
    // here and in each StoredCall below.
    const Managed::Method& count = *Counter::StaticClass().FindMethod("Count");
    Managed::Ref<PersistentEvent> event = Managed::New<PersistentEvent>();
    std::vector<Managed::Ref<System::MulticastDelegate>> direct;
    for (int i = 0; i < 10; ++i)
    {
        // A stored call names its target and method as data, with the method given by a string,
        // whereas the runtime listeners further down are ready-made delegates.
        Managed::Ref<StoredCall> call = Managed::New<StoredCall>();
        call->m_CallTarget = counter;
        call->m_CallMethodName = System::String::New("Count");
        call->m_CallMode = kStoredCallNoArgument;
        event->GetStoredCallGroup()->m_StoredCalls->Add(call);
    }
    // Twenty delegates match the 10 stored and 10 runtime calls of one Invoke. The first ten also
    // serve as the event's listeners, so both sides end in Count on the same object.
    for (int i = 0; i < 20; ++i)
        direct.push_back(System::MulticastDelegate::Create(EventCallback::StaticClass(), counter.Get(), count));
    for (int i = 0; i < 10; ++i)
        event->AddListener(static_cast<EventCallback*>(direct[size_t(i)].Get()));

    // This untimed call must come before the snapshot, so that whatever the first invocation
    // allocates is already in objectsBefore.
    event->Invoke();
    const size_t objectsBefore = Managed::GetObjectCount();
    for (auto _ : state)
        event->Invoke();
    // Read before ReportSpeedup, whose own invocations would otherwise be counted too. The figure
    // is a total over the iterations, not per Invoke.
    state.counters["managedObjectsAllocated"] = double(Managed::GetObjectCount() - objectsBefore);
    state.SetItemsProcessed(state.iterations() * 20);
    ReportSpeedup(
        state, [&] { event->Invoke(); },
        [&] {
            for (const Managed::Ref<System::MulticastDelegate>& callback : direct)
                callback->Invoke(nullptr);
        },
        200000);
    benchmark::DoNotOptimize(counter->m_Count);
}
}

BENCHMARK(BM_PersistentEventInvoke);
}
