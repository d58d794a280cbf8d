#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/GCHandle.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/MemoryManager.h"
#include "ScriptingAPI/Animation/AvatarBones.h"
#include "Tests/Platform/ManagedRuntime/TestClasses.h"

using namespace Managed;
using Tests::Node;

namespace
{
template<class T>
T ReadAt(const void* object, size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(object) + offset, sizeof(T));
    return value;
}
}

namespace Tests
{
// Its own managed constructor, over the one Node registers.
class RenumberedNode : public SpecialNode
{
    VORNA_CLASS(RenumberedNode, SpecialNode)
public:
    void Renumber() { m_Value = 7; }
};

// No managed constructor: its nearest base's (RenumberedNode's, not Node's) runs.
class DeepNode : public RenumberedNode
{
    VORNA_CLASS(DeepNode, RenumberedNode)
};

// Its C++ constructor hands the object out, taking a count before New takes its own.
class SelfPublishing : public System::Object
{
    VORNA_CLASS(SelfPublishing, System::Object)
public:
    explicit SelfPublishing(int tag) : m_Tag(tag) { s_Last = this; }
    ~SelfPublishing() override { ++s_Destroyed; }
    static Managed::Ref<SelfPublishing> s_Last;
    static int s_Destroyed;
    int m_Tag = 0;
};
Managed::Ref<SelfPublishing> SelfPublishing::s_Last;
int SelfPublishing::s_Destroyed = 0;
}

VORNA_CLASS_BEGIN(Tests::RenumberedNode, "Tests", "RenumberedNode", Tests::TestAssembly, kClassPublic)
    VORNA_CONSTRUCTOR(Renumber);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Tests::DeepNode, "Tests", "DeepNode", Tests::TestAssembly, kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Tests::SelfPublishing, "Tests", "SelfPublishing", Tests::TestAssembly, kClassPublic)
VORNA_CLASS_END

TEST(ManagedObjectLayout, HeaderFieldsArraysStringsAndBoxesSitAtTheirFixedOffsets)
{
    Ref<Node> node = New<Node>();
    node->m_Value = 7;
    // Class word at 0 is the vtable; the count word at 8; first field at 16.
    EXPECT_NE(ReadAt<void*>(node.Get(), 0), nullptr);
    EXPECT_EQ(ReadAt<uint32_t>(node.Get(), 8), 1u);
    EXPECT_EQ(ReadAt<int32_t>(node.Get(), 16), 7);
    EXPECT_EQ(Node::StaticClass().GetFieldByName("m_Value")->GetOffset(), 16);

    Ref<VornaEngine::Object> wrapper = New<VornaEngine::Object>();
    int native = 0;
    wrapper->SetCachedPtr(&native);
    EXPECT_EQ(ReadAt<void*>(wrapper.Get(), 16), &native);
    EXPECT_EQ(VornaEngine::Object::StaticClass().GetFieldByName("cachedPtr")->GetOffset(), 16);

    Ref<System::Array> array = System::Array::NewOf<int32_t>(5);
    array->At<int32_t>(3) = 99;
    EXPECT_EQ(ReadAt<uint64_t>(array.Get(), 24), 5u);
    EXPECT_EQ(ReadAt<int32_t>(array.Get(), 32 + 3 * 4), 99);
    EXPECT_EQ(array->GetElementAddress(3, 4), reinterpret_cast<unsigned char*>(array.Get()) + 44);

    Ref<System::String> text = System::String::New("h\xc3\xa9");
    EXPECT_EQ(ReadAt<int32_t>(text.Get(), 16), 2);
    EXPECT_EQ(ReadAt<char16_t>(text.Get(), 20), u'h');
    EXPECT_EQ(ReadAt<char16_t>(text.Get(), 22), u'\u00e9');

    const int64_t value = 0x1122334455667788;
    Ref<System::Object> box = Box(value);
    EXPECT_EQ(ReadAt<int64_t>(box.Get(), 16), value);
    EXPECT_EQ(Unbox(box.Get()), reinterpret_cast<unsigned char*>(box.Get()) + 16);
    EXPECT_EQ(&box->GetClass(), &ClassOf<int64_t>::Get());
}

