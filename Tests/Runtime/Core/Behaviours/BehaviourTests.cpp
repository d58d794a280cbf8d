// Enable state, update-list membership and the walks of the four managers.
#include "BehaviourTestSupport.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Tests/Runtime/Core/CoreTestSupport.h"

namespace
{
using Calls = std::vector<std::string>;

// The managers are reached through global accessors and outlive a test, so the fixture remembers
// the game objects it makes and takes them down itself. A behaviour left in a list would be walked
// by the next test.
class BehaviourTest : public testing::Test
{
protected:
    void SetUp() override { BehaviourCalls().clear(); }

    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
        {
            // Leaving the lists comes first on the destroy path.
            gameObject->Deactivate(kDeactivateHierarchyWillBeDestroyed);
            DestroyGameObject(*gameObject);
        }
        // These are the three managers a TestBehaviour joins. Checking them after the destruction
        // catches a node that did not leave its list.
        EXPECT_TRUE(GetBehaviourManager().IsEmpty());
        EXPECT_TRUE(GetFixedBehaviourManager().IsEmpty());
        EXPECT_TRUE(GetLateBehaviourManager().IsEmpty());
        BehaviourCalls().clear();
    }

    GameObject& MakeObject(const char* name, bool active)
    {
        GameObject& gameObject = MakeGameObject(name);
        m_GameObjects.push_back(&gameObject);
        if (active)
            gameObject.Activate();
        return gameObject;
    }

    // A behaviour on an active game object of its own.
    TestBehaviour& MakeBehaviour(const char* label, int32_t executionOrder = 0)
    {
        GameObject& gameObject = MakeObject(label, true);
        return AddBehaviour(gameObject, label, executionOrder);
    }

