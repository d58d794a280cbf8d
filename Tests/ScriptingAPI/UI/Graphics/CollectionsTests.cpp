// The indexed unique list keeps every element findable at its index through removals, index
// writes and sorting; the object pool reuses what it was given back and refuses a doubled
// give-back; list pools always hand out empty lists.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/UI/Graphics/IndexedUniqueList.h"
#include "ScriptingAPI/UI/Graphics/ListPoolCache.h"
#include "ScriptingAPI/UI/Graphics/ObjectPoolStack.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using VornaEngine::UI::IndexedUniqueList;
using VornaEngine::UI::ListPoolCache;
using VornaEngine::UI::ObjectPoolStack;
using Texts = System::Collections::Generic::List<Managed::Ref<System::String>>;

namespace
{
// Each test starts with a, b and c at indices 0, 1 and 2. m_Items keeps its own references, so the
// objects can still be used as keys after they have left the list.
class CollectionsTest : public UIFrameworkScene
{
protected:
    void SetUp() override
    {
        UIFrameworkScene::SetUp();
        m_List = Managed::New<IndexedUniqueList<System::Object>>();
        for (const char* name : {"a", "b", "c"})
        {
            m_Items.push_back(MakeObject(name));
            m_List->Add(m_Items.back().Get());
        }
    }
    // Every element sits where PositionOf says it does.
    void ExpectIndexed()
    {
        for (int32_t i = 0; i < m_List->GetCount(); ++i)
            EXPECT_EQ(m_List->PositionOf(m_List->GetItem(i)), i);
    }
    // i is the order of creation, not the current place in the list: Item(1) stays b wherever b
    // has moved to.
    System::Object* Item(int32_t i) { return m_Items[size_t(i)].Get(); }

    Managed::Ref<IndexedUniqueList<System::Object>> m_List;
    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Items;
};

}

TEST_F(CollectionsTest, RemovalsMoveTheLastElementIntoTheGapAndKeepTheIndexExact)
{
    // Taking b from index 1 moves c from 2 to 1, leaving a, c. Removal does not keep the order of
    // the elements in general.
    EXPECT_TRUE(m_List->Remove(Item(1)));
    ASSERT_EQ(m_List->GetCount(), 2);
    EXPECT_EQ(m_List->GetItem(0), Item(0));
    EXPECT_EQ(m_List->GetItem(1), Item(2));
    EXPECT_EQ(m_List->PositionOf(Item(2)), 1);
    EXPECT_EQ(m_List->PositionOf(Item(1)), -1);
    // Removing an absent element is reported by false and raises nothing, unlike removing null.
    EXPECT_FALSE(m_List->Remove(Item(1)));
    // Index 1 is now the last element, the case where there is no other element to move into the
    // gap.
    m_List->RemoveIndex(1);
    ASSERT_EQ(m_List->GetCount(), 1);
    EXPECT_EQ(m_List->GetItem(0), Item(0));
    ExpectIndexed();
}

TEST_F(CollectionsTest, IndexWritesAddsAndSortsKeepEveryElementFindable)
{
    Managed::Ref<VornaEngine::GameObject> d = MakeObject("d");
    // Overwriting index 0 must also forget a, or a would still count as present and AddIfAbsent
    // would refuse it. The list goes from a, b, c to d, b, c and then, with a added, to d, b, c,
    // a.
    m_List->SetItem(0, d.Get());
    EXPECT_EQ(m_List->PositionOf(d.Get()), 0);
    EXPECT_FALSE(m_List->Contains(Item(0)));
    EXPECT_TRUE(m_List->AddIfAbsent(Item(0)));
    EXPECT_FALSE(m_List->AddIfAbsent(Item(0)));
    EXPECT_EQ(m_List->GetCount(), 4);
    // Descending by name: d, c, b, a.
    m_List->Sort([](System::Object* x, System::Object* y) {
        // The comparison returns whether x goes before y, so greater-than sorts in descending
        // order. The casts hold because the test puts nothing but game objects in the list.
        return static_cast<VornaEngine::GameObject*>(x)->GetName()->ToUTF8() > static_cast<VornaEngine::GameObject*>(y)->GetName()->ToUTF8();
    });
    EXPECT_EQ(m_List->GetItem(0), d.Get());
    EXPECT_EQ(m_List->GetItem(3), Item(0));
    ExpectIndexed();
}