TEST(ManagedReferences, CopiesAdjustTheCountAndTheLastReleaseDestroys)
{
    const int destroyedBefore = Node::s_Destroyed;
    {
        Ref<Node> a = New<Node>();
        EXPECT_EQ(a->GetReferenceCount(), 1u);
        Ref<Node> b = a;
        EXPECT_EQ(a->GetReferenceCount(), 2u);
        Ref<System::Object> c = a;
        EXPECT_EQ(a->GetReferenceCount(), 3u);
        b = nullptr;
        c = Ref<System::Object>();
        EXPECT_EQ(a->GetReferenceCount(), 1u);
        // A write by address goes through the same helper.
        System::Object* slot = nullptr;
        StoreReference(&slot, a.Get());
        EXPECT_EQ(a->GetReferenceCount(), 2u);
        StoreReference(&slot, nullptr);
        EXPECT_EQ(Node::s_Destroyed, destroyedBefore);
    }
    EXPECT_EQ(Node::s_Destroyed, destroyedBefore + 1);
}

// Storing the reference already held, by a Ref, by a raw pointer or by address, changes no count
// and destroys nothing, also when it is the only reference.
TEST(ManagedReferences, StoringTheHeldReferenceAgainKeepsTheCountAndTheObject)
{
    const int destroyedBefore = Node::s_Destroyed;
    {
        Ref<Node> a = New<Node>();
        Node* raw = a.Get();
        a = raw;
        EXPECT_EQ(a->GetReferenceCount(), 1u);
        Ref<Node>& alias = a;
        a = alias;
        EXPECT_EQ(a.Get(), raw);
        EXPECT_EQ(a->GetReferenceCount(), 1u);
        Ref<Node> b = a;
        b = a;
        EXPECT_EQ(a->GetReferenceCount(), 2u);
        System::Object* slot = nullptr;
        StoreReference(&slot, a.Get());
        StoreReference(&slot, a.Get());
        EXPECT_EQ(a->GetReferenceCount(), 3u);
        StoreReference(&slot, nullptr);
        StoreReference(&slot, nullptr);
        EXPECT_EQ(slot, nullptr);
        b = nullptr;
        b = nullptr;
        EXPECT_EQ(a->GetReferenceCount(), 1u);
        EXPECT_EQ(Node::s_Destroyed, destroyedBefore);
    }
    EXPECT_EQ(Node::s_Destroyed, destroyedBefore + 1);
}

// A box holds its own counts of the references in its value and gives them back when it dies;
// boxes of each primitive size hold their value and leave nothing behind.
TEST(ManagedReferences, ABoxCountsTheReferencesOfItsValueAndFreesWhatItHolds)
{
    Ref<System::String> name = System::String::New("hip");
    VornaEngine::HumanBone bone;
    bone.m_BoneName = name.Get();
    const uint32_t before = name->GetReferenceCount();
    {
        Ref<System::Object> boxed = Box(bone);
        EXPECT_EQ(name->GetReferenceCount(), before + 1);
        EXPECT_EQ(static_cast<VornaEngine::HumanBone*>(Unbox(boxed.Get()))->m_BoneName.Get(), name.Get());
    }
    EXPECT_EQ(name->GetReferenceCount(), before);

    const size_t objects = GetObjectCount();
    {
        Ref<System::Object> small = Box(uint8_t(200));
        Ref<System::Object> half = Box(int16_t(-3));
        Ref<System::Object> whole = Box(int32_t(-70000));
        Ref<System::Object> wide = Box(int64_t(1) << 40);
        Ref<System::Object> vector = Box(Tests::Vector3{1.0f, 2.0f, 3.0f});
        EXPECT_EQ(*static_cast<uint8_t*>(Unbox(small.Get())), 200);
        EXPECT_EQ(*static_cast<int16_t*>(Unbox(half.Get())), -3);
        EXPECT_EQ(*static_cast<int32_t*>(Unbox(whole.Get())), -70000);
        EXPECT_EQ(*static_cast<int64_t*>(Unbox(wide.Get())), int64_t(1) << 40);
        EXPECT_EQ(static_cast<Tests::Vector3*>(Unbox(vector.Get()))->z, 3.0f);
        EXPECT_EQ(GetObjectCount(), objects + 5);
    }
    EXPECT_EQ(GetObjectCount(), objects);
}

