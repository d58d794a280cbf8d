// The two reads every script call into the engine makes: the cached native pointer of a
// wrapper and the dispatch of an internal call; an internal call through the binding
// conventions; a whole managed call through the facade and through an invocation. Each
// against a direct C++ form in the same run ("speedup" = baseline / measured). The direct
// forms of the two managed calls do what every managed call must (they once made a bare C++
// call): hold the target alive across the call, keep a frame of the called method for stack
// traces, catch and keep what the method throws, and for the facade pass the argument through
// an address list and hand the value result back boxed in a new object. The plain form of the
// internal call's dispatch calls through a function pointer, as any call bound at run time does.
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/PlainManagedCall.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Runtime/Scripting/ScriptingArguments.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "ScriptingAPI/Core/Object.h"

namespace ScriptingBenchmarks
{
VORNA_ASSEMBLY(BenchmarkAssembly, "ScriptingBenchmarks.dll")

int32_t s_Sink = 0;

__attribute__((noinline)) int32_t NativeAdd(int32_t value)
{
    s_Sink += value;
    return s_Sink;
}

// The native record behind a managed handle object.
struct Wheel
{
    float angle = 0.0f;
    __attribute__((noinline)) float Turn(float step)
    {
        angle += step;
        return angle;
    }
};

class Rider : public VornaEngine::Object
{
    VORNA_CLASS(Rider, VornaEngine::Object)
public:
    static int32_t Add(int32_t value)
    {
        static Managed::InternalCall<int32_t(int32_t)> s_Add("ScriptingBenchmarks.Rider::INTERNAL_Add");
        return s_Add(value);
    }
    // A managed member over its internal call: the cached slot, then the binding's checks.
    float Turn(float step)
    {
        static Managed::InternalCall<float(ScriptingObjectPtr, float)> s_Turn("ScriptingBenchmarks.Rider::Turn(System.Single)");
        return s_Turn(this, step);
    }
    // A message such as Update: no parameters, no result.
    virtual void Pedal() { ++m_Strokes; }

    int32_t m_Strokes;
};

float RiderTurn(ScriptingObjectPtr self, float step)
{
    return GetNativeHandleOrThrow<Wheel>(ReturnNonNullOrRaise(self))->Turn(step);
}
}

VORNA_CLASS_BEGIN(ScriptingBenchmarks::Rider, "ScriptingBenchmarks", "Rider", ScriptingBenchmarks::BenchmarkAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Add);
    VORNA_METHOD(Turn);
    VORNA_METHOD(Pedal).Virtual();
VORNA_CLASS_END

