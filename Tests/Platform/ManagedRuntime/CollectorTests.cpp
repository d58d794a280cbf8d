#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/GCHandle.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/Platform/ManagedRuntime/TestClasses.h"

using namespace Managed;
using Tests::Node;

namespace
{
// Two nodes that reference each other; only the collector can free them.
Node* MakeCycle()
{
    Ref<Node> a = New<Node>();
    Ref<Node> b = New<Node>();
    a->m_Next = b;
    b->m_Next = a;
    return a.Get();
}

StaticRef<Node> s_StaticRoot;

// Runs make on another thread while this one collects, until it is done; the count of objects it
// reports lost.
template<class Make>
int CollectWhileMaking(Make make)
{
    std::atomic<bool> done{false};
    std::atomic<int> lost{0};
    std::thread maker([&] {
        make(lost);
        done = true;
    });
    while (!done)
        CollectGarbage();
    maker.join();
    return lost;
}
}

TEST(ManagedCollector, FreesUnreachableCyclesAndFloatingObjects)
{
    CollectGarbage();
    const size_t before = GetObjectCount();
    const int destroyed = Node::s_Destroyed;
    MakeCycle();
    MakeCycle();
    // Created and never referenced: floats until the collection.
    Node::StaticClass().CreateZeroed();
    EXPECT_EQ(GetObjectCount(), before + 5);
    CollectGarbage();
    EXPECT_EQ(GetObjectCount(), before);
    EXPECT_EQ(Node::s_Destroyed, destroyed + 5);
}

TEST(ManagedCollector, KeepsWhatLocalsStaticsHandlesAndTheirReachHold)
{
    const int destroyed = Node::s_Destroyed;
    Ref<Node> local = MakeCycle();
    s_StaticRoot = MakeCycle();
    const uint32_t strong = GCHandleNew(MakeCycle(), kGCHandleStrong);
    // Held only from a native container (not a registered field): a root as well.
    std::vector<Ref<Node>> container{MakeCycle()};
    // A cycle that hangs off a kept object.
    local->m_Other = MakeCycle();
    CollectGarbage();
    EXPECT_EQ(Node::s_Destroyed, destroyed);
    EXPECT_NE(static_cast<Node*>(GCHandleGetTarget(strong))->m_Next, nullptr);

    container.clear();
    s_StaticRoot = nullptr;
    local = nullptr;
    GCHandleFree(strong);
    CollectGarbage();
    EXPECT_EQ(Node::s_Destroyed, destroyed + 10);
}

TEST(ManagedCollector, RegisteredStaticFieldsAreRoots)
{
    const Field* shared = Node::StaticClass().GetFieldByName("s_Shared");
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->IsStatic());
    EXPECT_EQ(shared->GetStaticAddress(), &Node::s_Shared);
    const int destroyed = Node::s_Destroyed;
    Node::s_Shared = MakeCycle();
    CollectGarbage();
    EXPECT_EQ(Node::s_Destroyed, destroyed);
    Node::s_Shared = nullptr;
    CollectGarbage();
    EXPECT_EQ(Node::s_Destroyed, destroyed + 2);
}

TEST(ManagedCollector, ObjectsHeldInArraysAndBoxesAreTraced)
{
    const int destroyed = Node::s_Destroyed;
    {
        Ref<System::Array> array = System::Array::New(Node::StaticClass(), 3);
        Ref<Node> node = New<Node>();
        array->SetRef(0, node.Get());
        node->m_Other = array;
    }
    CollectGarbage();
    EXPECT_EQ(Node::s_Destroyed, destroyed + 1);
}

// A collection may run on one thread while another makes an object: one running meanwhile (here
// from the constructor itself) leaves the object alone.
TEST(ManagedCollector, LeavesAnObjectBeingMadeAlone)
{
    const int destroyed = Tests::CollectsWhileMade::s_Destroyed;
    Ref<Tests::CollectsWhileMade> made = New<Tests::CollectsWhileMade>(7);
    EXPECT_EQ(Tests::CollectsWhileMade::s_Destroyed, destroyed);
    EXPECT_EQ(made->m_Marker, 7);
    made = nullptr;
    EXPECT_EQ(Tests::CollectsWhileMade::s_Destroyed, destroyed + 1);
}