TEST(ManagedReferences, LongChainsAreReleasedWithoutRecursion)
{
    const int destroyedBefore = Node::s_Destroyed;
    {
        Ref<Node> head = New<Node>();
        Node* tail = head.Get();
        for (int i = 0; i < 100000; ++i)
        {
            tail->m_Next = New<Node>();
            tail = tail->m_Next.Get();
        }
    }
    EXPECT_EQ(Node::s_Destroyed, destroyedBefore + 100001);
}

TEST(ManagedReferences, DereferencingNullRaisesNullReferenceException)
{
    Ref<Node> empty;
    try
    {
        empty->m_Value = 1;
        FAIL();
    }
    catch (const Thrown<System::NullReferenceException>& e)
    {
        EXPECT_STREQ(e.what(), "System.NullReferenceException: Object reference not set to an instance of an object.");
    }
}

TEST(ManagedReferences, CountsStayExactUnderConcurrentCopies)
{
    Ref<Node> shared = New<Node>();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i)
            {
                Ref<Node> copy = shared;
                Ref<Node> another = copy;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(shared->GetReferenceCount(), 1u);
}

// Two threads drop their references to the same objects at once: whichever release comes last
// (the one that finds the count at one) destroys each object, exactly once, and sees what the
// other thread wrote to it before letting go.
TEST(ManagedReferences, TheLastOfConcurrentReleasesDestroysEachObjectOnce)
{
    constexpr int kObjects = 20000;
    const int destroyed = Node::s_Destroyed;
    const size_t objects = GetObjectCount();
    std::vector<Ref<Node>> mine(kObjects);
    std::vector<Ref<Node>> theirs(kObjects);
    for (int i = 0; i < kObjects; ++i)
    {
        mine[i] = New<Node>();
        theirs[i] = mine[i];
    }
    std::thread other([&] {
        for (Ref<Node>& node : theirs)
        {
            node->m_Value = 7;
            node = nullptr;
        }
    });
    for (Ref<Node>& node : mine)
    {
        node->m_Position.x = 1.0f;
        node = nullptr;
    }
    other.join();
    EXPECT_EQ(Node::s_Destroyed, destroyed + kObjects);
    EXPECT_EQ(GetObjectCount(), objects);
}

TEST(ManagedReferences, ThreadsAllocateAndReleaseConcurrently)
{
    const size_t before = GetObjectCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            Ref<Node> keep;
            for (int i = 0; i < 5000; ++i)
            {
                Ref<Node> node = New<Node>();
                node->m_Next = keep;
                keep = (i % 100 == 0) ? nullptr : node;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(GetObjectCount(), before);
}

TEST(ManagedReferences, AThreadsKeptBlocksGoBackWhenItEnds)
{
    const BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemManaged);
    ASSERT_NE(allocator, nullptr);
    const uint64_t before = allocator->GetAllocatedMemorySize();
    uint64_t whileRunning = 0;
    std::thread([&] {
        // Held together, then dropped: their blocks stay in the thread's cache.
        std::vector<Ref<Node>> nodes(64);
        for (Ref<Node>& node : nodes)
            node = New<Node>();
        nodes.clear();
        whileRunning = allocator->GetAllocatedMemorySize();
    }).join();
    EXPECT_GT(whileRunning, before);
    EXPECT_EQ(allocator->GetAllocatedMemorySize(), before);
}

