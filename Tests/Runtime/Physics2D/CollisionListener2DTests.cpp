// The contact filter and listener through real steps: the message sequences of touching pairs,
// triggers between kinematic and static colliders, one receiver per game object, rebuilt and
// disabled colliders, and callbacks that change the pair while it is dispatched.
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
using Names = std::vector<std::string>;

class CollisionListener2DTest : public Physics2DTest
{
protected:
    // A static 10 x 1 floor at the origin and a dynamic unit box resting on it, each with a probe.
    void MakeFloorAndBox(float boxHeight = 1.0f)
    {
        m_Floor = &Make("Floor");
        m_FloorCollider = &Add<BoxCollider2D>(*m_Floor);
        m_FloorCollider->SetSize(Vector2f(10.0f, 1.0f));
        m_FloorProbe = &Add<Physics2DProbe>(*m_Floor);
        m_Box = &Make("Box", Vector3f(0.0f, boxHeight, 0.0f));
        m_Body = &Add<Rigidbody2D>(*m_Box);
        m_BoxCollider = &Add<BoxCollider2D>(*m_Box);
        m_BoxProbe = &Add<Physics2DProbe>(*m_Box);
    }
    static CollisionListener2D& Listener() { return Physics2DWorld::Get()->GetListener(); }

    GameObject* m_Floor = nullptr;
    GameObject* m_Box = nullptr;
    BoxCollider2D* m_FloorCollider = nullptr;
    BoxCollider2D* m_BoxCollider = nullptr;
    Rigidbody2D* m_Body = nullptr;
    Physics2DProbe* m_FloorProbe = nullptr;
    Physics2DProbe* m_BoxProbe = nullptr;
};
}

TEST_F(CollisionListener2DTest, RestingBoxEntersThenStaysThenExitsWhenLifted)
{
    MakeFloorAndBox();
    Step();
    EXPECT_EQ((Names{"OnCollisionEnter2D"}), m_BoxProbe->Names());
    EXPECT_EQ((Names{"OnCollisionEnter2D"}), m_FloorProbe->Names());
    // Each side reads the record from its own side.
    EXPECT_EQ(m_BoxCollider, m_BoxProbe->m_Received[0].own);
    EXPECT_EQ(m_FloorCollider, m_BoxProbe->m_Received[0].other);
    EXPECT_EQ(m_FloorCollider, m_FloorProbe->m_Received[0].own);
    Step();
    EXPECT_EQ((Names{"OnCollisionEnter2D", "OnCollisionStay2D"}), m_BoxProbe->Names());

    m_Box->GetTransform<Transform>()->SetPosition(Vector3f(0.0f, 5.0f, 0.0f));
    Step();
    EXPECT_EQ((Names{"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"}), m_BoxProbe->Names());
    EXPECT_EQ(0u, Listener().GetRecordCount());
}

TEST_F(CollisionListener2DTest, SleepingBodiesGetNoStayMessages)
{
    MakeFloorAndBox();
    Step();
    m_Body->SetSleeping(true);
    const size_t before = m_BoxProbe->m_Received.size();
    Step(3);
    EXPECT_EQ(before, m_BoxProbe->m_Received.size());
    m_Body->SetSleeping(false);
    Step();
    EXPECT_EQ("OnCollisionStay2D", m_BoxProbe->m_Received.back().message);
}

TEST_F(CollisionListener2DTest, KinematicBodiesMeetOthersOnlyThroughTriggers)
{
    MakeFloorAndBox();
    m_Body->SetIsKinematic(true);
    Step(2);
    EXPECT_TRUE(m_BoxProbe->m_Received.empty());

    // A trigger on the kinematic body reports a dynamic body that enters it.
    m_BoxCollider->SetIsTrigger(true);
    GameObject& ball = Make("Ball", Vector3f(0.0f, 1.2f, 0.0f));
    Add<Rigidbody2D>(ball);
    BoxCollider2D& ballCollider = Add<BoxCollider2D>(ball);
    Physics2DProbe& ballProbe = Add<Physics2DProbe>(ball);
    Step(2);
    ASSERT_EQ((Names{"OnTriggerEnter2D", "OnTriggerStay2D"}), m_BoxProbe->Names());
    EXPECT_EQ(&ballCollider, m_BoxProbe->m_Received[0].other);
    EXPECT_EQ(m_BoxCollider, ballProbe.m_Received[0].other);
}

TEST_F(CollisionListener2DTest, ColliderOnTheBodysGameObjectIsToldOnce)
{
    MakeFloorAndBox();
    Step();
    // Rigid body and collider share the game object: one send reaches the probe once.
    EXPECT_EQ(1u, m_BoxProbe->m_Received.size());
}

TEST_F(CollisionListener2DTest, PairThatBeginsAndEndsBeforeADispatchGetsEnterAndExit)
{
    MakeFloorAndBox();
    // Two raw world steps: the pair begins in the first and ends in the second, no dispatch between.
    World().Step(0.02f, 8, 3);
    ASSERT_NE(nullptr, Listener().FindRecord(m_BoxCollider, m_FloorCollider));
    EXPECT_EQ(kContact2DEntered, Listener().FindRecord(m_FloorCollider, m_BoxCollider)->state);
    m_Body->GetBody()->SetTransform(b2Vec2(0.0f, 5.0f), 0.0f);
    World().Step(0.02f, 8, 3);
    EXPECT_EQ(kContact2DEnteredAndExited, Listener().FindRecord(m_FloorCollider, m_BoxCollider)->state);
    Step();
    EXPECT_EQ((Names{"OnCollisionEnter2D", "OnCollisionExit2D"}), m_BoxProbe->Names());
    EXPECT_EQ((Names{"OnCollisionEnter2D", "OnCollisionExit2D"}), m_FloorProbe->Names());
    EXPECT_EQ(0u, Listener().GetRecordCount());
}