// The sound mixer's thread makes the arrays its filter scripts read, holds each in a handle and
// frees the handle of the one it replaces, while the main thread collects: no array is freed
// before its handle holds it, nor freed by the collector as well as by its last release.
TEST(ManagedCollector, ArraysMadeAndReleasedOnAnotherThreadDuringCollectionsAreFreedOnce)
{
    CollectGarbage();
    const size_t before = GetObjectCount();
    const int lost = CollectWhileMaking([](std::atomic<int>& lost) {
        for (int32_t i = 0; i < 20000; ++i)
        {
            uint32_t handle = 0;
            {
                Ref<System::Array> array = System::Array::NewOf<int32_t>(4);
                array->At<int32_t>(3) = i;
                handle = GCHandleNew(array.Get(), kGCHandleStrong);
            }
            auto* held = static_cast<System::Array*>(GCHandleGetTarget(handle));
            if (held == nullptr || held->GetLength() != 4 || held->At<int32_t>(3) != i)
                ++lost;
            GCHandleFree(handle);
        }
    });
    EXPECT_EQ(lost, 0);
    CollectGarbage();
    EXPECT_EQ(GetObjectCount(), before);
}

// Another thread makes objects bare (the scripting layer's zeroed objects, strings, arrays and
// boxes) and stores each in a handle right after, while the main thread collects: none is freed
// before its handle holds it, and each is freed once, by its last release.
TEST(ManagedCollector, BareObjectsMadeOnAnotherThreadDuringCollectionsAreFreedOnceByTheirRelease)
{
    struct Maker
    {
        const char* name;
        System::Object* (*make)(int32_t value);
        bool (*holds)(System::Object* object, int32_t value);
    };
    const Maker makers[] = {
        {"zeroed object",
         [](int32_t value) -> System::Object* {
             auto* node = static_cast<Node*>(Node::StaticClass().CreateZeroed());
             node->m_Value = value;
             return node;
         },
         [](System::Object* object, int32_t value) { return static_cast<Node*>(object)->m_Value == value; }},
        {"string",
         [](int32_t value) -> System::Object* {
             const char16_t unit = static_cast<char16_t>(value);
             return System::String::NewRaw(&unit, 1);
         },
         [](System::Object* object, int32_t value) {
             auto* text = static_cast<System::String*>(object);
             return text->GetLength() == 1 && text->GetChars()[0] == static_cast<char16_t>(value);
         }},
        {"array",
         [](int32_t value) -> System::Object* {
             System::Array* array = System::Array::NewRaw(ClassOf<int32_t>::Get(), 2);
             array->At<int32_t>(1) = value;
             return array;
         },
         [](System::Object* object, int32_t value) { return static_cast<System::Array*>(object)->At<int32_t>(1) == value; }},
        {"box", [](int32_t value) { return BoxValue(ClassOf<int32_t>::Get(), &value); },
         [](System::Object* object, int32_t value) { return UnboxAs<int32_t>(object) == value; }},
    };
    for (const Maker& maker : makers)
    {
        SCOPED_TRACE(maker.name);
        CollectGarbage();
        const size_t before = GetObjectCount();
        const int destroyed = Node::s_Destroyed;
        constexpr int32_t kMade = 20000;
        const int lost = CollectWhileMaking([&maker](std::atomic<int>& lost) {
            for (int32_t i = 0; i < kMade; ++i)
            {
                System::Object* object = maker.make(i);
                const uint32_t handle = GCHandleNew(object, kGCHandleStrong);
                System::Object* held = GCHandleGetTarget(handle);
                if (held != object || !maker.holds(held, i))
                    ++lost;
                GCHandleFree(handle);
            }
        });
        EXPECT_EQ(lost, 0);
        // Freed by their releases already, before any collection.
        EXPECT_EQ(GetObjectCount(), before);
        if (maker.make == makers[0].make)
            EXPECT_EQ(Node::s_Destroyed, destroyed + kMade);
    }
}

TEST(ManagedGCHandles, WeakHandlesForgetFreedTargetsAndInvalidHandlesAreIgnored)
{
    uint32_t weak;
    uint32_t strong;
    {
        Ref<Node> node = New<Node>();
        weak = GCHandleNew(node.Get(), kGCHandleWeak);
        strong = GCHandleNew(node.Get(), kGCHandlePinned);
        EXPECT_EQ(GCHandleGetTarget(weak), node.Get());
        EXPECT_EQ(node->GetReferenceCount(), 2u);
    }
    EXPECT_NE(GCHandleGetTarget(weak), nullptr);
    GCHandleFree(strong);
    EXPECT_EQ(GCHandleGetTarget(weak), nullptr);
    EXPECT_EQ(GCHandleGetTarget(strong), nullptr);
    // Freed, zero and made-up handles: no effect, null targets.
    GCHandleFree(strong);
    GCHandleFree(0);
    GCHandleFree(0x7F123456);
    EXPECT_EQ(GCHandleGetTarget(0), nullptr);
    EXPECT_EQ(GCHandleGetTarget(0x7F123456), nullptr);
    GCHandleFree(weak);

    // A weak handle to a collected cycle reads null after the collection.
    const uint32_t cycle = GCHandleNew(MakeCycle(), kGCHandleWeak);
    CollectGarbage();
    EXPECT_EQ(GCHandleGetTarget(cycle), nullptr);
    GCHandleFree(cycle);
}

