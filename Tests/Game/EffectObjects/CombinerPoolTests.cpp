// The combiner pool: a spawner's hidden copies handed out in creation order and taken back to the
// free list's end, a release of an instance never taken or taken back twice, joining a second
// pool, the pooled-instance call, a prefab without a combiner, and a group's shared observer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/EffectObjects/CombinerGroup.h"
#include "Game/EffectObjects/CombinerPool.h"
#include "Game/EffectObjects/CombinerPoolSpawner.h"
#include "Game/EffectObjects/LookFramePicker.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Tests/Game/EffectObjects/EffectObjectsFixture.h"

namespace combinerpooltest
{
// Exercises a combiner pool's two linked lists, free and in use, and the shared observer of a
// group. The fixture builds a spawner whose activation fills the pool, then names the copies so
// that a list can be compared as text. Cases move members with Acquire, Release, Despawn or
// SetPool and read both lists back through Walk, which also checks the links. The probe writes to
// this shared vector during pooling, so SetUp empties it before each case. Pools, copies and
// combiners are recorded as they are made, because teardown works from those records.
std::vector<std::string> s_Pooled;

// Notes each pooled call with whether the copy had joined its pool, inactive, by then.
class PooledProbe : public MeshGroupCombiner
{
    VORNA_CLASS(PooledProbe, MeshGroupCombiner)
public:
    // Runs while the spawner is still being activated, before MakeSpawner names the copies, so it
    // notes a state instead of an object name.
    void OnPooled() override
    {
        const bool joined = pool != nullptr && !GetGameObject()->GetActiveSelf();
        s_Pooled.push_back(joined ? "joined" : "not joined");
    }
};
} // namespace combinerpooltest

// OnPooled is reached as a virtual override, so no method is listed here; a method called by name
// through the runtime would need an entry.
VORNA_CLASS_BEGIN(combinerpooltest::PooledProbe, "EffectObjectsTests", "PooledProbe", effectobjectstest::GetEffectObjectsTestAssembly,
                  Managed::kClassPublic)
VORNA_CLASS_END

namespace
{
using namespace effectobjectstest;
using combinerpooltest::PooledProbe;
using combinerpooltest::s_Pooled;

class CombinerPoolTest : public MeshGroupCombinerTest
{
protected:
    void SetUp() override
    {
        MeshGroupCombinerTest::SetUp();
        s_Pooled.clear();
    }
    // A pool's four list ends sit on game objects of their own that no Make helper recorded. They
    // have to be added to m_Objects before the base teardown runs, and read from the pools before
    // m_Pools is cleared.
    void TearDown() override
    {
        for (Ref<CombinerPool>& pool : m_Pools)
            for (VornaEngine::GameObject* object : {pool->sentinelObject0.Get(), pool->sentinelObject1.Get(), pool->sentinelObject2.Get(),
                                       pool->sentinelObject3.Get()})
                m_Objects.push_back(object);
        m_Pools.clear();
        MeshGroupCombinerTest::TearDown();
    }
    // A spawner of `count` copies of an inactive drawn prefab with a probe combiner; the copies are
    // named "Copy 0", "Copy 1" … in creation order.
    CombinerPoolSpawner& MakeSpawner(int32_t count)
    {
        VornaEngine::GameObject& prefab = MakeDrawnObject("Spark");
        prefab.AddComponentOfType<PooledProbe>();
        VornaEngine::GameObject& object = MakeObject("Spawner");
        // The component is added while the object is inactive, so that it does not wake before its
        // count and prefab are set. The activation below then creates the pool and its copies in
        // one go.
        object.SetActive(false);
        CombinerPoolSpawner& spawner = *object.AddComponentOfType<CombinerPoolSpawner>();
        spawner.prewarmCount = count;
        spawner.prefab = &prefab;
        object.SetActive(true);
        Track(*spawner.pool);
        int32_t index = 0;
        // Walk returns a separate vector, so the loop does not depend on the links while it
        // renames. Numbers follow the free list from its head: "Copy 0" is the next one to be
        // handed out.
        for (MeshGroupCombiner* copy : Walk(spawner.pool->freeHead.Get(), spawner.pool->freeTail.Get()))
        {
            copy->GetGameObject()->SetName(Text(("Copy " + std::to_string(index++)).c_str()).Get());
            m_Objects.push_back(copy->GetGameObject());
            m_Combiners.push_back(copy);
        }
        return spawner;
    }
    void Track(CombinerPool& pool) { m_Pools.push_back(&pool); }
    // The members between two list ends, walked forwards; checked against the backward links.
    static std::vector<MeshGroupCombiner*> Walk(MeshGroupCombiner* head, MeshGroupCombiner* tail)
    {
        std::vector<MeshGroupCombiner*> members;
        MeshGroupCombiner* previous = head;
        // Head and tail are sentinels and are never returned as members. In an empty list the
        // head's next link is the tail, so the loop is skipped and the check after it expects the
        // tail's previous link to be the head.
        for (MeshGroupCombiner* at = head->poolNext.Get(); at != tail; at = at->poolNext.Get())
        {
            // The null test must come first, since the second test reads through the pointer. The
            // size limit ends a walk round a loop of links that never meets the tail; the lists
            // built here hold two members at most.
            if (at == nullptr || at->poolPrevious.Get() != previous || members.size() > 16)
            {
                ADD_FAILURE() << "broken list";
                break;
            }
            members.push_back(at);
            previous = at;
        }
        EXPECT_EQ(previous, tail->poolPrevious.Get()) << "the tail's backward link";
        return members;
    }
    static std::string Names(const std::vector<MeshGroupCombiner*>& members)
    {
        std::string names;
        for (MeshGroupCombiner* member : members)
            names += std::string(names.empty() ? "" : ", ") + member->GetGameObject()->GetName()->ToUTF8().c_str();
        return names;
    }
    static std::string Lists(CombinerPool& pool)
    {
        return "in use [" + Names(Walk(pool.inUseHead.Get(), pool.inUseTail.Get())) + "] free [" + Names(Walk(pool.freeHead.Get(), pool.freeTail.Get())) + "]";
    }
    // Gives a failed Acquire a printable name, so a step can expect "null" in the same column as a
    // copy's name.
    static std::string NameOf(MeshGroupCombiner* combiner)
    {
        return combiner == nullptr ? "null" : combiner->GetGameObject()->GetName()->ToUTF8().c_str();
    }

