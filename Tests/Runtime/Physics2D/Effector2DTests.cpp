// The effector hooks of the filter and listener, through a fake effector on a floor: its mask
// keeps layers out, the contacts it tracks are reported to it, and a contact it disables for its
// whole duration stays disabled in every solve until it ends.
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

#include <algorithm>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// Accepts and tracks every contact offered, so mask and disableContacts are the only switches a
// test has to set. The counters and the tracked list show which hooks were reached.
class FakeEffector2D : public Effector2D
{
public:
    bool IsEffectorEnabled() const override { return true; }
    bool UsesColliderMask() const override { return true; }
    uint32_t GetColliderMask() const override { return mask; }
    bool RejectsCollider(const Collider2D&) const override { return false; }
    bool ShouldTrackContact(int32_t, Collider2D&, Collider2D&, b2Contact&) override { return true; }
    void TrackContact(const EffectorContact2D& record) override { tracked.push_back(record); }
    void ContactBegan(const EffectorContact2D& record) override
    {
        // Counted before the contact is disabled, so began also covers contacts that are never
        // solved. The disabling call goes back into the listener from inside its own callback.
        ++began;
        if (disableContacts)
            Physics2DWorld::Get()->GetListener().DisableContactForDuration(record.contact);
    }
    void ContactPreSolve(const EffectorContact2D&, Collider2D&, Collider2D&, b2Contact&) override { ++preSolves; }
    void ForgetContact(const b2Contact& contact) override
    {
        // Records are matched by contact address, and a contact that isn't in the list is ignored.
        // The last record fills the gap, so the order of tracked is not kept.
        auto it = std::find_if(tracked.begin(), tracked.end(), [&](const EffectorContact2D& r) { return r.contact == &contact; });
        if (it != tracked.end())
        {
            *it = tracked.back();
            tracked.pop_back();
        }
    }

    uint32_t mask = 0xFFFFFFFFu;
    bool disableContacts = false;
    int began = 0;
    int preSolves = 0;
    std::vector<EffectorContact2D> tracked;
};

class Effector2DTest : public Physics2DTest
{
protected:
    // The floor's top is at 0.5 and so is the bottom of the box, so they touch from the start. Set
    // the effector's switches before stepping, as the contact can begin in the first step.
    void MakeScene()
    {
        GameObject& floor = Make("Floor");
        m_Floor = &Add<BoxCollider2D>(floor);
        m_Floor->SetSize(Vector2f(10.0f, 1.0f));
        m_Floor->m_UsedByEffector = true;
        m_Floor->SetEffector(&m_Effector);
        GameObject& box = Make("Box", Vector3f(0.0f, 1.0f, 0.0f));
        m_Body = &Add<Rigidbody2D>(box);
        Add<BoxCollider2D>(box);
        m_Probe = &Add<Physics2DProbe>(box);
    }
    void TearDown() override
    {
        // The effector is a member of the fixture, so the floor must let go of its pointer before
        // the base class tears down. This needs m_Floor, so every test has to call MakeScene.
        m_Floor->SetEffector(nullptr);
        Physics2DTest::TearDown();
    }

    FakeEffector2D m_Effector;
    BoxCollider2D* m_Floor = nullptr;
    Rigidbody2D* m_Body = nullptr;
    Physics2DProbe* m_Probe = nullptr;
};
}

TEST_F(Effector2DTest, TheEffectorsMaskKeepsOtherLayersOut)
{
    // Clears bit 0 alone, which shuts out the layer the box is on.
    m_Effector.mask = ~1u;
    MakeScene();
    Step(3);
    EXPECT_TRUE(m_Probe->m_Received.empty());
    EXPECT_EQ(0, m_Effector.began);
}

TEST_F(Effector2DTest, TrackedContactsReachTheEffectorUntilTheyEnd)
{
    MakeScene();
    Step(2);
    EXPECT_EQ(1, m_Effector.began);
    EXPECT_GT(m_Effector.preSolves, 0);
    ASSERT_EQ(1u, m_Effector.tracked.size());
    EXPECT_EQ(m_Floor, m_Effector.tracked[0].ownCollider);
    // The floor's collision holds the box up.
    EXPECT_GT(m_Body->GetBody()->GetPosition().y, 0.9f);
    // Lifts the box to y = 5, well clear of the floor, so the next step ends the contact and
    // ForgetContact empties the list.
    m_Body->GetBody()->SetTransform(b2Vec2(0.0f, 5.0f), 0.0f);
    Step();
    EXPECT_TRUE(m_Effector.tracked.empty());
}

TEST_F(Effector2DTest, AContactDisabledForItsDurationLetsTheBoxFallThrough)
{
    m_Effector.disableContacts = true;
    MakeScene();
    Step(40);
    // Reported (with the contact disabled), never solved, and forgotten once it ended.
    ASSERT_FALSE(m_Probe->m_Received.empty());
    EXPECT_EQ("OnCollisionEnter2D", m_Probe->m_Received[0].message);
    // The floor's underside is at -0.5, so a unit box centred below -1 has passed right through
    // it.
    EXPECT_LT(m_Body->GetBody()->GetPosition().y, -1.0f);
    EXPECT_EQ(0, m_Effector.preSolves);
    EXPECT_TRUE(m_Effector.tracked.empty());
    EXPECT_EQ("OnCollisionExit2D", m_Probe->m_Received.back().message);
}