namespace
{
// Links count new objects into a chain whose head is returned: small nodes (kept in the thread's
// block cache when freed) or reference arrays too large for it (freed straight back).
using ChainMaker = Ref<System::Object> (*)(int count);

Ref<System::Object> MakeNodeChain(int count)
{
    Ref<Node> head = New<Node>();
    Node* tail = head.Get();
    for (int i = 1; i < count; ++i)
    {
        tail->m_Next = New<Node>();
        tail = tail->m_Next.Get();
    }
    return head;
}

Ref<System::Object> MakeLargeArrayChain(int count)
{
    Ref<System::Array> head = System::Array::New(System::Object::StaticClass(), 64);
    System::Array* tail = head.Get();
    for (int i = 1; i < count; ++i)
    {
        Ref<System::Array> next = System::Array::New(System::Object::StaticClass(), 64);
        tail->SetRef(0, next.Get());
        tail = next.Get();
    }
    return head;
}

// Held from a thread-local made before the thread's first managed object: it is released at the
// thread's exit after the heap's state for the thread has been released.
thread_local std::optional<Ref<System::Object>> t_HeldAtExit;
}

// A thread's first release destroys a long chain (its destruction queue is made then), and what it
// holds at exit goes after its heap state is released: every object is freed once and every block
// goes back, whether the blocks were kept for reuse or freed straight back.
TEST(ManagedReferences, AThreadsChainsAndWhatItHoldsAtExitAreFreedOnceWithTheirBlocks)
{
    const BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemManaged);
    ASSERT_NE(allocator, nullptr);
    const struct
    {
        const char* name;
        ChainMaker make;
    } cases[] = {
        {"small nodes", &MakeNodeChain},
        {"large arrays", &MakeLargeArrayChain},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CollectGarbage();
        const size_t objects = GetObjectCount();
        const uint64_t memory = allocator->GetAllocatedMemorySize();
        size_t whileRunning = 0;
        std::thread([&] {
            t_HeldAtExit.emplace();
            c.make(100000);
            *t_HeldAtExit = c.make(50);
            whileRunning = GetObjectCount();
        }).join();
        EXPECT_EQ(whileRunning, objects + 50);
        EXPECT_EQ(GetObjectCount(), objects);
        EXPECT_EQ(allocator->GetAllocatedMemorySize(), memory);
    }
}

TEST(ManagedCreation, ZeroedObjectsRunNoConstructorUntilAskedTo)
{
    Ref<System::Object> raw(Node::StaticClass().CreateZeroed());
    Node* node = static_cast<Node*>(raw.Get());
    EXPECT_EQ(node->m_Value, 0);
    EXPECT_EQ(node->m_Next, nullptr);
    EXPECT_EQ(node->m_Position.x, 0.0f);
    Node::StaticClass().RunDefaultConstructor(node);
    EXPECT_EQ(node->m_Value, 42);
    // New without arguments runs the managed constructor too.
    EXPECT_EQ(New<Node>()->m_Value, 42);

    EXPECT_EQ(Tests::IDrawable::StaticClass().CreateZeroed(), nullptr);
    EXPECT_EQ(ClassOf<Tests::Vector3>::Get().CreateZeroed(), nullptr);
}

TEST(ManagedCreation, ClassesWithoutAManagedConstructorRunTheirNearestBasesOne)
{
    struct Case
    {
        const Class& klass;
        Ref<Node> (*make)();
        int32_t value;
    };
    const Case cases[] = {
        {Node::StaticClass(), [] { return Ref<Node>(New<Node>()); }, 42},
        {Tests::SpecialNode::StaticClass(), [] { return Ref<Node>(New<Tests::SpecialNode>()); }, 42},
        {Tests::RenumberedNode::StaticClass(), [] { return Ref<Node>(New<Tests::RenumberedNode>()); }, 7},
        {Tests::DeepNode::StaticClass(), [] { return Ref<Node>(New<Tests::DeepNode>()); }, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.klass.GetName());
        EXPECT_EQ(c.make()->m_Value, c.value);
        Ref<System::Object> raw(c.klass.CreateZeroed());
        Node* node = static_cast<Node*>(raw.Get());
        EXPECT_EQ(node->m_Value, 0);
        c.klass.RunDefaultConstructor(node);
        EXPECT_EQ(node->m_Value, c.value);
    }
}