TEST(ManagedFinalizers, RunAfterCollectionAndBeforeTheObjectIsFreed)
{
    const int finalized = Tests::Finalizable::s_Finalized;
    {
        Ref<Tests::Finalizable> a = New<Tests::Finalizable>();
        Ref<Tests::Finalizable> b = New<Tests::Finalizable>();
        a->m_Partner = b;
        b->m_Partner = a;
    }
    CollectGarbage();
    EXPECT_EQ(Tests::Finalizable::s_Finalized, finalized + 2);
    // Finalized cycle members are freed by the next collection, not finalized again.
    const size_t count = GetObjectCount();
    CollectGarbage();
    EXPECT_EQ(GetObjectCount(), count - 2);
    EXPECT_EQ(Tests::Finalizable::s_Finalized, finalized + 2);

    // The last release queues the finalizer; it runs at the next safe point.
    New<Tests::Finalizable>();
    EXPECT_EQ(Tests::Finalizable::s_Finalized, finalized + 2);
    RunPendingFinalizers();
    EXPECT_EQ(Tests::Finalizable::s_Finalized, finalized + 3);
}

namespace
{
struct LivenessLog
{
    std::vector<int32_t> batches;
    std::set<System::Object*> reported;
    std::vector<const char*> events;
};
LivenessLog* s_Log = nullptr;

void OnBatch(System::Object** objects, int32_t count, void* userData)
{
    LivenessLog* log = static_cast<LivenessLog*>(userData);
    log->batches.push_back(count);
    for (int32_t i = 0; i < count; ++i)
        EXPECT_TRUE(log->reported.insert(objects[i]).second);
    log->events.push_back("batch");
}
void OnBegin()
{
    s_Log->events.push_back("begin");
}
void OnEnd()
{
    s_Log->events.push_back("end");
}
}

TEST(ManagedLiveness, ReportsReachedFilterInstancesInBatchesWithoutHandleRoots)
{
    CollectGarbage();
    LivenessLog log;
    s_Log = &log;
    // 100 wrappers reachable from a root, a static, and one held only by a GC handle.
    Ref<Node> root = New<Node>();
    Ref<System::Array> wrappers = System::Array::New(VornaEngine::Object::StaticClass(), 100);
    for (int32_t i = 0; i < 100; ++i)
        wrappers->SetRef(i, New<Tests::Walker>().Get());
    const uint32_t rootHandle = GCHandleNew(root.Get(), kGCHandleStrong);
    root->m_Other = wrappers;
    wrappers = nullptr;
    Ref<Tests::Walker> heldByHandleOnly = New<Tests::Walker>();
    const uint32_t handle = GCHandleNew(heldByHandleOnly.Get(), kGCHandleStrong);
    System::Object* handleOnly = heldByHandleOnly.Get();
    heldByHandleOnly = nullptr;
    Ref<Node> rootLocal = root;
    root = nullptr;
    rootLocal = nullptr;

    LivenessState* state = LivenessBegin(&VornaEngine::Object::StaticClass(), 5000, &OnBatch, &log, &OnEnd, &OnBegin);
    ASSERT_NE(state, nullptr);
    LivenessFromStatics(state);
    EXPECT_EQ(log.reported.size(), 0u);
    LivenessFromRoot(state, GCHandleGetTarget(rootHandle));
    LivenessFromRoot(state, GCHandleGetTarget(rootHandle));
    LivenessEnd(state);
    s_Log = nullptr;

    EXPECT_EQ(log.reported.size(), 100u);
    EXPECT_EQ(log.reported.count(handleOnly), 0u);
    for (int32_t count : log.batches)
        EXPECT_LE(count, 64);
    ASSERT_GE(log.events.size(), 3u);
    EXPECT_STREQ(log.events.front(), "begin");
    EXPECT_STREQ(log.events.back(), "end");
    // Marks are cleared: a second pass reports the same objects again.
    LivenessLog again;
    LivenessState* second = LivenessBegin(&VornaEngine::Object::StaticClass(), 10, &OnBatch, &again, nullptr, nullptr);
    LivenessFromRoot(second, GCHandleGetTarget(rootHandle));
    LivenessEnd(second);
    EXPECT_EQ(again.reported.size(), 100u);

    GCHandleFree(rootHandle);
    GCHandleFree(handle);
    CollectGarbage();
}
