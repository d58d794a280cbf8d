// The world's trigger zones: the state zones arm after the rider has been halted 0.7 s and act
// only on a fast, qualifying collision; the steering zone takes bikes moving in +x, eases them
// onto the target's z and ends with its exit object.
#include <cmath>

#include "Game/Bike/BikeAudio.h"
#include "Game/Effects/DeviceObjectSwitch.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scene/SteerZoneTrigger.h"
#include "Game/Scene/TriggerZone.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ParticleSystem/ParticleSystem.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collision.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/Game/Scene/SceneTest.h"

using VornaEngine::Vector3;
namespace Names = GameNames::SceneScripts;

namespace
{
// Puts on one rider object what a zone acts on: the rider state, the device switch with its dust
// and audio, and the body whose speed is measured. The armed and arming flags are static, shared
// by all zones and kept between cases, so they are cleared before and after each case.
class TriggerZoneTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        TriggerZone::s_Armed = TriggerZone::s_Arming = false;
        m_Rider = &MakeStateOnlyRider();
        m_Rider->IsRiding = true;
        VornaEngine::GameObject& riderObject = *m_Rider->GetGameObject();
        m_Switch = riderObject.AddComponentOfType<DeviceObjectSwitch>().Get();
        // The switch and the audio are disabled and their references filled in by hand: the zone
        // calls into the switch, and neither needs to run frames of its own.
        m_Switch->SetEnabled(false);
        m_Switch->riderState = m_Rider;
        m_Switch->dustA = MakeObject("DustA").AddComponentOfType<VornaEngine::ParticleSystem>();
        Managed::Ref<BikeAudio> audio = riderObject.AddComponentOfType<BikeAudio>();
        audio->SetEnabled(false);
        m_Switch->bikeAudio = audio;
        // The rider object carries the bike's body, as the riding rig's does.
        riderObject.AddComponentOfType<VornaEngine::BoxCollider>();
        m_Body = riderObject.AddComponentOfType<VornaEngine::Rigidbody>().Get();
        m_Body->SetUseGravity(false);
        // Three different coordinates, so that a mixed-up axis would show in the position checks.
        m_Zone = MakeZone(Names::kZoneNameA, Vector3{4.0f, 2.0f, 1.0f});
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        GameDataManager::s_Instance = nullptr;
        TriggerZone::s_Armed = TriggerZone::s_Arming = false;
    }
    // Runs one frame so that the zone has started before it is returned; each call therefore also
    // moves the case's time on by a frame.
    TriggerZone* MakeZone(const char* name, const Vector3& position)
    {
        VornaEngine::GameObject& object = MakeObject(name);
        object.GetTransform()->SetPosition(position);
        TriggerZone* zone = object.AddComponentOfType<TriggerZone>().Get();
        RunFrames(1);
        return zone;
    }
    // Builds the collision by hand, without the physics engine: a new collider on the wanted layer
    // is all it carries. The rider's speed comes from the body, not from here.
    Managed::Ref<VornaEngine::Collision> HitBy(int32_t layer)
    {
        Managed::Ref<VornaEngine::Collision> collision = Managed::New<VornaEngine::Collision>();
        collision->m_Collider = &MakeCollider("Hitter", layer);
        return collision;
    }

    RiderController* m_Rider = nullptr;
    DeviceObjectSwitch* m_Switch = nullptr;
    VornaEngine::Rigidbody* m_Body = nullptr;
    TriggerZone* m_Zone = nullptr;
};
}

TEST_F(TriggerZoneTest, TheZonesArmAfterSevenTenthsOfASecondHaltedAndDisarmWhenTheRideStops)
{
    m_Rider->IsHalted = true;
    // The first halted frame only starts the wait.
    RunFrames(1);
    EXPECT_TRUE(TriggerZone::s_Arming);
    EXPECT_FALSE(TriggerZone::s_Armed);
    // At 0.02 s a frame the two checks fall at about 0.6 s and 0.8 s, far enough from 0.7 s that
    // rounding or a frame more or less does not matter.
    RunFrames(30);
    EXPECT_FALSE(TriggerZone::s_Armed) << "0.6 s";
    RunFrames(10);
    EXPECT_TRUE(TriggerZone::s_Armed) << "0.8 s";
    // Arming stays set, so a halt does not arm again; leaving the ride clears both.
    m_Rider->IsHalted = false;
    m_Rider->IsRiding = false;
    // One frame without riding is enough to clear both flags.
    RunFrames(1);
    EXPECT_FALSE(TriggerZone::s_Armed);
    EXPECT_FALSE(TriggerZone::s_Arming);
}