TEST(ManagedCreation, ACountTakenByTheConstructorIsKeptBesideNewsOwn)
{
    const int destroyed = Tests::SelfPublishing::s_Destroyed;
    Ref<Tests::SelfPublishing> made = New<Tests::SelfPublishing>(5);
    ASSERT_EQ(Tests::SelfPublishing::s_Last, made);
    EXPECT_EQ(made->GetReferenceCount(), 2u);
    Tests::SelfPublishing::s_Last = nullptr;
    EXPECT_EQ(Tests::SelfPublishing::s_Destroyed, destroyed);
    EXPECT_EQ(made->GetReferenceCount(), 1u);
    EXPECT_EQ(made->m_Tag, 5);
    made = nullptr;
    EXPECT_EQ(Tests::SelfPublishing::s_Destroyed, destroyed + 1);

    // The plain case: New's count is the only one.
    Ref<Node> node = New<Node>();
    EXPECT_EQ(node->GetReferenceCount(), 1u);
}

TEST(ManagedArrays, BoundsAndNegativeLengthRaise)
{
    EXPECT_THROW(System::Array::NewOf<float>(-1), Thrown<System::OverflowException>);
    try
    {
        System::Array::NewOf<float>(-1);
    }
    catch (const ManagedException& e)
    {
        EXPECT_STREQ(e.what(), "System.OverflowException: Arithmetic operation resulted in an overflow.");
    }
    Ref<System::Array> array = System::Array::New(Node::StaticClass(), 2);
    EXPECT_EQ(&array->GetClass(), &Node::StaticClass().GetArrayClass());
    EXPECT_STREQ(array->GetClass().GetName(), "Node[]");
    EXPECT_EQ(array->GetClass().GetArrayElementSize(), 8u);
    EXPECT_THROW(array->GetRef(2), Thrown<System::IndexOutOfRangeException>);
    EXPECT_THROW(array->GetRef(-1), Thrown<System::IndexOutOfRangeException>);
    Ref<Node> node = New<Node>();
    array->SetRef(1, node.Get());
    EXPECT_EQ(node->GetReferenceCount(), 2u);
    array = nullptr;
    EXPECT_EQ(node->GetReferenceCount(), 1u);
}

TEST(ManagedBoxing, BoxesCopyValuesAndUnboxingChecksTheClass)
{
    Tests::Vector3 v{1.0f, 2.0f, 3.0f};
    Ref<System::Object> box = Box(v);
    EXPECT_EQ(UnboxAs<Tests::Vector3>(box.Get()).y, 2.0f);
    EXPECT_TRUE(box->Equals(Box(v).Get()));
    EXPECT_EQ(box->GetHashCode(), Box(v)->GetHashCode());
    try
    {
        UnboxAs<int32_t>(box.Get());
        FAIL();
    }
    catch (const Thrown<System::InvalidCastException>& e)
    {
        EXPECT_STREQ(e.what(), "System.InvalidCastException: Unable to cast object of type 'Tests.Vector3' to type 'System.Int32'.");
    }
    // An enum box unboxes as its underlying type.
    Ref<System::Object> mood = Box(Tests::Mood::Angry);
    EXPECT_EQ(UnboxAs<int32_t>(mood.Get()), 2);
}

