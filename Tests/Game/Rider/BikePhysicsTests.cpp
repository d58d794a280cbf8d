// The bike on a real Bullet body (mass 2, fixed step 1/60 s): the forces of a step read as the
// body's change of velocity, the lean torque as its change of spin, the impulses, the ends of a
// run and the reset that puts everything back.
#include <cctype>
#include <cmath>
#include <string>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/CloudPrefs.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Game/Rider/BikeTestRig.h"
#include "Tests/Game/UI/HudLabelsForTests.h"

using ridertest::ManagedObject;

namespace
{
// Δv of a force F acting for one step on the bike body.
constexpr float PerStep(float force)
{
    return force / 60.0f / 2.0f;
}
constexpr float kTolerance = 1e-4f;

// The rider notice asked for last: queued behind the one leaving, or showing (in upper case).
std::string LastNotice(UIController& ui)
{
    std::string text;
    const auto& queue = GameDataManager::GetInstance()->PendingNotices;
    if (queue.empty())
        return LabelText(ui.noticeLabel.Get());
    for (char c : System::String::ToUTF8(queue.back().first.Get()))
        text += char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Upper(const char* text)
{
    std::string upper;
    for (const char* c = text; *c != 0; ++c)
        upper += char(std::toupper(static_cast<unsigned char>(*c)));
    return upper;
}

int32_t PrefInt(const char* key)
{
    return VornaEngine::PlayerPrefs::GetIntOrZero(System::String::New(key).Get());
}

class BikeForcesTest : public BikeSceneTest
{
protected:
    void SetUp() override
    {
        BikeSceneTest::SetUp();
        MakeBikeRig(Vector3f(0.0f, 20.0f, 0.0f));
        StartRig();
    }
};

TEST_F(BikeForcesTest, TheDriveStepPushesByContactPatternAndZone)
{
    const float g = 0.85f;
    struct Row
    {
        const char* name;
        bool contact1, contact2;
        bool zoneB, zoneC;
        Vector3f velocity;
        Vector3f change;
    };
    const Row rows[] = {
        // Both wheels clear: the fall boost, only while falling slower than 22.
        {"in the air", true, true, false, false, Vector3f(0, 0, 0), Vector3f(0, -PerStep(35), 0)},
        {"in the air falling at 21", true, true, false, false, Vector3f(0, -21, 0), Vector3f(0, -PerStep(35), 0)},
        {"in the air falling at 23", true, true, false, false, Vector3f(0, -23, 0), Vector3f(0, 0, 0)},
        // One wheel: a push at the body, the lift of that wheel's up axis and a nudge at it.
        {"back wheel only", true, false, false, false, Vector3f(0, 0, 0), Vector3f(PerStep(7.5f * g + 1), PerStep(1.5f), 0)},
        {"front wheel only", false, true, false, false, Vector3f(0, 0, 0), Vector3f(PerStep(6.5f * g + 1), PerStep(1.5f), 0)},
        {"back wheel only, falling", true, false, false, false, Vector3f(0, -1, 0), Vector3f(PerStep(7.5f * g + 1), 0, 0)},
        // Both wheels: along the wheels and down below vertical speed 1, by speed above it.
        {"both wheels", false, false, false, false, Vector3f(0, 0, 0), Vector3f(PerStep(6 * g), -PerStep(14), 0)},
        {"both wheels rising at 18 along", false, false, false, false, Vector3f(18, 1.5f, 0), Vector3f(PerStep(4 * g), PerStep(4), 0)},
        // Zone B pushes along the body and up; zone C presses down by speed band and pushes.
        {"zone B", false, true, true, false, Vector3f(0, 0, 0), Vector3f(PerStep(13), PerStep(5), 0)},
        {"zone B in the air", true, true, true, false, Vector3f(0, 0, 0), Vector3f(0, -PerStep(35), 0)},
        {"zone C both wheels", false, false, false, true, Vector3f(0, 0, 0), Vector3f(PerStep(7.5f * g), -PerStep(104), 0)},
        {"zone C both wheels falling at 6", false, false, false, true, Vector3f(0, -6, 0), Vector3f(PerStep(1.5f * g), -PerStep(52), 0)},
        {"zone C back wheel", true, false, false, true, Vector3f(0, 0, 0), Vector3f(PerStep(7.5f * g), -PerStep(108), 0)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        FloatWithFlags(row.contact1, row.contact2, true, true);
        m_Rider->InZoneB = row.zoneB;
        m_Rider->InZoneC = row.zoneC;
        m_Controls->IsLocked = true;
        m_Physics->airDriveArmed = true;
        m_Body->SetVelocity(row.velocity);
        const Vector3f change = StepVelocityChange();
        EXPECT_NEAR(row.change.x, change.x, kTolerance);
        EXPECT_NEAR(row.change.y, change.y, kTolerance);
        EXPECT_TRUE(m_Rider->DriveApplied);
    }
}

TEST_F(BikeForcesTest, NoDriveWithoutTheInputOrWithABodySensorTouching)
{
    for (const bool bodyTouches : {false, true})
    {
        SCOPED_TRACE(bodyTouches ? "body sensor touching" : "drive input released");
        FloatWithFlags(false, false, !bodyTouches, true);
        m_Controls->IsLocked = bodyTouches;
        m_Rider->DriveApplied = true;
        const Vector3f change = StepVelocityChange();
        EXPECT_FALSE(m_Rider->DriveApplied);
        // The body touching only pushes off: right 3 and, not rising, down 6.
        EXPECT_NEAR(bodyTouches ? PerStep(3) : 0.0f, change.x, kTolerance);
        EXPECT_NEAR(bodyTouches ? -PerStep(6) : 0.0f, change.y, kTolerance);
    }
}

TEST_F(BikeForcesTest, TheWheelieTorqueActsOnlyInsideTheSpinBand)
{
    // One wheel down, lean 0.5: the torque is −(0.5 + 0.02) × 100 about z on inertia 1.
    const float torqueStep = -52.0f / 60.0f;
    struct Row
    {
        bool backWheel;
        float spin;
        float change;
    };
    const Row rows[] = {
        {true, 0.0f, torqueStep},    {true, 1.7f, torqueStep},   {true, -1.7f, torqueStep}, {true, 1.9f, 0.0f},
        {true, -1.9f, 0.0f},         {false, 0.0f, -62.0f / 60.0f}, {false, 1.81f, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << (row.backWheel ? "back" : "front") << " wheel, spin " << row.spin);
        FloatWithFlags(row.backWheel, !row.backWheel, true, true);
        m_Controls->LeanAxis = 0.5f;
        m_Body->SetAngularVelocity(Vector3f(0.0f, 0.0f, row.spin));
        EXPECT_NEAR(row.change, StepAngularChangeZ(), 1e-3f);
    }
}

TEST_F(BikeForcesTest, TheAirborneLeanRemembersUpToItsBound)
{
    FloatWithFlags(true, true, true, true);
    m_Controls->LeanAxis = 1.0f;
    for (int i = 0; i < 200; ++i)
    {
        m_Body->SetAngularVelocity(Vector3f(0.0f, 0.0f, 0.0f));
        RunFrames(1);
    }
    EXPECT_FLOAT_EQ(1.45f, m_Physics->leanAccumulator);
    // The torque is −(1.02 + 1.45) × 65 about z.
    m_Body->SetAngularVelocity(Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(-(1.02f + 1.45f) * 65.0f / 60.0f, StepAngularChangeZ(), 1e-3f);
    // A wheel touching forgets it.
    SetFlags(false, true, true, true);
    RunFrames(1);
    EXPECT_EQ(0.0f, m_Physics->leanAccumulator);
}

TEST_F(BikeForcesTest, TheLiftPushesUp16PerStepUnderTheBoost)
{
    // The boost preference is read at start: a rig of its own.
    TearDown();
    BikeSceneTest::SetUp();
    m_Preferences.SetInt(GameNames::Bike::kBoostKey, 1);
    MakeBikeRig(Vector3f(0.0f, 20.0f, 0.0f));
    StartRig();
    ASSERT_EQ(4.0f, m_Physics->liftUpGain);
    FloatWithFlags(true, true, true, true);
    m_Rider->IsRising = true;
    m_Physics->inputArmed = true;
    m_Controls->JumpInputA = true;
    // Another notice is up: the lift's waits behind it.
    m_UI->noticeShowing = true;
    Vector3f change = StepVelocityChange();
    EXPECT_NEAR(PerStep(16.0f), change.y, kTolerance);
    EXPECT_NEAR(-PerStep(7.0f * 1.3f), change.x, kTolerance);
    EXPECT_TRUE(m_Rider->ActionBlocked);
    EXPECT_EQ(Upper(GameNames::Bike::kLiftNotice), LastNotice(*m_UI));
    // It keeps pushing for 0.25 s of real time, then stops.
    change = StepVelocityChange();
    EXPECT_NEAR(PerStep(16.0f), change.y, kTolerance);
    RunFrames(20);
    EXPECT_NEAR(0.0f, StepVelocityChange().y, kTolerance);
}

TEST_F(BikeForcesTest, TheDiveCountsTwoChallengeEventsAfterAResetAndNoMore)
{
    auto dive = [&] {
        FloatWithFlags(true, true, true, true);
        m_Physics->inputArmed = true;
        m_Controls->ActionInputA = true;
        RunFrames(1);
        m_Controls->ActionInputA = false;
        RunFrames(20);
    };
    dive();
    EXPECT_EQ(2, m_Challenges->eventCount);
    EXPECT_EQ(2, m_Physics->actionCount);
    m_Rider->ActionBlocked = false;
    dive();
    EXPECT_EQ(2, m_Challenges->eventCount);
    m_Physics->ResetBike();
    EXPECT_EQ(0, m_Physics->actionCount);
    RunFrames(1);
    dive();
    EXPECT_EQ(4, m_Challenges->eventCount);
    EXPECT_EQ(Upper(GameNames::Bike::kDiveNotice), LastNotice(*m_UI));
}

TEST_F(BikeForcesTest, TheDiveFirstStepPushesForwardAndDown)
{
    FloatWithFlags(true, true, true, true);
    m_Physics->inputArmed = true;
    m_Controls->ActionInputA = true;
    const Vector3f change = StepVelocityChange();
    EXPECT_NEAR(PerStep(4.0f), change.x, kTolerance);
    EXPECT_NEAR(-PerStep(3.0f), change.y, kTolerance);
}

// The ends of a run, each from a fresh rig at the frame the end test runs.
class BikeRunEndTest : public BikeForcesTest
{
protected:
    void ExpectEnded(bool ended)
    {
        EXPECT_EQ(ended, m_Rider->IsHalted);
        EXPECT_EQ(ended ? 1 : 0, m_Rider->RunCounter);
        EXPECT_EQ(ended, m_Rider->BodyPhysicsActive);
        // The UI manager's run end holds the next start.
        EXPECT_EQ(ended, m_UI->get_IsWaitingToStart());
    }
};

TEST_F(BikeRunEndTest, RollingBackwardsFasterThan10EndsOnlyLowAndWithAWheelDown)
{
    struct Row
    {
        const char* name;
        float along;
        float pitch;
        bool wheelDown;
        bool ends;
    };
    const Row rows[] = {
        {"backwards at 11, level, wheel down", -11.0f, 0.0f, true, true},
        {"backwards at 11, pitch 70", -11.0f, 70.0f, true, true},
        {"backwards at 11, pitch 80", -11.0f, 80.0f, true, false},
        {"backwards at 11, both wheels clear", -11.0f, 0.0f, false, false},
        {"backwards at 9", -9.0f, 0.0f, true, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The back wheel: its lean torque without lean input is 0, so the pitch holds.
        FloatWithFlags(true, !row.wheelDown, true, true);
        ManagedObject(*m_Bike).GetTransform()->SetEulerAngles(VornaEngine::Vector3{0.0f, 0.0f, row.pitch});
        m_Body->SetVelocity(Vector3f(std::cos(row.pitch * 0.017453292f), std::sin(row.pitch * 0.017453292f), 0.0f) * row.along);
        RunFrames(1);
        ExpectEnded(row.ends);
        TearDown();
        SetUp();
    }
}

TEST_F(BikeRunEndTest, AHeldPoseTouchingDownEndsTheRun)
{
    struct Row
    {
        const char* name;
        bool poseHeld;
        bool wheelDown;
        bool bodyDown;
        bool tolerant;
        bool ends;
    };
    const Row rows[] = {
        {"pose held, wheel down", true, true, false, false, true},
        {"pose held, body down", true, false, true, false, true},
        {"pose held, body down, tolerant", true, false, true, true, false},
        {"no pose held, wheel down", false, true, false, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        FloatWithFlags(!row.wheelDown, true, !row.bodyDown, true);
        m_Rider->PoseHeldA = row.poseHeld;
        m_Physics->bodyTouchTolerant = row.tolerant;
        RunFrames(1);
        ExpectEnded(row.ends);
        TearDown();
        SetUp();
    }
}

TEST_F(BikeRunEndTest, AStallOf25SecondsBelowSpeed5EndsTheRun)
{
    // The rider senses for itself here: the bike rests on the ground, riding and still.
    TearDown();
    BikeSceneTest::SetUp();
    MakeBlock(Vector3f(0.0f, -0.5f, 0.0f), Vector3f(20.0f, 1.0f, 2.0f), kGroundLayer);
    MakeBikeRig(Vector3f(0.0f, 0.6f, 0.0f));
    StartRig();
    m_Body->SetIsKinematic(false);
    m_Rider->IsRiding = true;
    RunFrames(30);
    ASSERT_TRUE(m_Physics->stallTimerRunning);
    RunFrames(120);
    EXPECT_FALSE(m_Rider->IsHalted);
    RunFrames(40);
    ExpectEnded(true);
    EXPECT_FALSE(m_Physics->stallTimerRunning);
}

TEST_F(BikeRunEndTest, TheEndCountsTheRunAndTheRunTotalAndHaltsTheRider)
{
    CloudPrefs::SetInt(System::String::New(GameNames::Bike::kRunTotalKey).Get(), 5);
    m_Rider->IsRiding = true;
    GameDataManager::GetInstance()->PendingNotices.emplace_back(System::String::New("waiting"), 0.0f);
    m_Physics->EndRun(false);
    EXPECT_EQ(1, m_Rider->RunCounter);
    EXPECT_EQ(6, PrefInt(GameNames::Bike::kRunTotalKey));
    EXPECT_TRUE(m_Rider->IsHalted);
    EXPECT_TRUE(m_Rider->BodyPhysicsActive);
    EXPECT_FALSE(m_Rider->GetEnabled());
    EXPECT_FALSE(m_Tricks->GetEnabled());
    EXPECT_FALSE(m_Animator->GetEnabled());
    EXPECT_FALSE(GameDataManager::GetInstance()->ControlsShown);
    // The queued notices are dropped.
    EXPECT_TRUE(GameDataManager::GetInstance()->PendingNotices.empty());
    // The rider's body is under physics: the hinge part hangs on its joint.
    EXPECT_EQ(nullptr, m_HingePart->GetTransform()->GetParent());
    // The next frame's end test tells the UI manager, which holds the next start.
    EXPECT_FALSE(m_UI->get_IsWaitingToStart());
    RunFrames(1);
    EXPECT_TRUE(m_UI->get_IsWaitingToStart());
    // The scene's count survives the reset; the next run's end counts on.
    m_Physics->ResetBike();
    RunFrames(2);
    m_Physics->EndRun(false);
    EXPECT_EQ(2, m_Rider->RunCounter);
    EXPECT_EQ(7, PrefInt(GameNames::Bike::kRunTotalKey));
}

TEST_F(BikeRunEndTest, HeldDriveInputStartsTheRideWithItsPulses)
{
    ASSERT_TRUE(m_Body->IsKinematic());
    m_Controls->IsLocked = true;
    RunFrames(1);
    EXPECT_TRUE(m_Rider->IsRiding);
    EXPECT_FALSE(m_Body->IsKinematic());
    EXPECT_TRUE(m_Rider->StateFlag07);
    // The launch pulse starts 0.1 s in and lasts 0.182 s; the downforce pulse starts at 0.5 s.
    RunFrames(8);
    EXPECT_TRUE(m_Physics->launchPulse);
    RunFrames(12);
    EXPECT_FALSE(m_Physics->launchPulse);
    EXPECT_FALSE(m_Physics->downforcePulse);
    RunFrames(14);
    EXPECT_TRUE(m_Physics->downforcePulse);
}

TEST_F(BikeRunEndTest, TheResetPutsTheBikeBackAndResetsEveryPart)
{
    const Vector3f start = m_Bike->GetTransform()->GetPosition();
    FloatWithFlags(false, true, true, true);
    m_Body->SetVelocity(Vector3f(3.0f, 4.0f, 0.0f));
    RunFrames(10);
    m_Physics->EndRun(true);
    m_AirTrail->emit = true;
    m_Physics->leanAccumulator = 1.0f;
    m_Physics->launchPulse = true;
    ManagedObject(*m_RiderRoot).GetTransform()->SetLocalPosition(VornaEngine::Vector3{0.5f, 0.5f, 0.0f});
    m_Physics->ResetBike();
    EXPECT_NEAR(0.0f, (m_Bike->GetTransform()->GetPosition() - start).x, 1e-4f);
    EXPECT_NEAR(0.0f, (m_Bike->GetTransform()->GetPosition() - start).y, 1e-4f);
    EXPECT_TRUE(m_Body->IsKinematic());
    EXPECT_FALSE(m_Rider->IsRiding);
    EXPECT_FALSE(m_Rider->IsHalted);
    EXPECT_FALSE(m_Rider->BodyPhysicsActive);
    EXPECT_TRUE(m_Rider->GetEnabled());
    EXPECT_TRUE(m_Tricks->GetEnabled());
    EXPECT_TRUE(m_Animator->GetEnabled());
    EXPECT_FALSE(m_AirTrail->emit);
    EXPECT_TRUE(m_Physics->airDriveArmed);
    EXPECT_FALSE(m_Physics->launchPulse);
    EXPECT_EQ(0.0f, m_Physics->leanAccumulator);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), m_RiderRoot->GetTransform()->GetLocalPosition());
    EXPECT_EQ(m_HingeParent->GetTransform(), m_HingePart->GetTransform()->GetParent());
    EXPECT_EQ(m_UpperRig->GetTransform(), m_Detached->GetTransform()->GetParent());
    EXPECT_FALSE(m_Rider->StateFlag07);
    EXPECT_TRUE(m_ModelAnimation->IsPlaying(GameNames::RiderAnimation::kIdleClip));
    EXPECT_EQ("", LabelText(m_UI->scoreLabel.Get()));
    // The restart request runs the whole sequence: the bike waits again and a held drive input
    // starts a new ride.
    RunFrames(3);
    m_Controls->IsLocked = true;
    RunFrames(1);
    EXPECT_TRUE(m_Rider->IsRiding);
    m_Controls->StateFlag18 = true;
    RunFrames(1);
    EXPECT_FALSE(m_Controls->StateFlag18);
    RunFrames(3);
    EXPECT_FALSE(m_Rider->IsRiding);
    EXPECT_TRUE(m_Body->IsKinematic());
}
}

namespace
{
// The pending requests of the first step with the drive input held: request A unlocks only in the
// unlock scene, which no scene is unless it is named in the setting; request B ends the run and
// keeps riding.
class BikeRequestTest : public BikeForcesTest
{
protected:
    void TearDown() override
    {
        BikeForcesTest::TearDown();
        DestroySceneManager();
    }
    int32_t UnlockedFlags()
    {
        int32_t set = 0;
        for (const char* flag : GameNames::Bike::kUnlockSceneFlags)
            set += CloudPrefs::GetInt(System::String::New(flag).Get());
        return set;
    }
};

TEST_F(BikeRequestTest, RequestAUnlocksOnlyInTheNamedScene)
{
    CreateSceneManager();
    GetSceneManager().CreateInitialScene().name = "unlock_scene_for_tests";
    for (const char* setting : {"", "another_scene", "unlock_scene_for_tests"})
    {
        SCOPED_TRACE(testing::Message() << "setting '" << setting << "'");
        const bool unlocks = std::string(setting) == "unlock_scene_for_tests";
        m_Physics->unlockSceneName = System::String::New(setting);
        m_Controls->PendingRequestA = true;
        m_Controls->IsLocked = true;
        RunFrames(1);
        EXPECT_EQ(unlocks, !m_Controls->PendingRequestA);
        EXPECT_EQ(unlocks ? 12 : 0, UnlockedFlags());
        EXPECT_EQ(unlocks ? 1 : 0, m_Rider->RunCounter);
        // Without the unlock the held input starts the ride.
        EXPECT_EQ(!unlocks, m_Rider->IsRiding);
        TearDown();
        SetUp();
        CreateSceneManager();
        GetSceneManager().CreateInitialScene().name = "unlock_scene_for_tests";
    }
}

TEST_F(BikeRequestTest, RequestBEndsTheRunAndRides)
{
    m_Controls->PendingRequestB = true;
    m_Controls->IsLocked = true;
    RunFrames(1);
    EXPECT_FALSE(m_Controls->PendingRequestB);
    EXPECT_EQ(1, m_Rider->RunCounter);
    EXPECT_TRUE(m_Rider->IsHalted);
    EXPECT_TRUE(m_Rider->IsRiding);
    EXPECT_EQ(1, CloudPrefs::GetInt(System::String::New(GameNames::Bike::kRequestBFlag).Get()));
    EXPECT_EQ(0, UnlockedFlags());
}
}