TEST_F(TriggerZoneTest, OnlyAFastCollisionOffTheRiderLayerWithAnArmedZoneOfAZoneNameActs)
{
    TriggerZone* otherName = MakeZone("Ramp", Vector3{});
    struct Row
    {
        const char* name;
        TriggerZone* zone;
        bool armed;
        int32_t layer;
        float speed;
        bool acts;
    };
    // Each refused row differs from the last one in what makes it fail, so one condition is tested
    // at a time. The speed limit is strict: 7 is refused and 7.5 acts. The acting row comes last
    // because the position checks after the loop read what it left behind.
    const Row rows[] = {
        {"speed exactly 7", m_Zone, true, 0, 7.0f, false},
        {"the rider's layer", m_Zone, true, 9, 12.0f, false},
        {"not armed", m_Zone, false, 0, 12.0f, false},
        {"another name", otherName, true, 0, 12.0f, false},
        {"fast enough", m_Zone, true, 0, 7.5f, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Set again for each row to values that differ from the 7 and 0 an acting zone writes, so
        // both outcomes can be told apart.
        m_Rider->StateFlag58 = 3;
        m_Rider->StateFlag59 = 1;
        TriggerZone::s_Armed = row.armed;
        // The speed is purely vertical, so it is the length of the velocity that counts, not its
        // horizontal part.
        m_Body->SetVelocity(Vector3{0.0f, row.speed, 0.0f});
        row.zone->OnCollisionEnter(HitBy(row.layer).Get());
        EXPECT_EQ(row.acts ? 7 : 3, m_Rider->StateFlag58);
        EXPECT_EQ(row.acts ? 0 : 1, m_Rider->StateFlag59);
        // Acting uses up the arming; a refused collision leaves the flag as it was. No frame runs
        // between the rows, so nothing else changes it.
        EXPECT_EQ(row.acts ? false : row.armed, TriggerZone::s_Armed);
    }
    EXPECT_EQ(4.0f, m_Rider->ZonePosition.x);
    // The switch placed its first dust just below the zone.
    const Vector3 dust = m_Switch->dustA->GetTransform()->GetPosition();
    EXPECT_FLOAT_EQ(4.0f, dust.x);
    // A quarter below the zone's height: 2 - 0.25 = 1.75.
    EXPECT_FLOAT_EQ(1.75f, dust.y);
    EXPECT_FLOAT_EQ(1.0f, dust.z);
}

namespace
{
// Places the bike at (0, 1, 0) and the target at x 10, z 4, so the bike has ten units of x in
// which to move four in z. The height mark is a separate object that cases move above or below the
// bike's height of 1.
class SteerZoneTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_Rider = &MakeStateOnlyRider();
        m_Rider->IsRiding = true;
        VornaEngine::GameObject& riderObject = *m_Rider->GetGameObject();
        m_RiderCollider = riderObject.AddComponentOfType<VornaEngine::BoxCollider>().Get();
        m_Body = riderObject.AddComponentOfType<VornaEngine::Rigidbody>().Get();
        m_Body->SetUseGravity(false);
        m_Body->SetPosition(Vector3{0.0f, 1.0f, 0.0f});
        m_HeightMark = MakeObject("HeightMark").GetTransform().Get();
        m_Target = MakeObject("SteerTarget").GetTransform().Get();
        m_Target->SetPosition(Vector3{10.0f, 0.0f, 4.0f});
        // The name matters: a steering zone with another name takes no bike.
        m_Zone = MakeObject(Names::kSteerZoneName).AddComponentOfType<SteerZoneTrigger>().Get();
        m_Zone->heightMark = m_HeightMark;
        m_Zone->target = m_Target;
        m_Exit = MakeObject("SteerExit").AddComponentOfType<ZoneExitTrigger>().Get();
        // The exit object ends the zone through this reference.
        m_Exit->zone = m_Zone;
        RunFrames(1);
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        // Cleared after the base teardown, so the static does not carry over into the next case.
        GameDataManager::s_Instance = nullptr;
    }

    RiderController* m_Rider = nullptr;
    VornaEngine::Collider* m_RiderCollider = nullptr;
    VornaEngine::Rigidbody* m_Body = nullptr;
    VornaEngine::Transform* m_HeightMark = nullptr;
    VornaEngine::Transform* m_Target = nullptr;
    SteerZoneTrigger* m_Zone = nullptr;
    ZoneExitTrigger* m_Exit = nullptr;
};
}