// Boxes dropped on the main thread are made again for later boxes of their class: each later box
// holds exactly its own value and class, compares and hashes as a fresh one, and the counts of
// live and made objects are those of freeing and making.
TEST(ManagedBoxing, BoxesMadeAfterDroppedOnesAreLikeNewOnes)
{
    struct Step
    {
        const char* name;
        Ref<System::Object> (*make)(int32_t i);
        bool (*holds)(System::Object* box, int32_t i);
    };
    const Step steps[] = {
        {"int", [](int32_t i) { return Box(int32_t(i * 7 - 3)); }, [](System::Object* b, int32_t i) { return UnboxAs<int32_t>(b) == i * 7 - 3; }},
        {"float", [](int32_t i) { return Box(float(i) * 0.5f); }, [](System::Object* b, int32_t i) { return UnboxAs<float>(b) == float(i) * 0.5f; }},
        {"byte", [](int32_t i) { return Box(uint8_t(i)); }, [](System::Object* b, int32_t i) { return UnboxAs<uint8_t>(b) == uint8_t(i); }},
        {"long", [](int32_t i) { return Box(int64_t(i) << 40); }, [](System::Object* b, int32_t i) { return UnboxAs<int64_t>(b) == int64_t(i) << 40; }},
        {"struct", [](int32_t i) { return Box(Tests::Vector3{float(i), 2.0f, -float(i)}); },
         [](System::Object* b, int32_t i) {
             const Tests::Vector3 v = UnboxAs<Tests::Vector3>(b);
             return v.x == float(i) && v.y == 2.0f && v.z == -float(i);
         }},
        {"enum", [](int32_t i) { return Box(i % 2 == 0 ? Tests::Mood::Angry : Tests::Mood::Calm); },
         [](System::Object* b, int32_t i) { return UnboxAs<Tests::Mood>(b) == (i % 2 == 0 ? Tests::Mood::Angry : Tests::Mood::Calm); }},
    };
    // Garbage other tests left behind goes first.
    CollectGarbage();
    const size_t objects = GetObjectCount();
    const uint64_t made = GetCreatedObjectCount();
    uint64_t boxes = 0;
    // Interleaved classes, one at a time and many held at once (more than any reuse keeps).
    for (int32_t round = 0; round < 3; ++round)
        for (int32_t held : {1, 40})
        {
            std::vector<Ref<System::Object>> live;
            for (int32_t i = 0; i < held * 6; ++i)
            {
                const Step& step = steps[size_t(i) % 6];
                Ref<System::Object> box = step.make(i + round);
                ++boxes;
                EXPECT_EQ(box->GetReferenceCount(), 1u) << step.name;
                EXPECT_TRUE(step.holds(box.Get(), i + round)) << step.name << " " << i;
                Ref<System::Object> fresh = step.make(i + round);
                ++boxes;
                EXPECT_NE(fresh.Get(), box.Get());
                EXPECT_TRUE(box->Equals(fresh.Get())) << step.name;
                EXPECT_EQ(box->GetHashCode(), fresh->GetHashCode()) << step.name;
                live.push_back(box);
                if (int32_t(live.size()) > held)
                    live.erase(live.begin());
            }
            for (const Ref<System::Object>& box : live)
                EXPECT_EQ(box->GetReferenceCount(), 1u);
        }
    EXPECT_EQ(GetObjectCount(), objects);
    EXPECT_EQ(GetCreatedObjectCount(), made + boxes);
    CollectGarbage();
    EXPECT_EQ(GetObjectCount(), objects);
    EXPECT_TRUE(steps[0].holds(steps[0].make(5).Get(), 5));
}

// A box someone watches through a weak handle is freed as before: the handle reads null.
TEST(ManagedBoxing, AWatchedBoxIsFreedWhenDropped)
{
    uint32_t handle = 0;
    {
        Ref<System::Object> box = Box(int32_t(11));
        handle = GCHandleNew(box.Get(), kGCHandleWeak);
        EXPECT_EQ(GCHandleGetTarget(handle), box.Get());
    }
    EXPECT_EQ(GCHandleGetTarget(handle), nullptr);
    GCHandleFree(handle);
    EXPECT_EQ(UnboxAs<int32_t>(Box(int32_t(12)).Get()), 12);
}

