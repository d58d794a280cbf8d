// Writing and reading the script fields of 10,000 instances of a twenty-field class with
// arrays, against a plain C++ struct of the same fields through the same transfers
// ("speedup" = baseline / measured); and the managed objects a re-read of unchanged data
// creates (expected 0: arrays, list items and wrappers are reused).
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/ScriptSerialization/ScriptFieldTargets.h"
#include "Runtime/ScriptSerialization/TransferScriptFields.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/ScriptSerialization/ScriptFieldTestClasses.h"
#include "Tests/ScriptHostForTests.h"

namespace
{
using ScriptFieldTests::Point;
using ScriptFieldTests::Twenty;
using System::Array;

constexpr int kInstances = 10000;

void EnsureRuntime()
{
    static const bool s_Started = [] {
        InvokeCoreClassRegistrations();
        InvokeScriptingClassRegistrations();
        static ScriptHostForTests s_Host;
        s_Host.Start("ScriptSerializationBenchmarks", {"ScriptFieldTests.dll"});
        SetPrintConsoleHook([](int, const char*, va_list) { return true; });
        GetCommonScriptingClasses();
        SetPrintConsoleHook(nullptr);
        return true;
    }();
    (void)s_Started;
}

// The baseline: the same fields in a plain struct with engine containers.
struct PlainTwenty
{
    int32_t i[4] = {1, 2, 3, 4};
    float f[4] = {1, 2, 3, 4};
    uint8_t b0 = 1, b1 = 0;
    Vector3f v0, v1;
    Quaternionf q;
    ColorRGBAf c;
    dynamic_array<float> a0{8, 0.5f, kMemDefault};
    dynamic_array<Vector3f> a1{4, Vector3f(1, 2, 3), kMemDefault};
    dynamic_array<uint8_t> a2{6, uint8_t(7), kMemDefault};
    dynamic_array<int32_t> l0{5, 9, kMemDefault};
    dynamic_array<float> points{6, 1.0f, kMemDefault};
    AnimationCurve curve;

    template<class T>
    void Transfer(T& t)
    {
        for (int32_t& v : i)
            t.Transfer(v, "i");
        for (float& v : f)
            t.Transfer(v, "f");
        t.Transfer(b0, "b0");
        t.Align();
        t.Transfer(b1, "b1");
        t.Align();
        t.Transfer(v0, "v0");
        t.Transfer(v1, "v1");
        t.Transfer(q, "q");
        t.Transfer(c, "c");
        t.Transfer(a0, "a0");
        t.Transfer(a1, "a1");
        t.Transfer(a2, "a2");
        t.Align();
        t.Transfer(l0, "l0");
        t.Transfer(points, "points");
        t.Transfer(curve, "curve");
    }
};

Managed::Ref<Twenty> NewTwenty()
{
    Managed::Ref<Twenty> o(reinterpret_cast<Twenty*>(NewConstructedScriptObject(&Twenty::StaticClass())));
    o->m_I0 = 1;
    o->m_F3 = 4.0f;
    o->m_A0 = Array::NewOf<float>(8);
    o->m_A1 = Array::NewOf<VornaEngine::Vector3>(4);
    o->m_A2 = Array::NewOf<uint8_t>(6);
    o->m_L0 = Managed::Ref<System::Collections::Generic::List<int32_t>>(reinterpret_cast<System::Collections::Generic::List<int32_t>*>(
        NewConstructedScriptObject(&System::Collections::Generic::List<int32_t>::StaticClass())));
    for (int i = 0; i < 5; ++i)
        o->m_L0->Add(i);
    o->m_Points = Array::NewOf<Point>(3);
    o->m_Curve = Managed::Ref<VornaEngine::AnimationCurve>(
        reinterpret_cast<VornaEngine::AnimationCurve*>(NewConstructedScriptObject(&VornaEngine::AnimationCurve::StaticClass())));
    CurveRecord(*o->m_Curve).AddKey(Keyframe(0.0f, 1.0f));
    return o;
}

template<class Object, class Write>
dynamic_array<uint8_t> WriteAll(std::vector<Object>& objects, Write&& write)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(0);
    transfer.GetWriter().InitWrite(sink);
    for (Object& object : objects)
        write(transfer, object);
    transfer.GetWriter().CompleteWriting();
    return buffer;
}