// The entries a clear kept are taken again by later additions, more or fewer than were kept.
TEST_F(CollectionsTest, AdditionsAfterAClearFindOnlyTheNewElements)
{
    // The rounds put in 3, 5 and 7 elements after clears of 3, 3 and 5, so later rounds outgrow
    // what the clear before them left.
    for (int32_t round = 0; round < 3; ++round)
    {
        m_List->Clear();
        EXPECT_EQ(m_List->GetCount(), 0);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_FALSE(m_List->Contains(Item(i))) << round;
        std::vector<Managed::Ref<VornaEngine::GameObject>> fresh;
        for (int32_t i = 0; i < 2 + 2 * round; ++i)
        {
            fresh.push_back(MakeObject("fresh"));
            m_List->Add(fresh.back().Get());
        }
        // An element that was in the list before the clear must be found at its new place: in
        // round 1 it follows four fresh ones and sits at 4, not at its old index 1.
        m_List->Add(Item(round));
        // MessageRaisedBy yields "nothing raised" when the call raises no such exception, so a
        // different text proves the refusal. The count below shows that the refused duplicate was
        // not added.
        EXPECT_NE(MessageRaisedBy<System::ArgumentException>([&] { m_List->Add(fresh.front().Get()); }), "nothing raised");
        EXPECT_EQ(m_List->GetCount(), int32_t(fresh.size()) + 1);
        EXPECT_EQ(m_List->PositionOf(Item(round)), int32_t(fresh.size()));
        ExpectIndexed();
    }
}

TEST_F(CollectionsTest, RefusalsRaiseTheirExceptions)
{
    EXPECT_NE(MessageRaisedBy<System::ArgumentException>([&] { m_List->Add(Item(1)); }), "nothing raised");
    EXPECT_NE(MessageRaisedBy<System::NotSupportedException>([&] { m_List->Insert(0, Item(1)); }), "nothing raised");
    EXPECT_NE(MessageRaisedBy<System::NotImplementedException>([&] { m_List->GetEnumerator(); }), "nothing raised");
    // Null is refused by the lookups too, not just by the calls that change the list.
    for (auto call : std::initializer_list<std::function<void()>>{[&] { m_List->Contains(nullptr); }, [&] { m_List->Remove(nullptr); },
                                                                  [&] { m_List->AddIfAbsent(nullptr); }, [&] { m_List->PositionOf(nullptr); }})
        EXPECT_NE(MessageRaisedBy<System::ArgumentNullException>(call), "nothing raised");
    // None of the refused calls may leave a half-made change, so the list still has its three
    // elements at their indices.
    EXPECT_EQ(m_List->GetCount(), 3);
    ExpectIndexed();
}

