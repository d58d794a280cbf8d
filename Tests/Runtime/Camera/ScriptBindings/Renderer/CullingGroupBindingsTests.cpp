// Culling groups made natively and released through their managed class: the manager's list
// with swap-with-last removal, a harmless second Dispose, the finalizer's report with the
// release held back while the list is walked, and the event delivery to the script's callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Camera/Cameras/Culling/CullingGroup.h"
#include "Runtime/Memory/Allocation.h"
#include "ScriptingAPI/Graphics/CullingGroup.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace cullinggrouptests
{
VORNA_DECLARE_ASSEMBLY(CullingGroupTestAssembly)
VORNA_ASSEMBLY(CullingGroupTestAssembly, "CullingGroupTests.dll")

// The script side of the events: it keeps what it heard and may clear the group's callback.
class EventListener : public System::Object
{
    VORNA_CLASS(EventListener, System::Object)
public:
    // The record is stored before the callback is cleared, so the event that triggers the clearing
    // still counts as heard. The third test relies on this when it expects three records after a
    // delivery that is cut short.
    void Heard(VornaEngine::CullingGroupEvent record)
    {
        heard.push_back(record);
        if (clearOnFirst && group != nullptr)
            group->m_OnStateChanged = nullptr;
    }
    // These fields are static so that a test can read and set them without going through the
    // listener instance. They outlive a test, so whoever uses them clears them at the start and
    // again at the end.
    static inline std::vector<VornaEngine::CullingGroupEvent> heard;
    static inline bool clearOnFirst = false;
    static inline VornaEngine::CullingGroup* group = nullptr;
};
}

// The test looks the method up by the name "Heard" to build a delegate from it, so renaming the
// method means changing this table and the lookup together.
VORNA_CLASS_BEGIN(cullinggrouptests::EventListener, "CullingGroupTests", "EventListener", cullinggrouptests::CullingGroupTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Heard);
VORNA_CLASS_END

namespace
{
using Managed::Ref;
using cullinggrouptests::EventListener;

// Links the two halves by hand. The native group is constructed with the managed object it belongs
// to, and the managed object then stores the native pointer. Constructing the native half is also
// what puts it in the manager's list, as the counts in the tests show.
Ref<VornaEngine::CullingGroup> MakeGroup()
{
    Ref<VornaEngine::CullingGroup> managed = Managed::New<VornaEngine::CullingGroup>();
    managed->SetNativePtr(VORNA_NEW(CullingGroup, kMemCulling)(managed.Get()));
    return managed;
}

// Usable only while the group still has its native half: Dispose and Finalize leave the pointer
// null, and the callers here dereference the result.
CullingGroup* NativeGroup(VornaEngine::CullingGroup& group)
{
    return static_cast<CullingGroup*>(group.GetNativePtr());
}

const char kUndisposedText[] =
    "Culling group was not disposed. You have to call Dispose explicitly from the main thread. This will likely result in a crash.";
}

TEST(CullingGroupBindings, DisposeRemovesTheGroupByMovingTheLastIntoItsPlace)
{
    CullingGroupManager& manager = GetCullingGroupManager();
    // Counts are compared with this starting value, not with zero, so groups alive elsewhere in
    // the test program do not disturb the checks.
    const size_t before = manager.GetCount();
    Ref<VornaEngine::CullingGroup> first = MakeGroup();
    Ref<VornaEngine::CullingGroup> second = MakeGroup();
    Ref<VornaEngine::CullingGroup> third = MakeGroup();
    EXPECT_EQ(before + 3, manager.GetCount());
    EXPECT_EQ(first.Get(), NativeGroup(*first)->GetManagedObject());
    // Read before the disposal, because afterwards the first group has no native half left to ask.
    const int32_t firstIndex = NativeGroup(*first)->GetManagerIndex();

    first->Dispose();
    EXPECT_EQ(nullptr, first->GetNativePtr());
    EXPECT_EQ(before + 2, manager.GetCount());
    // If the three groups sat at places 0, 1 and 2, removing place 0 moves the third group there
    // and leaves the second at 1. The moved group's own index must be updated too, or its later
    // removal would take out the wrong entry.
    EXPECT_EQ(firstIndex, NativeGroup(*third)->GetManagerIndex());
    EXPECT_EQ(NativeGroup(*third), manager.GetGroup(size_t(firstIndex)));
    // The native pointer is already null, so this second call must leave the count alone and not
    // remove the group that now has the first one's place.
    first->Dispose();
    EXPECT_EQ(before + 2, manager.GetCount());

    second->Dispose();
    third->Dispose();
    EXPECT_EQ(before, manager.GetCount());
    // Disposed groups have nothing for the finalizer to report.
    LogCapture log;
    third->Finalize();
    EXPECT_TRUE(log.messages.empty());
}