template<class Object, class Read>
void ReadAll(const dynamic_array<uint8_t>& bytes, std::vector<Object>& objects, Read&& read)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    for (Object& object : objects)
        read(transfer, object);
    transfer.GetReader().End();
}

struct Fixture
{
    std::vector<Managed::Ref<Twenty>> scripts;
    std::vector<PlainTwenty> plain;
    Fixture() : plain(kInstances)
    {
        EnsureRuntime();
        for (int i = 0; i < kInstances; ++i)
            scripts.push_back(NewTwenty());
    }
};

const auto kWriteScript = [](BinaryWriteTransfer& t, Managed::Ref<Twenty>& o) { TransferScriptFields(t, o.Get(), &Twenty::StaticClass()); };
const auto kWritePlain = [](BinaryWriteTransfer& t, PlainTwenty& o) { o.Transfer(t); };
const auto kReadScript = [](BinaryReadTransfer& t, Managed::Ref<Twenty>& o) { TransferScriptFields(t, o.Get(), &Twenty::StaticClass()); };
const auto kReadPlain = [](BinaryReadTransfer& t, PlainTwenty& o) { o.Transfer(t); };

void BM_WriteTwentyFieldScripts(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteAll(fixture.scripts, kWriteScript).size());
    ReportSpeedup(
        state, [&] { benchmark::DoNotOptimize(WriteAll(fixture.scripts, kWriteScript).size()); },
        [&] { benchmark::DoNotOptimize(WriteAll(fixture.plain, kWritePlain).size()); }, 5);
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_WriteTwentyFieldScripts)->Unit(benchmark::kMillisecond);

void BM_ReadTwentyFieldScripts(benchmark::State& state)
{
    Fixture fixture;
    const dynamic_array<uint8_t> scriptBytes = WriteAll(fixture.scripts, kWriteScript);
    const dynamic_array<uint8_t> plainBytes = WriteAll(fixture.plain, kWritePlain);
    for (auto _ : state)
        ReadAll(scriptBytes, fixture.scripts, kReadScript);
    ReportSpeedup(
        state, [&] { ReadAll(scriptBytes, fixture.scripts, kReadScript); }, [&] { ReadAll(plainBytes, fixture.plain, kReadPlain); }, 5);
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_ReadTwentyFieldScripts)->Unit(benchmark::kMillisecond);

// Managed objects alive after re-reading unchanged data while the originals are still held:
// every array, list item array or wrapper the read replaced would add one.
void BM_ManagedAllocationsPerReread(benchmark::State& state)
{
    Fixture fixture;
    const dynamic_array<uint8_t> bytes = WriteAll(fixture.scripts, kWriteScript);
    std::vector<Managed::Ref<System::Object>> originals;
    for (Managed::Ref<Twenty>& o : fixture.scripts)
        for (System::Object* held : {static_cast<System::Object*>(o->m_A0.Get()), static_cast<System::Object*>(o->m_A1.Get()),
                                     static_cast<System::Object*>(o->m_A2.Get()), static_cast<System::Object*>(o->m_Points.Get()),
                                     static_cast<System::Object*>(o->m_Curve.Get()), static_cast<System::Object*>(o->m_L0.Get())})
            originals.emplace_back(held);
    double created = 0;
    int64_t rereads = 0;
    for (auto _ : state)
    {
        const size_t before = Managed::GetObjectCount();
        ReadAll(bytes, fixture.scripts, kReadScript);
        created += double(Managed::GetObjectCount() - before);
        ++rereads;
    }
    state.counters["objects/instance"] = created / double(rereads * kInstances);
}
BENCHMARK(BM_ManagedAllocationsPerReread)->Unit(benchmark::kMillisecond);
}