TEST_F(CollisionListener2DTest, RebuildingATouchingColliderKeepsThePair)
{
    MakeFloorAndBox();
    Step();
    m_BoxCollider->SetIsTrigger(true);
    Step();
    // No second enter: the pair goes on, now as a trigger.
    EXPECT_EQ((Names{"OnCollisionEnter2D", "OnTriggerStay2D"}), m_BoxProbe->Names());
}

TEST_F(CollisionListener2DTest, DisablingAColliderDropsThePairWithoutAnExit)
{
    MakeFloorAndBox();
    Step();
    m_BoxCollider->SetEnabled(false);
    EXPECT_FALSE(m_BoxCollider->HasFixtures());
    Step(2);
    EXPECT_EQ((Names{"OnCollisionEnter2D"}), m_BoxProbe->Names());
    EXPECT_EQ(0u, Listener().GetRecordCount());
    m_BoxCollider->SetEnabled(true);
    EXPECT_TRUE(m_BoxCollider->HasFixtures());
    Step();
    EXPECT_EQ((Names{"OnCollisionEnter2D", "OnCollisionEnter2D"}), m_BoxProbe->Names());
}

TEST_F(CollisionListener2DTest, ChangeDuringEnterStopsTheRemainingReceiversWhenAsked)
{
    struct Case
    {
        bool changeStops;
        size_t messages;
    };
    for (const Case c : {Case{true, 1u}, Case{false, 2u}})
    {
        MakeFloorAndBox();
        m_Settings.m_ChangeStopsCallbacks = c.changeStops;
        // Whichever side is told first disables the box's collider.
        static BoxCollider2D* s_Target;
        s_Target = m_BoxCollider;
        auto disable = [](Physics2DProbe&, const char*) { s_Target->SetEnabled(false); };
        m_BoxProbe->m_OnMessage = disable;
        m_FloorProbe->m_OnMessage = disable;
        Step();
        EXPECT_EQ(c.messages, m_BoxProbe->m_Received.size() + m_FloorProbe->m_Received.size()) << c.changeStops;
        Step();
        // No exit follows for the dropped pair.
        EXPECT_EQ(c.messages, m_BoxProbe->m_Received.size() + m_FloorProbe->m_Received.size()) << c.changeStops;
        DestroyObjectHighLevel(m_Box);
        DestroyObjectHighLevel(m_Floor);
        m_Objects.Clear();
    }
}

TEST_F(CollisionListener2DTest, IgnoredPairsAndLayersKeepCollidersApart)
{
    MakeFloorAndBox();
    Manager().AddIgnoredPair(m_BoxCollider, m_FloorCollider);
    EXPECT_TRUE(Manager().IsIgnoredPair(m_FloorCollider, m_BoxCollider));
    EXPECT_FALSE(Manager().IsIgnoredPair(m_BoxCollider, m_BoxCollider));
    Step();
    EXPECT_TRUE(m_BoxProbe->m_Received.empty());
    Manager().RemoveIgnoredPairs(m_FloorCollider);
    m_BoxCollider->Refilter();
    // The refiltered pair is found at the end of one step and begins in the next.
    Step(2);
    EXPECT_EQ((Names{"OnCollisionEnter2D"}), m_BoxProbe->Names());

    m_Box->GetTransform<Transform>()->SetPosition(Vector3f(0.0f, 5.0f, 0.0f));
    Step();
    m_Box->SetLayer(9);
    m_Settings.m_LayerCollisionMatrix[0] &= ~(1u << 9);
    m_Box->GetTransform<Transform>()->SetPosition(Vector3f(0.0f, 1.0f, 0.0f));
    m_BoxProbe->m_Received.clear();
    Step(2);
    EXPECT_TRUE(m_BoxProbe->m_Received.empty());
}

TEST(ColliderPairMap2D, GrowsAtHalfAndShrinksBelowAFifth)
{
    ColliderPairMap2D<int> map;
    EXPECT_EQ(32u, map.bucket_count());
    std::vector<uintptr_t> keys;
    for (uintptr_t i = 1; i <= 40; ++i)
    {
        bool inserted = false;
        map.FindOrInsert(ColliderPair2D{reinterpret_cast<Collider2D*>(i * 16), reinterpret_cast<Collider2D*>(i * 16 + 8)}, inserted) = int(i);
        EXPECT_TRUE(inserted);
    }
    EXPECT_GE(map.bucket_count(), 80u);
    for (uintptr_t i = 1; i <= 40; ++i)
    {
        const int* value = map.Find(ColliderPair2D{reinterpret_cast<Collider2D*>(i * 16), reinterpret_cast<Collider2D*>(i * 16 + 8)});
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(int(i), *value);
    }
    map.Walk([](const ColliderPair2D&, int& value) { return value > 2; });
    EXPECT_EQ(2u, map.size());
    EXPECT_EQ(32u, map.bucket_count());
    EXPECT_NE(nullptr, map.Find(ColliderPair2D{reinterpret_cast<Collider2D*>(32), reinterpret_cast<Collider2D*>(40)}));
}