TEST(CullingGroupBindings, AnUndisposedGroupIsReportedAtOnceAndReleasedAfterTheWalkInProgress)
{
    CullingGroupManager& manager = GetCullingGroupManager();
    const size_t before = manager.GetCount();
    Ref<VornaEngine::CullingGroup> forgotten = MakeGroup();
    LogCapture log;
    // From here until EndWalk a removal would move entries under the walker, so a release has to
    // wait.
    manager.BeginWalk();
    // The finalizer is called directly, which makes the moment of the report certain instead of
    // leaving it to a collection.
    forgotten->Finalize();
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ(kUndisposedText, log.messages[0]);
    EXPECT_EQ(nullptr, forgotten->GetNativePtr());
    // The managed half has already let go, yet the native group still counts in the list until the
    // walk ends.
    EXPECT_EQ(before + 1, manager.GetCount());
    manager.EndWalk();
    EXPECT_EQ(before, manager.GetCount());

    Ref<VornaEngine::CullingGroup> outsideAWalk = MakeGroup();
    // With no walk in progress the release happens within Finalize itself. The same log capture is
    // still running, so its total rises from one message to two.
    outsideAWalk->Finalize();
    EXPECT_EQ(before, manager.GetCount());
    EXPECT_EQ(2u, log.messages.size());
}

TEST(CullingGroupBindings, EventsReachTheCallbackInOrderAndAClearedCallbackStopsTheNext)
{
    // This group gets no native half. SendEvents is handed the managed object and the records
    // directly, so delivery can be tested without a culling.
    Ref<VornaEngine::CullingGroup> group = Managed::New<VornaEngine::CullingGroup>();
    Ref<EventListener> listener = Managed::New<EventListener>();
    EventListener::heard.clear();
    EventListener::group = group.Get();
    EventListener::clearOnFirst = false;
    // Each record is index, previous state, current state. In a state 0x80 is the visible bit and
    // the low bits are the band: sphere 3 goes from 0x00 to visible in band 1, and sphere 7 stays
    // in band 2 but loses its visible bit.
    const VornaEngine::CullingGroupEvent records[] = {{3, 0x00, 0x81}, {7, 0x82, 0x02}};

    // No callback, or no records: nothing is called.
    VornaEngine::CullingGroup::SendEvents(group.Get(), const_cast<VornaEngine::CullingGroupEvent*>(records), 2);
    const Managed::Method* heard = listener->GetClass().FindMethod("Heard");
    ASSERT_NE(nullptr, heard);
    group->m_OnStateChanged = Managed::Cast<VornaEngine::CullingGroup::StateChanged>(
        System::MulticastDelegate::Create(VornaEngine::CullingGroup::StateChanged::StaticClass(), listener.Get(), *heard).Get());
    VornaEngine::CullingGroup::SendEvents(group.Get(), const_cast<VornaEngine::CullingGroupEvent*>(records), 0);
    EXPECT_TRUE(EventListener::heard.empty());

    VornaEngine::CullingGroup::SendEvents(group.Get(), const_cast<VornaEngine::CullingGroupEvent*>(records), 2);
    ASSERT_EQ(2u, EventListener::heard.size());
    EXPECT_EQ(3, EventListener::heard[0].m_Index);
    EXPECT_EQ(0x81, EventListener::heard[0].m_ThisState);
    EXPECT_EQ(0x82, EventListener::heard[1].m_PrevState);

    EventListener::clearOnFirst = true;
    // The callback is fetched anew for each record: the first is heard and clears it, so the
    // second meets a null callback and throws. Two records from before plus this one make three.
    EXPECT_THROW(VornaEngine::CullingGroup::SendEvents(group.Get(), const_cast<VornaEngine::CullingGroupEvent*>(records), 2),
                 Managed::Thrown<System::NullReferenceException>);
    EXPECT_EQ(3u, EventListener::heard.size());
    // A null group throws even with a count of zero, so the group is looked at before the count.
    EXPECT_THROW(VornaEngine::CullingGroup::SendEvents(nullptr, nullptr, 0), Managed::Thrown<System::NullReferenceException>);
    // The static pointer does not keep the group alive, so it must not outlast this test's
    // reference.
    EventListener::group = nullptr;
    EventListener::heard.clear();
}