    // Label and order are set before the component is attached. On an active game object attaching
    // joins the managers at once, and AddToManager reads m_ExecutionOrder at that moment, so a
    // later change would not move the behaviour.
    TestBehaviour& AddBehaviour(GameObject& gameObject, const char* label, int32_t executionOrder = 0)
    {
        auto* behaviour = static_cast<TestBehaviour*>(Object::Produce(TestBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->m_Label = label;
        behaviour->m_ExecutionOrder = executionOrder;
        gameObject.AddComponentEntry(*behaviour);
        return *behaviour;
    }

    // Walks the update manager alone and returns a copy of the journal, so the result holds the
    // calls of this one walk and stays unchanged by later ones.
    static Calls RunUpdate()
    {
        BehaviourCalls().clear();
        GetBehaviourManager().Update();
        return BehaviourCalls();
    }

    std::vector<GameObject*> m_GameObjects;
};

TEST_F(BehaviourTest, JoinsOnlyWhileEnabledAndActive)
{
    GameObject& gameObject = MakeObject("a", false);
    TestBehaviour& behaviour = AddBehaviour(gameObject, "a");
    // Enabled from the start, yet in no list: the flag and the membership are separate, and
    // joining also needs an active game object.
    EXPECT_TRUE(behaviour.GetEnabled());
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_EQ(Calls{}, RunUpdate());

    gameObject.Activate();
    EXPECT_TRUE(behaviour.IsAddedToManager());
    EXPECT_EQ(Calls{"update a"}, RunUpdate());

    behaviour.SetEnabled(false);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_EQ(Calls{}, RunUpdate());

    // Enabling under an inactive game object stores the flag only.
    gameObject.Deactivate(kDeactivateGameObjectDeactivated);
    behaviour.SetEnabled(true);
    EXPECT_TRUE(behaviour.GetEnabled());
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_EQ(Calls{}, RunUpdate());
    // Activation picks up the flag stored while the object was inactive, with no further
    // SetEnabled call.
    gameObject.Activate();
    EXPECT_EQ(Calls{"update a"}, RunUpdate());

    // Deactivating the game object takes it out.
    gameObject.Deactivate(kDeactivateGameObjectDeactivated);
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_EQ(Calls{}, RunUpdate());
}

TEST_F(BehaviourTest, DetachedBehaviourNeverJoins)
{
    auto* behaviour = static_cast<TestBehaviour*>(Object::Produce(TestBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Switched off first so that the next call is a real change; setting the current value again
    // does nothing. Neither that change nor the awake joins the lists without a game object.
    behaviour->SetEnabled(false);
    behaviour->SetEnabled(true);
    behaviour->AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_FALSE(behaviour->IsAddedToManager());
    // Not attached to a game object, so TearDown would not reach it.
    Object::DeleteLocked(behaviour);
}

TEST_F(BehaviourTest, SettingTheCurrentValueDoesNotRejoin)
{
    TestBehaviour& a = MakeBehaviour("a");
    MakeBehaviour("b");
    RunUpdate();
    a.SetEnabled(true);
    // Leaving and joining again would have put a behind b, so the unchanged order shows that the
    // call had no effect.
    EXPECT_EQ((Calls{"update a", "update b"}), RunUpdate());
}

TEST_F(BehaviourTest, ExecutionOrdersRunLowestFirstAndEqualOrdersInJoinOrder)
{
    MakeBehaviour("late", 100);
    MakeBehaviour("zero1", 0);
    MakeBehaviour("early", -100);
    MakeBehaviour("zero2", 0);
    EXPECT_EQ((Calls{"update early", "update zero1", "update zero2", "update late"}), RunUpdate());
    // The second walk gives the same order, so walking does not itself rearrange the lists.
    EXPECT_EQ((Calls{"update early", "update zero1", "update zero2", "update late"}), RunUpdate());
}

TEST_F(BehaviourTest, MemberDisabledByAnEarlierMemberIsNotCalled)
{
    TestBehaviour& a = MakeBehaviour("a");
    TestBehaviour& b = MakeBehaviour("b");
    MakeBehaviour("c");
    // a runs first and takes b out before the walk gets there; the walk must still go on to c.
    a.m_OnUpdate = [&](TestBehaviour&) { b.SetEnabled(false); };
    EXPECT_EQ((Calls{"update a", "update c"}), RunUpdate());
    a.m_OnUpdate = nullptr;
    // With the hook gone b still stays out, because it was disabled and not merely skipped for one
    // walk.
    EXPECT_EQ((Calls{"update a", "update c"}), RunUpdate());
}

TEST_F(BehaviourTest, MemberEnabledDuringTheWalkWaitsForTheNextWalk)
{
    TestBehaviour& a = MakeBehaviour("a");
    TestBehaviour& sameOrder = MakeBehaviour("same");
    // A later bucket that does not exist yet is created during the walk.
    GameObject& gameObject = MakeObject("later", true);
    TestBehaviour& later = AddBehaviour(gameObject, "later", 50);
    // Both are taken out before the walk, so it is the hook that joins them: one behind a in the
    // order being walked, the other in order 50, which comes after it.
    later.SetEnabled(false);
    sameOrder.SetEnabled(false);
    a.m_OnUpdate = [&](TestBehaviour& self) {
        sameOrder.SetEnabled(true);
        later.SetEnabled(true);
        self.m_OnUpdate = nullptr;
    };
    EXPECT_EQ(Calls{"update a"}, RunUpdate());
    EXPECT_EQ((Calls{"update a", "update same", "update later"}), RunUpdate());
}

TEST_F(BehaviourTest, MemberThatRejoinsDuringItsOwnCallIsNotCalledTwiceAndMovesToTheEnd)
{
    TestBehaviour& a = MakeBehaviour("a");
    MakeBehaviour("b");
    MakeBehaviour("c");
    a.m_OnUpdate = [](TestBehaviour& self) {
        self.SetEnabled(false);
        self.SetEnabled(true);
        self.m_OnUpdate = nullptr;
    };
    // a now sits behind c, ahead of the walk's position, but having joined during this walk it is
    // not reached again. The next walk shows its new place.
    EXPECT_EQ((Calls{"update a", "update b", "update c"}), RunUpdate());
    EXPECT_EQ((Calls{"update b", "update c", "update a"}), RunUpdate());
}

TEST_F(BehaviourTest, MembersThatLeaveAfterEarlierOnesLeftStillLeaveTheirOwnPlace)
{
    TestBehaviour& a = MakeBehaviour("a");
    TestBehaviour& b = MakeBehaviour("b");
    MakeBehaviour("c");
    TestBehaviour& d = MakeBehaviour("d");
    TestBehaviour& e = MakeBehaviour("e");
    MakeBehaviour("f");
    // Two members leave between walks. From a b c d e f the list becomes a c e f, so e moves from
    // fifth place to third, and its later removal has to use the new place, not the one it joined
    // at.
    b.SetEnabled(false);
    d.SetEnabled(false);
    EXPECT_EQ((Calls{"update a", "update c", "update e", "update f"}), RunUpdate());
    // The walk closed the gaps, so e and a sit elsewhere now.
    e.SetEnabled(false);
    EXPECT_EQ((Calls{"update a", "update c", "update f"}), RunUpdate());
    a.SetEnabled(false);
    b.SetEnabled(true);
    // A member that returns goes to the end of its order: b was second at first and is now behind
    // f.
    EXPECT_EQ((Calls{"update c", "update f", "update b"}), RunUpdate());
}

TEST_F(BehaviourTest, MembersToggledManyTimesBetweenWalksJoinOnceInTheirLastJoinOrder)
{
    TestBehaviour& a = MakeBehaviour("a");
    TestBehaviour& b = MakeBehaviour("b");
    MakeBehaviour("c");
    for (int round = 0; round < 50; ++round)
    {
        a.SetEnabled(false);
        a.SetEnabled(true);
        b.SetEnabled(false);
        b.SetEnabled(true);
    }
    // The last round ends with a joining and then b, which gives c a b. One more toggle of a moves
    // it behind b, so the walk must read c b a. An entry left over from any earlier round would
    // show up as an extra call.
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ((Calls{"update c", "update b", "update a"}), RunUpdate());
    b.SetEnabled(false);
    EXPECT_EQ((Calls{"update c", "update a"}), RunUpdate());
}

TEST_F(BehaviourTest, MemberThatDisablesItselfOrALaterBucketDuringTheWalk)
{
    TestBehaviour& a = MakeBehaviour("a", -5);
    TestBehaviour& b = MakeBehaviour("b", 5);
    a.m_OnUpdate = [&](TestBehaviour& self) {
        self.SetEnabled(false);
        b.SetEnabled(false);
    };
    // a has order -5 and b order 5, so the hook empties both the order being walked and one still
    // to come. The walk has to get past both.
    EXPECT_EQ(Calls{"update a"}, RunUpdate());
    EXPECT_EQ(Calls{}, RunUpdate());
}

TEST_F(BehaviourTest, DestroyingAComponentDuringTheWalkSkipsIt)
{
    TestBehaviour& a = MakeBehaviour("a");
    GameObject& holder = MakeObject("holder", true);
    TestBehaviour* doomed = &AddBehaviour(holder, "doomed");
    a.m_OnUpdate = [&](TestBehaviour& self) {
        // The order matters: deactivating takes the component out of the update lists, then it
        // comes off its game object, and only then is it deleted. Otherwise the walk or the
        // holder's destruction would meet a deleted object.
        doomed->Deactivate(kDeactivateComponentWillBeDestroyed);
        holder.RemoveComponentAtIndex(static_cast<size_t>(holder.GetComponentIndex(doomed)));
        Object::DeleteLocked(doomed);
        self.m_OnUpdate = nullptr;
    };
    EXPECT_EQ(Calls{"update a"}, RunUpdate());
}

TEST_F(BehaviourTest, EachManagerCallsItsOwnOperation)
{
    MakeBehaviour("a");
    GetFixedBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    // Nothing joins the fourth list: its walk over an empty map does nothing.
    GetUpdateManager().Update();
    EXPECT_TRUE(GetUpdateManager().IsEmpty());
    // The update manager was not walked, so no update entry appears even though the behaviour is
    // in its list.
    EXPECT_EQ((Calls{"fixed a", "late a"}), BehaviourCalls());
}

TEST_F(BehaviourTest, PersistentFormIsComponentThenEnabledByteThenAlignment)
{
    TestBehaviour& behaviour = MakeBehaviour("a");
    TestTransfer transfer;
    behaviour.Transfer(transfer);
    // An assertion, because the next line indexes the recorded fields and position 1 must be
    // m_Enabled.
    ASSERT_EQ((std::vector<std::string>{"m_GameObject", "m_Enabled", "<align>"}), transfer.FieldNames());
    EXPECT_EQ(0x0101u, transfer.m_Fields[1].metaFlags);
}

TEST_F(BehaviourTest, EnabledByteRoundTripsThroughTheBinaryTransfers)
{
    TestBehaviour& source = MakeBehaviour("source");
    source.SetEnabled(false);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    write.TransferRoot(source, TestBehaviour::kClassName);
    write.GetWriter().CompleteWriting();
    // The game object reference (file ID and path ID), the byte, then padding to 4.
    ASSERT_EQ(16u, bytes.size());
    // The reference takes 12 bytes, so the flag is at offset 12, and 12 + 1 + 3 bytes of padding
    // make the 16 checked above.
    EXPECT_EQ(0, bytes[12]);

    // A new behaviour starts enabled, so the false expected below can only come from the bytes
    // read.
    auto* target = static_cast<TestBehaviour*>(Object::Produce(TestBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer read(0, kMemTempAlloc);
    read.GetReader().InitRead(reader, 0, bytes.size());
    read.TransferRoot(*target, TestBehaviour::kClassName);
    // The reader must end at 16, not 13: the alignment has to be consumed on reading just as it
    // was written.
    EXPECT_EQ(bytes.size(), read.GetReader().End());
    EXPECT_FALSE(target->GetEnabled());
    EXPECT_EQ(source.GetGameObject().GetInstanceID(), target->GetGameObjectPtr() != nullptr ? target->GetGameObject().GetInstanceID() : 0);
    // The reference was set by reading alone, and the game object has no component entry for
    // target. It is cleared before the delete.
    target->SetGameObjectInternal(nullptr);
    Object::DeleteLocked(target);
}

TEST_F(BehaviourTest, TypeTreeStoresTheEnabledByteAsUInt8)
{
    TestBehaviour& behaviour = MakeBehaviour("a");
    TypeTree tree(kMemTypeTree);
    TypeTreeBuildTransfer transfer(tree, 0);
    // The cast and the class name make the tree describe Behaviour itself, which is why the root's
    // type is not the test class.
    transfer.TransferRoot(static_cast<Behaviour&>(behaviour), Behaviour::kClassName);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("Base", root.GetName());
    EXPECT_STREQ("Behaviour", root.GetTypeName());
    const TypeTreeIterator enabled = root.FindChildByName("m_Enabled");
    ASSERT_FALSE(enabled.IsNull());
    EXPECT_STREQ("UInt8", enabled.GetTypeName());
    EXPECT_EQ(1, enabled.GetNode().m_ByteSize);
    // Masked, since the node also carries the alignment flag checked next and a plain comparison
    // would fail.
    EXPECT_EQ(0x0101u, enabled.GetNode().m_MetaFlag & 0x0101u);
    // The alignment after the byte is recorded on the field.
    EXPECT_NE(0u, enabled.GetNode().m_MetaFlag & kMetaFlagAlignBytes);
}
}