TEST_F(SteerZoneTest, ABikeMovingInMinusXIsIgnored)
{
    m_Body->SetVelocity(Vector3{-1.0f, 0.0f, 0.0f});
    m_Zone->OnTriggerEnter(m_RiderCollider);
    EXPECT_FALSE(m_Zone->inZone);
    EXPECT_FALSE(m_Rider->InZoneB);
    // A zone of another name takes nobody.
    m_Zone->SetName(System::String::New("Ramp").Get());
    // This velocity would qualify, so the changed name is the only reason left to refuse the bike.
    m_Body->SetVelocity(Vector3{5.0f, 0.0f, 0.0f});
    m_Zone->OnTriggerEnter(m_RiderCollider);
    EXPECT_FALSE(m_Zone->inZone);
}

TEST_F(SteerZoneTest, TheBikeEasesOntoTheTargetLineByItsProgressUntilTheExit)
{
    // The height mark above the bike holds the steering back.
    m_HeightMark->SetPosition(Vector3{0.0f, 3.0f, 0.0f});
    m_Body->SetVelocity(Vector3{5.0f, 0.0f, 0.0f});
    // Entering sets both flags even though the mark, at 3 and so above the bike, still delays the
    // steering.
    m_Zone->OnTriggerEnter(m_RiderCollider);
    EXPECT_TRUE(m_Zone->inZone);
    EXPECT_TRUE(m_Rider->InZoneB);
    RunFrames(3);
    EXPECT_EQ(0.0f, m_Body->GetPosition().z);
    // The mark is now below the bike, so the next frame begins the steering.
    m_HeightMark->SetPosition(Vector3{0.0f, -1.0f, 0.0f});
    RunFrames(1);
    const float startX = m_Body->GetPosition().x;
    // The span is measured where the steering begins, not where the bike entered. At 5 units a
    // second the bike covers about 0.1 a frame, so after four frames the span is about 9.6 rather
    // than 10.
    EXPECT_FLOAT_EQ(10.0f - startX, m_Zone->span);
    float lastZ = 0.0f;
    for (int frame = 0; frame < 10; ++frame)
    {
        RunFrames(1);
        const Vector3 p = m_Body->GetPosition();
        // The bike must never swing back from the target line.
        EXPECT_GE(p.z, lastZ);
        // The step uses the progress of the frame before: never ahead of the bike's own.
        EXPECT_LE(p.z, 4.0f * (p.x - startX) / m_Zone->span + 1e-4f);
        lastZ = p.z;
    }
    // Keeps the loop's checks from passing on a bike that never steers. In ten frames it moves
    // about 1 in x, which allows a z of up to 4 * 1 / 9.6, about 0.42.
    EXPECT_GT(lastZ, 0.3f);
    // The exit ends the zone at once; the routine stops with the next frame.
    m_Exit->OnTriggerEnter(nullptr);
    EXPECT_FALSE(m_Zone->inZone);
    EXPECT_FALSE(m_Rider->InZoneB);
    RunFrames(1);
    // Read one frame after the exit, when the routine has stopped; from here z must stay exactly
    // the same.
    const float endZ = m_Body->GetPosition().z;
    RunFrames(3);
    EXPECT_EQ(endZ, m_Body->GetPosition().z);
    // Checked again after the routine has ended, which must not set the flag back.
    EXPECT_FALSE(m_Rider->InZoneB);
}

TEST_F(SteerZoneTest, ABikeStartingAtTheTargetXIsNotMovedToAnInvalidPoint)
{
    // Bike and target share x 0, so the span is 0 and progress divided by it would be 0 / 0, a NaN
    // that would spread into the body's position.
    m_Target->SetPosition(Vector3{0.0f, 0.0f, 4.0f});
    m_HeightMark->SetPosition(Vector3{0.0f, -1.0f, 0.0f});
    m_Zone->OnTriggerEnter(m_RiderCollider);
    RunFrames(2);
    const Vector3 p = m_Body->GetPosition();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_EQ(0.0f, m_Zone->span);
}
