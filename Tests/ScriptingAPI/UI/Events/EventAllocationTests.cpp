// Once the pools are warm, sends, hierarchy walks and casts allocate nothing: they make no
// managed object, and the engine's live allocations read the same before a send, inside the
// receiver it reaches and after many more.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/UI/Events/EventDispatch.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "Tests/LiveHeapForTests.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using namespace VornaEngine::UI;

namespace
{
struct HeapReading
{
    LiveHeap heap;
    uint64_t objectsMade = 0;
    bool operator==(const HeapReading&) const = default;
};

HeapReading ReadHeap()
{
    return {ReadLiveHeap(), Managed::GetCreatedObjectCount()};
}

class EventAllocationTest : public UIFrameworkScene
{
};
}

TEST_F(EventAllocationTest, WarmSendsWalksAndCastsAllocateNothing)
{
    Managed::Ref<EventSystem> system = MakeObject("events")->AddComponentOfType<EventSystem>();
    Managed::Ref<VornaEngine::GameObject> top = MakeObject("top");
    Managed::Ref<VornaEngine::GameObject> parent = MakeObject("parent", top.Get());
    Managed::Ref<VornaEngine::GameObject> leaf = MakeObject("leaf", parent.Get());
    Managed::Ref<UIFrameworkTests::RecordingReceiver> first = AddReceiver(top.Get());
    Managed::Ref<UIFrameworkTests::RecordingReceiver> second = AddReceiver(top.Get());
    first->quiet = second->quiet = true;
    Managed::Ref<UIFrameworkTests::ScriptedRaycaster> caster = MakeObject("caster")->AddComponentOfType<UIFrameworkTests::ScriptedRaycaster>();
    caster->hits = {{leaf.Get(), 2.0f}, {parent.Get(), 1.0f}, {top.Get(), 3.0f}};
    Managed::Ref<PointerEventRecord> pointer = PointerEventRecord::Make(system.Get());
    Managed::Ref<RaycastResultList> results = Managed::New<RaycastResultList>();
    auto work = [&] {
        EventDispatch::Send<ClickReceiver>(top.Get(), pointer.Get());
        EventDispatch::SendUpHierarchy<ClickReceiver>(leaf.Get(), pointer.Get());
        EventDispatch::FindReceiverObject<PressReceiver>(leaf.Get());
        system->CastAll(pointer.Get(), results.Get());
    };
    for (int32_t i = 0; i < 3; ++i)
        work();

    std::vector<HeapReading> inside;
    inside.reserve(2000);
    second->onReceive = [&](const char*) { inside.push_back(ReadHeap()); };
    // Settled: worker threads may still be freeing what earlier tests left them.
    const HeapReading before = {ReadSettledLiveHeap(), Managed::GetCreatedObjectCount()};
    for (int32_t i = 0; i < 500; ++i)
        work();
    const HeapReading after = ReadHeap();
    second->onReceive = nullptr;

    EXPECT_EQ(after, before);
    ASSERT_EQ(inside.size(), 1000u);
    for (const HeapReading& reading : inside)
        ASSERT_EQ(reading, before) << "a send holds an allocation while its receiver runs";
    EXPECT_EQ(results->GetCount(), 3);
    EXPECT_EQ(first->received, 2 * (3 + 500));
}