    std::vector<Ref<CombinerPool>> m_Pools;
};

TEST_F(CombinerPoolTest, ASpawnersCopiesAreHandedOutInCreationOrderAndComeBackLast)
{
    CombinerPoolSpawner& spawner = MakeSpawner(2);
    CombinerPool& pool = *spawner.pool;
    EXPECT_EQ("in use [] free [Copy 0, Copy 1]", Lists(pool));
    EXPECT_EQ(std::vector<std::string>({"joined", "joined"}), s_Pooled) << "the pooled call follows joining";
    for (MeshGroupCombiner* copy : Walk(pool.freeHead.Get(), pool.freeTail.Get()))
    {
        EXPECT_EQ(CombinerPoolSpawner::kCopyHideFlags, copy->GetGameObject()->GetHideFlags());
        EXPECT_TRUE(copy->initialized) << "woken when activated";
        EXPECT_EQ(&pool, copy->pool.Get());
        EXPECT_EQ(spawner.prefab->GetComponent<VornaEngine::Renderer>()->GetSharedMaterial().Get(),
                  copy->GetComponent<VornaEngine::Renderer>()->GetSharedMaterial().Get());
    }

    struct Step
    {
        const char* action; // "acquire", "release 0" (the first acquired) or "despawn 1"
        const char* returned;
        const char* lists;
    };
    // Traced from [Copy 0, Copy 1] free: two acquires empty the list and a third returns null
    // without changing it. Releasing Copy 0 twice leaves it in the free list once. It is then
    // acquired again and goes behind Copy 1 in use, which shows that both lists are filled at
    // their ends.
    const Step steps[] = {
        {"acquire", "Copy 0", "in use [Copy 0] free [Copy 1]"},
        {"acquire", "Copy 1", "in use [Copy 0, Copy 1] free []"},
        {"acquire", "null", "in use [Copy 0, Copy 1] free []"},
        {"release 0", "", "in use [Copy 1] free [Copy 0]"},
        {"release 0", "", "in use [Copy 1] free [Copy 0]"},
        {"acquire", "Copy 0", "in use [Copy 1, Copy 0] free []"},
        {"despawn 1", "", "in use [Copy 0] free [Copy 1]"},
    };
    // Null results are not stored, so the indices stay tied to the copies: after the last acquire
    // it holds Copy 0, Copy 1, Copy 0, and index 1 is Copy 1. It still refers to copies that have
    // been released, which the second release needs.
    std::vector<Ref<MeshGroupCombiner>> acquired;
    for (const Step& step : steps)
    {
        const std::string action = step.action;
        if (action == "acquire")
        {
            Ref<MeshGroupCombiner> got = pool.Acquire();
            EXPECT_EQ(step.returned, NameOf(got.Get()));
            if (got != nullptr)
            {
                EXPECT_TRUE(got->inUse);
                EXPECT_FALSE(got->GetGameObject()->GetActiveSelf()) << "the active state is the caller's";
                acquired.push_back(got);
            }
        }
        else if (action == "release 0")
            acquired[0]->Release();
        else
            pool.Despawn(acquired[1].Get());
        EXPECT_EQ(step.lists, Lists(pool)) << "after " << action;
    }
}

// No spawner is involved: SetPool alone puts a combiner at the end of the pool's free list. The
// objects stay inactive throughout, so joining does not depend on the combiner having woken.
TEST_F(CombinerPoolTest, ReleasingAnInstanceNeverTakenChangesNothingAndASecondPoolTakesItWhole)
{
    Ref<CombinerPool> first = Managed::New<CombinerPool>();
    Track(*first);
    CombinerPool& pool = *first;
    std::vector<MeshGroupCombiner*> members;
    for (const char* name : {"First", "Second"})
    {
        VornaEngine::GameObject& object = MakeDrawnObject(name);
        MeshGroupCombiner& combiner = AddCombiner(object);
        combiner.SetPool(&pool);
        members.push_back(&combiner);
    }
    // Both ways of giving back are tried on members that are still free, one through the combiner
    // and one through the pool. Neither may move its member, or First and Second would change
    // places.
    members[0]->Release();
    pool.Release(members[1]);
    EXPECT_EQ("in use [] free [First, Second]", Lists(pool)) << "never acquired";

    EXPECT_EQ("First", NameOf(pool.Acquire().Get()));
    Ref<CombinerPool> other = Managed::New<CombinerPool>();
    Track(*other);
    // First is in use at this point, so the move has to unlink it from the in-use list, clear its
    // inUse mark and add it to the other pool's free list.
    members[0]->SetPool(other.Get());
    EXPECT_EQ("in use [] free [Second]", Lists(pool)) << "it left the first pool's lists";
    EXPECT_EQ("in use [] free [First]", Lists(*other));
    EXPECT_FALSE(members[0]->inUse);
    // A null pool means leaving without joining another. Second goes from the free list this time,
    // so both lists are covered as a starting point.
    members[1]->SetPool(nullptr);
    EXPECT_EQ("in use [] free []", Lists(pool));
    EXPECT_EQ(nullptr, pool.Acquire().Get());
}

TEST_F(CombinerPoolTest, APrefabWithoutACombinerStopsTheSpawnerAtItsFirstCopy)
{
    VornaEngine::GameObject& prefab = MakeDrawnObject("Plain");
    VornaEngine::GameObject& object = MakeObject("Spawner");
    object.SetActive(false);
    CombinerPoolSpawner& spawner = *object.AddComponentOfType<CombinerPoolSpawner>();
    spawner.prefab = &prefab;
    // Awake is called by hand on an inactive object, so the exception comes straight to this
    // check. The pool must exist before the first copy is made, as the lines below read it after
    // the throw.
    EXPECT_THROW(spawner.Awake(), Managed::Thrown<System::NullReferenceException>);
    Track(*spawner.pool);
    // The failed copy is in no list, so it is looked up by its clone name and recorded for
    // teardown.
    Ref<VornaEngine::GameObject> copy = VornaEngine::GameObject::Find(Text("Plain(Clone)").Get());
    m_Objects.push_back(copy);
    EXPECT_EQ("in use [] free []", Lists(*spawner.pool));
}

TEST_F(CombinerPoolTest, AGroupHandsItsObserverToEveryMemberAndNullClearsThem)
{
    VornaEngine::GameObject& object = MakeDrawnObject("Gallery");
    CombinerGroup& group = *object.AddComponentOfType<CombinerGroup>();
    m_Combiners.push_back(&group);
    VornaEngine::GameObject& observer = MakeObject("Observer");
    // Cell 1 is left null on purpose: the push has to step over it and still reach cell 2.
    Ref<System::Array> members = System::Array::NewOf<Ref<LookFramePicker>>(3);
    for (int32_t i : {0, 2})
    {
        LookFramePicker& picker = *MakeDrawnObject("Portrait").AddComponentOfType<LookFramePicker>();
        m_Combiners.push_back(&picker);
        members->SetRef(i, &picker);
    }
    group.members = members;
    // The first push happens with no observer set and must simply pass. After that each change of
    // the observer is followed by a push, since the objects are inactive and no frame is run to do
    // it.
    group.PushSharedObserved();
    group.SetSharedObserved(observer.GetTransform().Get());
    group.PushSharedObserved();
    for (int32_t i : {0, 2})
        EXPECT_EQ(observer.GetTransform().Get(), static_cast<LookFramePicker*>(members->GetRef(i))->observed.Get())
            << "member " << i << ", past the empty cell";
    group.SetSharedObserved(nullptr);
    group.PushSharedObserved();
    for (int32_t i : {0, 2})
        EXPECT_EQ(nullptr, static_cast<LookFramePicker*>(members->GetRef(i))->observed.Get()) << "member " << i;
}
} // namespace
