// Instance-ID lookup, the derived-from test and message dispatch, each against a plain
// baseline in the same run; the "speedup" counter is baseline time / measured time over the
// same work.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkClassStart.h"
#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/ObjectIDMap.h"

namespace
{
// A component that handles OnLayersChanged.
class LayerReceiver : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(LayerReceiver, Vorna::Component, 326)
public:
    LayerReceiver(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
    void OnLayersChanged() { ++m_Count; }
    // What a design without a message table would call on every component.
    virtual void ReceiveLayersChanged() { ++m_Count; }
    int64_t m_Count = 0;
};

void InitializeLayerReceiver()
{
    RegisterMessageHandler(LayerReceiver::kClassID, kOnLayersChanged, &MessageThunkNoData<LayerReceiver, &LayerReceiver::OnLayersChanged>,
                           kMessageParamNone);
}

void EnsureClassesRegistered()
{
    StartBenchmarkClassesOnce([] {
        InvokeCoreClassRegistrations();
        LayerReceiver::StaticRegisterClassID();
    });
}

uint32_t NextRandom(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

void BM_InstanceIDLookup(benchmark::State& state)
{
    const int count = 100000;
    ObjectIDMap map(0x20000);
    std::unordered_map<int32_t, Object*> baselineMap;
    std::vector<int32_t> queries;
    for (int i = 0; i < count; ++i)
    {
        const int32_t id = -12 - 2 * i;
        Object* value = reinterpret_cast<Object*>(static_cast<uintptr_t>(0x10000 + 16 * i));
        map.Insert(id, value);
        baselineMap.emplace(id, value);
    }
    uint32_t seed = 7;
    for (int i = 0; i < 4096; ++i)
        queries.push_back(-12 - 2 * static_cast<int32_t>(NextRandom(seed) % count));

    auto measured = [&] {
        uintptr_t sum = 0;
        for (int32_t id : queries)
            sum += reinterpret_cast<uintptr_t>(map.Find(id));
        benchmark::DoNotOptimize(sum);
    };
    auto baseline = [&] {
        uintptr_t sum = 0;
        for (int32_t id : queries)
            sum += reinterpret_cast<uintptr_t>(baselineMap.find(id)->second);
        benchmark::DoNotOptimize(sum);
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
    ReportSpeedup(state, measured, baseline, 200);
}
BENCHMARK(BM_InstanceIDLookup);

// Walking the base records, as a registry without type ranges would.
bool DerivesByWalkingBases(int32_t classID, int32_t baseClassID)
{
    for (const RuntimeTypeRecord* record = FindTypeByClassID(classID); record != nullptr; record = record->base)
    {
        if (record->classID == baseClassID)
            return true;
    }
    return false;
}

void BM_IsDerivedFrom(benchmark::State& state)
{
    EnsureClassesRegistered();
    dynamic_array<int32_t> classes(kMemTempAlloc);
    FindAllDerivedClasses(0, classes, false);
    const int32_t bases[] = {0, 2, 4, 8, 25, 27, 56, 130};
    auto measured = [&] {
        int hits = 0;
        for (int32_t classID : classes)
            for (int32_t base : bases)
                hits += IsDerivedFrom(classID, base) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    };
    auto baseline = [&] {
        int hits = 0;
        for (int32_t classID : classes)
            for (int32_t base : bases)
                hits += DerivesByWalkingBases(classID, base) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(classes.size() * 8));
    ReportSpeedup(state, measured, baseline, 2000);
}
BENCHMARK(BM_IsDerivedFrom);

void BM_SendMessageTo10000GameObjects(benchmark::State& state)
{
    EnsureClassesRegistered();
    const int count = 10000;
    std::vector<GameObject*> gameObjects;
    for (int i = 0; i < count; ++i)
    {
        auto* gameObject = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Three components of which one handles the message.
        for (int c = 0; c < 2; ++c)
            gameObject->AddComponentEntryQuiet(*static_cast<Vorna::Component*>(
                Object::Produce(Vorna::Component::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        gameObject->AddComponentEntryQuiet(
            *static_cast<Vorna::Component*>(Object::Produce(LayerReceiver::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        gameObjects.push_back(gameObject);
    }
    auto measured = [&] {
        MessageData data;
        for (GameObject* gameObject : gameObjects)
            gameObject->SendMessage(kOnLayersChanged, data);
    };
    auto baseline = [&] {
        for (GameObject* gameObject : gameObjects)
        {
            for (size_t c = 0; c < gameObject->GetComponentCount(); ++c)
            {
                if (auto* receiver = dynamic_cast<LayerReceiver*>(&gameObject->GetComponentAtIndex(c)))
                    receiver->ReceiveLayersChanged();
            }
        }
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * count);
    ReportSpeedup(state, measured, baseline, 50);

    for (GameObject* gameObject : gameObjects)
    {
        while (gameObject->GetComponentCount() > 0)
        {
            Vorna::Component* component = &gameObject->GetComponentAtIndex(0);
            gameObject->RemoveComponentAtIndex(0);
            Object::DeleteLocked(component);
        }
        Object::DeleteLocked(gameObject);
    }
}
BENCHMARK(BM_SendMessageTo10000GameObjects);
}

IMPLEMENT_OBJECT_CLASS(LayerReceiver, &InitializeLayerReceiver, nullptr, nullptr)