TEST_F(CollectionsTest, APoolReusesWhatCameBackAndRefusesADoubledGiveBack)
{
    static int32_t s_GivenBack = 0;
    // The initialiser of a static runs once per process, so this assignment is what makes a
    // repeated run of the test start from zero. Being static also lets the lambda count without
    // capturing anything.
    s_GivenBack = 0;
    // The first action, left null here, is the one for taking; the second runs on a give-back.
    Managed::Ref<ObjectPoolStack<Texts>> pool = ObjectPoolStack<Texts>::Make(nullptr, [](Texts*) { ++s_GivenBack; });
    Managed::Ref<Texts> first = pool->Take();
    EXPECT_EQ(pool->GetCreatedCount(), 1);
    pool->GiveBack(first.Get());
    EXPECT_EQ(pool->Take().Get(), first.Get());
    EXPECT_EQ(pool->GetCreatedCount(), 1);

    UIFrameworkLog log;
    pool->GiveBack(first.Get());
    // The pool still holds this list from the line before. Accepting it again would let two later
    // takes hand the same list to two users, so the pool logs the mistake and leaves its stack
    // alone.
    pool->GiveBack(first.Get());
    EXPECT_EQ(log.Count("already been given back"), 1);
    EXPECT_EQ(s_GivenBack, 2) << "the refused give-back runs no action";
    // Only one copy went back: two takes give two different lists.
    Managed::Ref<Texts> a = pool->Take();
    Managed::Ref<Texts> b = pool->Take();
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(pool->GetCreatedCount(), 2);

    // A list held for a scope goes back (with the action run) when the scope ends.
    pool->GiveBack(a.Get());
    Texts* held = nullptr;
    {
        VornaEngine::UI::PooledList<Texts> scoped(*pool);
        held = scoped.Get();
        EXPECT_EQ(held, a.Get());
        // The list b is still out and the scope has taken a, so nothing waits in the pool.
        EXPECT_EQ(pool->GetWaitingCount(), 0);
    }
    EXPECT_EQ(pool->GetWaitingCount(), 1);
    // Two accepted give-backs earlier, one for a and one at the end of the scope make 4.
    EXPECT_EQ(s_GivenBack, 4);
    EXPECT_EQ(pool->Take().Get(), held);
    EXPECT_EQ(pool->GetCreatedCount(), 2);
}

TEST_F(CollectionsTest, AListPoolHandsOutEmptyListsAndRefusesNull)
{
    using Pool = ListPoolCache<Managed::Ref<System::String>>;
    Managed::Ref<Texts> list = Pool::Get();
    list->Add(System::String::New("left over"));
    list->Add(System::String::New("and more"));
    // The capacity is noted while the list is full, to show that emptying it keeps its storage for
    // the next user.
    const int32_t capacity = list->GetCapacity();
    Pool::Release(list.Get());
    Managed::Ref<Texts> again = Pool::Get();
    EXPECT_EQ(again.Get(), list.Get());
    EXPECT_EQ(again->GetCount(), 0);
    EXPECT_EQ(again->GetCapacity(), capacity);
    Pool::Release(again.Get());
    EXPECT_NE(MessageRaisedBy<System::NullReferenceException>([] { Pool::Release(nullptr); }), "nothing raised");
}

TEST_F(CollectionsTest, ValueElementTypesHaveTheirOwnListPools)
{
    Managed::Ref<System::Collections::Generic::List<int32_t>> numbers = ListPoolCache<int32_t>::Get();
    Managed::Ref<System::Collections::Generic::List<VornaEngine::Vector3>> points = ListPoolCache<VornaEngine::Vector3>::Get();
    // Other users of the pool (the vertex helper) may have made lists before.
    const int32_t pointListsMade = ListPoolCache<VornaEngine::Vector3>::Pool().GetCreatedCount();
    Managed::Ref<System::Collections::Generic::List<VornaEngine::Color32>> colours = ListPoolCache<VornaEngine::Color32>::Get();
    numbers->Add(4);
    points->Add(VornaEngine::Vector3{1.0f, 2.0f, 3.0f});
    colours->Add(VornaEngine::Color32{1, 2, 3, 4});
    ListPoolCache<int32_t>::Release(numbers.Get());
    ListPoolCache<VornaEngine::Vector3>::Release(points.Get());
    ListPoolCache<VornaEngine::Color32>::Release(colours.Get());
    EXPECT_EQ(ListPoolCache<int32_t>::Get().Get(), numbers.Get());
    EXPECT_EQ(numbers->GetCount(), 0);
    // The points are still waiting in the pool here, which shows that a list is emptied when it is
    // given back and not when it is next taken.
    EXPECT_EQ(points->GetCount(), 0);
    EXPECT_EQ(ListPoolCache<VornaEngine::Vector3>::Get().Get(), points.Get());
    EXPECT_EQ(ListPoolCache<VornaEngine::Vector3>::Pool().GetCreatedCount(), pointListsMade);
    ListPoolCache<VornaEngine::Vector3>::Release(points.Get());
}