// A call held by its target's strong handle, without a count of its own: a handle freed during
// the call leaves the target alive until the outermost call on it ends (once, however many
// handles go), a call on another object takes nothing, and a handle kept keeps its reference.
TEST(ManagedHandles, AHandleFreedDuringACallItHoldsKeepsTheTargetUntilTheOutermostCallOnItEnds)
{
    struct Case
    {
        const char* name;
        int handles;
        // Calls on the target, nested; the handles are freed in the innermost.
        int calls;
        bool callOnAnotherObject;
        bool freeHandles;
        // Destroyed by the end of the innermost call and by the end of all calls.
        bool deadAfterInnermost;
        bool deadAfterAll;
    };
    const Case cases[] = {
        {"freed in its call", 1, 1, false, true, false, true},
        {"freed in a nested call on it", 1, 2, false, true, false, true},
        {"two handles freed in its call", 2, 1, false, true, false, true},
        {"kept through its call", 1, 1, false, false, false, false},
        {"freed in another object's call", 1, 1, true, true, true, true},
    };
    for (const Case& each : cases)
    {
        const int destroyedBefore = Node::s_Destroyed;
        Ref<Node> other = New<Node>();
        // Floating once detached: the handles alone hold it.
        Node* target = New<Node>().Detach();
        std::vector<uint32_t> handles;
        for (int i = 0; i < each.handles; ++i)
            handles.push_back(GCHandleNew(target, i == 0 ? kGCHandleStrong : kGCHandlePinned));
        System::Object* called = each.callOnAnotherObject ? static_cast<System::Object*>(other.Get()) : target;
        {
            const HeldByHandleForCall outer(called);
            {
                std::optional<HeldByHandleForCall> inner;
                if (each.calls == 2)
                    inner.emplace(called);
                if (each.freeHandles)
                    for (uint32_t handle : handles)
                        GCHandleFree(handle);
                if (!each.deadAfterInnermost)
                    EXPECT_EQ(target->GetReferenceCount(), 1u) << each.name;
            }
            EXPECT_EQ(Node::s_Destroyed, destroyedBefore + (each.deadAfterInnermost ? 1 : 0)) << each.name;
        }
        EXPECT_EQ(Node::s_Destroyed, destroyedBefore + (each.deadAfterAll ? 1 : 0)) << each.name;
        if (!each.freeHandles)
        {
            EXPECT_EQ(target->GetReferenceCount(), 1u) << each.name;
            EXPECT_EQ(GCHandleGetTarget(handles[0]), target) << each.name;
            GCHandleFree(handles[0]);
            EXPECT_EQ(Node::s_Destroyed, destroyedBefore + 1) << each.name;
        }
    }
}

// Boxes made and dropped on other threads while the main thread does the same keep the counts
// exact; a collection on another thread leaves an unreferenced plain box for the main thread's.
TEST(ManagedBoxing, BoxesOnOtherThreadsAndCollectionsThereKeepCountsExact)
{
    // Garbage other tests left behind goes first.
    CollectGarbage();
    const size_t objects = GetObjectCount();
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([t] {
            for (int32_t i = 0; i < 3000; ++i)
            {
                Ref<System::Object> box = Box(int32_t(i + t));
                if (UnboxAs<int32_t>(box.Get()) != i + t)
                    ADD_FAILURE();
            }
        });
    for (int32_t i = 0; i < 3000; ++i)
        EXPECT_EQ(UnboxAs<int64_t>(Box(int64_t(i)).Get()), i);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(GetObjectCount(), objects);

    // An unreferenced box waits for the main thread's collection; one held only by a garbage
    // cycle goes with the cycle.
    System::Object* unreferenced = BoxValue(ClassOf<int32_t>::Get(), &objects);
    ASSERT_NE(unreferenced, nullptr);
    {
        Ref<Node> a = New<Node>();
        a->m_Next = New<Node>();
        a->m_Next->m_Next = a;
        a->m_Other = Box(int64_t(3));
    }
    EXPECT_EQ(GetObjectCount(), objects + 4);
    std::thread([] { CollectGarbage(); }).join();
    EXPECT_EQ(GetObjectCount(), objects + 1);
    CollectGarbage();
    EXPECT_EQ(GetObjectCount(), objects);
}