namespace
{
using ScriptingBenchmarks::Rider;

void EnsureRuntime()
{
    static bool s_Started = false;
    if (s_Started)
        return;
    s_Started = true;
    RegisterInternalCall("ScriptingBenchmarks.Rider::INTERNAL_Add", reinterpret_cast<const void*>(&ScriptingBenchmarks::NativeAdd));
    RegisterInternalCall("ScriptingBenchmarks.Rider::Turn", reinterpret_cast<const void*>(&ScriptingBenchmarks::RiderTurn));
    const char* arguments[] = {"ScriptingBenchmarks"};
    InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
}

void BM_CachedNativePointerRead(benchmark::State& state)
{
    EnsureRuntime();
    std::vector<Managed::Ref<System::Object>> wrappers;
    std::vector<int32_t> natives(4096);
    for (int32_t& native : natives)
    {
        wrappers.emplace_back(ScriptingObjectNew(&Rider::StaticClass()));
        SetCachedPtrInScriptingObject(wrappers.back().Get(), &native);
    }
    auto measured = [&] {
        uintptr_t sum = 0;
        for (const Managed::Ref<System::Object>& wrapper : wrappers)
            sum += reinterpret_cast<uintptr_t>(GetCachedPtrFromScriptingObject(wrapper.Get()));
        benchmark::DoNotOptimize(sum);
    };
    auto baseline = [&] {
        uintptr_t sum = 0;
        for (const Managed::Ref<System::Object>& wrapper : wrappers)
        {
            // A null wrapper reads as no native object.
            const auto* object = static_cast<const VornaEngine::Object*>(wrapper.Get());
            sum += reinterpret_cast<uintptr_t>(object != nullptr ? object->GetCachedPtr() : nullptr);
        }
        benchmark::DoNotOptimize(sum);
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(wrappers.size()));
    ReportSpeedup(state, measured, baseline, 2000);
}
BENCHMARK(BM_CachedNativePointerRead);

void BM_InternalCallDispatch(benchmark::State& state)
{
    EnsureRuntime();
    constexpr int kCalls = 4096;
    auto measured = [] {
        for (int32_t i = 0; i < kCalls; ++i)
            Rider::Add(i);
    };
    // An internal call is bound by name at run time, so the plain form calls through the function
    // pointer it was bound to, read at every call (it once called the function directly, bound at
    // build time).
    static int32_t (*s_PlainAdd)(int32_t) = nullptr;
    s_PlainAdd = HiddenFromOptimizer(&ScriptingBenchmarks::NativeAdd);
    auto baseline = [] {
        for (int32_t i = 0; i < kCalls; ++i)
            s_PlainAdd(i);
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * kCalls);
    ReportSpeedup(state, measured, baseline, 2000);
}
BENCHMARK(BM_InternalCallDispatch);

void BM_ManagedCallThroughTheFacade(benchmark::State& state)
{
    EnsureRuntime();
    constexpr int kCalls = 1024;
    ScriptingMethodPtr add = ScriptingClassFindMethod(&Rider::StaticClass(), "Add", 1, kScriptingSearchStaticOnly);
    auto measured = [add] {
        for (int32_t i = 0; i < kCalls; ++i)
        {
            ScriptingArguments arguments;
            arguments.AddInt(i);
            ScriptingExceptionPtr exception = nullptr;
            Managed::Ref<System::Object> result(ScriptingInvokeMethod(add, nullptr, arguments, &exception, 0));
            benchmark::DoNotOptimize(result.Get());
        }
    };
    // The result comes back boxed: a new counted object holding the value.
    struct PlainBox
    {
        std::atomic<int32_t> count{1};
        int32_t value;
    };
    using PlainInvoker = void* (*)(void** arguments);
    static const PlainInvoker s_Invoker = [](void** arguments) -> void* {
        return new PlainBox{{1}, ScriptingBenchmarks::NativeAdd(*static_cast<int32_t*>(arguments[0]))};
    };
    std::atomic<int32_t> staticTarget{1};
    std::exception_ptr thrown;
    auto baseline = [&] {
        for (int32_t i = 0; i < kCalls; ++i)
        {
            int64_t cell = i;
            void* addresses[1] = {&cell};
            PlainBox* result = nullptr;
            PlainManagedCall(staticTarget, add, thrown, [&] { result = static_cast<PlainBox*>(s_Invoker(addresses)); });
            benchmark::DoNotOptimize(result);
            if (result != nullptr && result->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
                delete result;
        }
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * kCalls);
    ReportSpeedup(state, measured, baseline, 200);
}
BENCHMARK(BM_ManagedCallThroughTheFacade);

void BM_InternalCallThroughTheBinding(benchmark::State& state)
{
    EnsureRuntime();
    constexpr int kCalls = 4096;
    ScriptingBenchmarks::Wheel wheel;
    Managed::Ref<Rider> rider(static_cast<Rider*>(ScriptingObjectNew(&Rider::StaticClass())));
    SetCachedPtrInScriptingObject(rider.Get(), &wheel);
    auto measured = [&] {
        for (int32_t i = 0; i < kCalls; ++i)
            benchmark::DoNotOptimize(rider->Turn(0.5f));
    };
    auto baseline = [&] {
        for (int32_t i = 0; i < kCalls; ++i)
            benchmark::DoNotOptimize(wheel.Turn(0.5f));
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * kCalls);
    ReportSpeedup(state, measured, baseline, 2000);
}
BENCHMARK(BM_InternalCallThroughTheBinding);

void BM_InvocationWithoutArguments(benchmark::State& state)
{
    EnsureRuntime();
    constexpr int kCalls = 1024;
    Managed::Ref<Rider> rider(static_cast<Rider*>(ScriptingObjectNew(&Rider::StaticClass())));
    ScriptingMethodPtr pedal = ScriptingClassFindMethod(&Rider::StaticClass(), "Pedal", 0, kScriptingSearchInstanceOnly);
    Rider* direct = rider.Get();
    auto measured = [&] {
        for (int32_t i = 0; i < kCalls; ++i)
        {
            ScriptingInvocationNoArgs invocation(rider.Get(), pedal);
            ScriptingExceptionPtr exception = nullptr;
            benchmark::DoNotOptimize(invocation.Invoke(&exception));
        }
    };
    std::atomic<int32_t> targetCount{1};
    std::exception_ptr thrown;
    auto baseline = [&] {
        for (int32_t i = 0; i < kCalls; ++i)
        {
            benchmark::DoNotOptimize(direct);
            if (direct != nullptr)
                PlainManagedCall(targetCount, pedal, thrown, [&] { direct->Pedal(); });
        }
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * kCalls);
    ReportSpeedup(state, measured, baseline, 200);
}
BENCHMARK(BM_InvocationWithoutArguments);
}
