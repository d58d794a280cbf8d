// The rider state's rules on a started rig, driven call by call: which check group each sensor
// entry runs, the manual and body-state delays, the reset (with the lower bail layers closed when
// no lower bail will close them) and the start-up's failures and bail switch.
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "Tests/Game/Rider/RiderTestRig.h"

namespace
{
// The rider is halted in free fall, so neither sensor entry overwrites the contact flags and
// pending states that a case sets by hand. The delays the rules start still advance through
// RunFrames, which is how the cases time them.
class RiderRulesTest : public RiderSceneTest
{
protected:
    // A started rig falling in empty space, held by IsHalted so only the cases' calls act.
    void StartedRig()
    {
        MakeRig(Vector3f(0.0f, 50.0f, 0.0f));
        RunFrames(1);
        // Set after the first frame so that start-up runs unhalted. A case that drives the sensor
        // entries has to lower it again.
        m_Rider->IsHalted = true;
    }
    // Frames until the flag is set; -1 when it is not within a second.
    int FramesUntil(const bool& flag)
    {
        for (int frames = 0; frames <= 50; ++frames)
        {
            // The flag is a reference to the rider's own member, so each pass rereads what the
            // last frame did to it. It is tested before the first frame, so a flag that is already
            // set returns 0.
            if (flag)
                return frames;
            RunFrames(1);
        }
        // Callers need no timeout check of their own: a negative count falls below ExpectDelay's
        // lower bound for every delay used here.
        return -1;
    }
    // A delay may never end early, but may end up to one frame late because the flag is only seen
    // between frames. At 50 frames a second, 0.15 s ends on frame 8 (0.16 s), inside 0.149 to
    // 0.171; the extra 0.001 absorbs float rounding.
    static void ExpectDelay(int frames, float seconds)
    {
        EXPECT_GE(frames * kFrame, seconds - 0.001f);
        EXPECT_LE(frames * kFrame, seconds + kFrame + 0.001f);
    }
};

// The expected strings show the cadence. While riding, the primary entry runs a group on every
// second call, and the groups take turns. The late entry runs one only when the primary call
// before it did not: in "SASA" the first S runs group 1, its A is skipped, the second S rests and
// its A runs group 2.
TEST_F(RiderRulesTest, SensorEntriesRunTheirGroupsOnTheirCadence)
{
    StartedRig();
    const VornaEngine::Vector3 untouched {99.0f, 99.0f, 99.0f};
    // 'S' the primary entry, 'A' the late one; the result per call: '1', '2' or '-' (no group).
    struct Row
    {
        bool riding;
        const char* calls;
        const char* groups;
    };
    const Row rows[] = {
        {true, "SSSSSS", "1-2-1-"},
        {false, "SSSS", "----"},
        {true, "AAA", "121"},
        {false, "AAA", "121"},
        {true, "SASA", "1--2"},
        {true, "SSAS", "1-21"},
    };
    for (const Row& row : rows)
    {
        // StartedRig left the rider halted, which would turn every row into dashes.
        m_Rider->IsHalted = false;
        m_Rider->IsRiding = row.riding;
        // Both toggles carry over between calls, so each row starts from the same phase: the next
        // primary call is due to run, and group 1 comes first.
        m_Rider->stepToggle = false;
        m_Rider->groupToggle = true;
        std::string ran;
        for (const char* call = row.calls; *call != '\0'; ++call)
        {
            // The groups are recognised by what they write: group 1 replaces Velocity, group 2
            // replaces Speed. Both are put back to impossible-looking markers before each call so
            // that an earlier write is not counted twice.
            m_Rider->Velocity = untouched;
            m_Rider->Speed = -1.0f;
            if (*call == 'S')
                m_Rider->SensorUpdate();
            else
                m_Rider->SensorUpdateAlt();
            const bool group1 = m_Rider->Velocity.x != untouched.x;
            const bool group2 = m_Rider->Speed != -1.0f;
            // '!' stands for both groups in one call. No row expects it, so that case fails the
            // comparison.
            ran += group1 ? (group2 ? '!' : '1') : (group2 ? '2' : '-');
        }
        EXPECT_EQ(row.groups, ran) << row.calls << (row.riding ? " riding" : " not riding");
    }
    // Halted, neither entry runs a group.
    m_Rider->IsHalted = true;
    m_Rider->IsRiding = true;
    m_Rider->Speed = -1.0f;
    m_Rider->Velocity = untouched;
    m_Rider->SensorUpdate();
    m_Rider->SensorUpdateAlt();
    EXPECT_EQ(untouched.x, m_Rider->Velocity.x);
    EXPECT_EQ(-1.0f, m_Rider->Speed);
}

// The hold takes 0.5 s, shortened to 0.15 s by StateFlag44 or by either zone. BothWheelsOnLayer18
// cancels the shortening from StateFlag44, as the fifth row shows.
TEST_F(RiderRulesTest, ManualsHoldAfterTheirDelay)
{
    struct Row
    {
        bool onLayer18;
        bool zoneC;
        bool zoneD;
        bool bothOn18;
        float delay;
    };
    const Row rows[] = {
        {false, false, false, false, 0.5f}, {true, false, false, false, 0.15f}, {false, true, false, false, 0.15f},
        {false, false, true, false, 0.15f}, {true, false, false, true, 0.5f},   {false, false, false, true, 0.5f},
    };
    StartedRig();
    for (const Row& row : rows)
    {
        for (const bool onlyA : {true, false})
        {
            SCOPED_TRACE(testing::Message() << row.delay << (onlyA ? " on wheel A" : " on wheel B"));
            // Ends the manual held by the previous pass; a hold flag still up would make
            // FramesUntil return 0 and miss the delay.
            m_Rider->EndHeldTrick();
            m_Rider->IsRiding = true;
            m_Rider->StateFlag44 = row.onLayer18;
            m_Rider->InZoneC = row.zoneC;
            m_Rider->InZoneD = row.zoneD;
            m_Rider->BothWheelsOnLayer18 = row.bothOn18;
            // A contact flag is true when its sensor is clear, so the wheel that is down gets
            // false.
            m_Rider->Contact1 = !onlyA;
            m_Rider->Contact2 = onlyA;
            m_Rider->CheckManuals();
            // Only wheel A down is the manual held on wheel A, which counts as kind B.
            EXPECT_TRUE(onlyA ? m_Rider->manualBPending : m_Rider->manualAPending);
            ExpectDelay(FramesUntil(onlyA ? m_Rider->HeldTrickB : m_Rider->HeldTrickA), row.delay);
        }
    }
    // Both wheels down ends the held manual and closes it with the trick controller.
    // (closing banks scoring's running timer)
    m_Score->linkedActive = true;
    // Rate 100 times 2.0 elapsed is the 200 points expected once the manual closes.
    m_Score->linkedRate = 100;
    m_Score->linkedElapsed = 2.0f;
    // Compared as a difference, so points gathered by the manuals above do not matter.
    const float before = m_Score->comboPoints;
    m_Rider->Contact1 = m_Rider->Contact2 = false;
    m_Rider->CheckManuals();
    // The last pass of the loop was on wheel B, so kind A is the one held here.
    EXPECT_FALSE(m_Rider->HeldTrickA);
    EXPECT_FALSE(m_Rider->manualAPending);
    EXPECT_FALSE(m_Score->linkedActive);
    EXPECT_EQ(before + 200.0f, m_Score->comboPoints);
}

TEST_F(RiderRulesTest, BodyStatesFollowTheTouchPatternAfterTheirDelays)
{
    struct Row
    {
        const char* name;
        bool aTouches;
        bool bTouches;
        bool lowerColliding;
        // A pointer to member lets one loop wait on a different state per row; applied to the
        // rider it yields the live field that FramesUntil keeps rereading.
        bool RiderController::*state;
        float delay;
    };
    const Row rows[] = {
        {"both touch", true, true, false, &RiderController::BodyStateZ, 1.0f / 30.0f},
        {"both touch during a lower bail", true, true, true, &RiderController::BodyStateZ, 0.35f},
        {"only A touches", true, false, false, &RiderController::BodyStateY, 0.2f},
        {"only B touches", false, true, false, &RiderController::BodyStateX, 0.2f},
    };
    StartedRig();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_Rider->ClearBodyStates();
        // The first two rows both wait for BodyStateZ. Were it still set from the first, the
        // second would return at frame 0 instead of after 0.35 s.
        m_Rider->BodyStateZ = m_Rider->bodyStateYPending = m_Rider->bodyStateZPending = false;
        m_Rider->bodyClearTimerRunning = false;
        m_Rider->lowerLayersColliding = row.lowerColliding;
        m_Rider->Contact3 = !row.aTouches;
        m_Rider->Contact4 = !row.bTouches;
        m_Rider->CheckBodyStates();
        ExpectDelay(FramesUntil(m_Rider->*row.state), row.delay);
        // Clear again: 0.3 s later the body states are cleared.
        m_Rider->Contact3 = m_Rider->Contact4 = true;
        m_Rider->CheckBodyStates();
        EXPECT_TRUE(m_Rider->StateFlag56);
        // 16 frames are 0.32 s at 50 a second, just past the 0.3 s delay during which StateFlag56
        // stays up.
        RunFrames(16);
        EXPECT_FALSE(m_Rider->StateFlag56);
        EXPECT_FALSE(m_Rider->BodyStateX);
        EXPECT_FALSE(m_Rider->BodyStateY);
    }
    m_Rider->lowerLayersColliding = false;
}

TEST_F(RiderRulesTest, ResetClearsTheRunButKeepsWhatOutlivesIt)
{
    StartedRig();
    RiderController& rider = *m_Rider;
    rider.IsRiding = rider.IsHalted = rider.AirborneConfirmed = rider.HeldTrickA = rider.BodyStateZ = true;
    rider.ControlsReversed = rider.StateFlag06 = rider.SamplePose = rider.InZoneC = rider.ActionBlocked = true;
    // The opposite of what the reset leaves, which is wheels down and body clear, so all four
    // flags have to change.
    rider.Contact1 = rider.Contact2 = true;
    rider.Contact3 = rider.Contact4 = false;
    rider.JumpCount = 3;
    rider.StateValue10 = 7;
    rider.StateFlag59 = 1;
    rider.PoseValue = 2.0f;
    rider.TakeoffTimeA = 4.0f;
    rider.flipADone = rider.FacingReversed = true;
    rider.RunCounter = 5;
    // The reset also reaches into the wheel sensors, whose layer records would otherwise describe
    // the previous run.
    m_WheelA->onLayer9 = m_WheelB->onLayer18 = true;
    m_WheelB->lastLayer = 9;
    rider.ResetState();
    EXPECT_FALSE(rider.Contact1);
    EXPECT_FALSE(rider.Contact2);
    EXPECT_TRUE(rider.Contact3);
    EXPECT_TRUE(rider.Contact4);
    for (const bool flag : {rider.IsRiding, rider.IsHalted, rider.AirborneConfirmed, rider.HeldTrickA, rider.BodyStateZ,
                            rider.ControlsReversed, rider.StateFlag06, rider.SamplePose, rider.InZoneC, rider.ActionBlocked,
                            m_WheelA->onLayer9, m_WheelB->onLayer18})
        EXPECT_FALSE(flag);
    EXPECT_EQ(0, rider.JumpCount);
    EXPECT_EQ(0, rider.StateValue10);
    EXPECT_EQ(0, rider.StateFlag59);
    EXPECT_EQ(0, m_WheelB->lastLayer);
    EXPECT_EQ(0.0f, rider.PoseValue);
    EXPECT_EQ(0.0f, rider.TakeoffTimeA);
    // The completed flip, the facing and the run counter survive a reset.
    EXPECT_TRUE(rider.flipADone);
    EXPECT_TRUE(rider.FacingReversed);
    EXPECT_EQ(5, rider.RunCounter);
    EXPECT_FALSE(LayersCollide(RiderController::kRiderLayer, RiderController::kUpperBailLayer));
}

TEST_F(RiderRulesTest, ResetClosesTheLowerBailLayersUnlessALowerBailWillCloseThem)
{
    StartedRig();
    const int rider = RiderController::kRiderLayer;
    const int lower = RiderController::kLowerBailLayer;
    // An interrupted lower bail: its coroutine already stopped, the layers left colliding.
    m_Rider->lowerLayersColliding = true;
    // The last argument is "ignore", so false makes the two layers collide.
    VornaEngine::Physics::IgnoreLayerCollision(rider, lower, false);
    m_Rider->ResetState();
    EXPECT_FALSE(LayersCollide(rider, lower));
    // A running lower bail keeps them until it ends.
    m_Rider->lowerLayersColliding = m_Rider->lowerBailRunning = true;
    VornaEngine::Physics::IgnoreLayerCollision(rider, lower, false);
    // The coroutine has to be really running: the reset leaves the layers open because of
    // lowerBailRunning, and only the coroutine closes them afterwards.
    m_Rider->StartCoroutineByName(System::String::New("LowerBail").Get());
    m_Rider->ResetState();
    EXPECT_TRUE(LayersCollide(rider, lower));
    RunFrames(12);
    EXPECT_FALSE(LayersCollide(rider, lower));
}

TEST_F(RiderRulesTest, AirTimesAndSmallOperations)
{
    StartedRig();
    RunFrames(10);
    m_Rider->Contact1 = false;
    m_Rider->TakeoffTimeA = 0.0f;
    EXPECT_EQ(-1.0f, m_Rider->GetAirTimeA());
    m_Rider->Contact2 = true;
    // Air time is the clock minus the takeoff time, so a takeoff 0.25 s ago reads 0.25.
    m_Rider->TakeoffTimeB = VornaEngine::Time::GetTime() - 0.25f;
    EXPECT_NEAR(0.25f, m_Rider->GetAirTimeB(), 1e-4f);
    EXPECT_GT(VornaEngine::Time::GetTime(), 0.0f);
    m_Rider->IsRiding = true;
    m_Rider->PoseValue = 3.0f;
    // Halting drops the pose value but leaves the rider riding.
    m_Rider->SetHalted();
    EXPECT_TRUE(m_Rider->IsHalted);
    EXPECT_TRUE(m_Rider->IsRiding);
    EXPECT_EQ(0.0f, m_Rider->PoseValue);
    m_Rider->IncrementJumpCount();
    EXPECT_EQ(1, m_Rider->get_JumpCount());
    m_Rider->set_StateValue10(4);
    EXPECT_EQ(4, m_Rider->StateValue10);
    EXPECT_EQ(RiderController::kProbeMask, m_Rider->probeMask);
    EXPECT_EQ((1 << 13) | (1 << 18) | (1 << 28), RiderController::kProbeMask);
    // The rider itself serves as the item, since only the count is checked.
    m_Rider->AddItem(m_Rider);
    EXPECT_EQ(1, m_Rider->get_Items()->GetCount());
    m_Rider->ClearItems();
    EXPECT_EQ(0, m_Rider->get_Items()->GetCount());
}

// Bail checks are on when the option flag is set or the preference is exactly 1; a preference of 2
// does not count. Start runs again on the same rig for each row, so it must also switch the checks
// off, as between the second and third rows.
TEST_F(RiderRulesTest, StartUpTakesTheBailSwitchAndFailsWithoutItsObjects)
{
    struct Row
    {
        bool flag;
        int preference;
        bool enabled;
    };
    const Row rows[] = {{false, 1, true}, {true, 0, true}, {false, 0, false}, {false, 2, false}, {true, 2, true}};
    MakeRig(Vector3f(0.0f, 50.0f, 0.0f));
    for (const Row& row : rows)
    {
        GameDataManager::s_Instance->option1Enabled = row.flag;
        m_Preferences.SetInt(GameNames::Rider::kBailsKey, row.preference);
        m_Rider->Start();
        EXPECT_EQ(row.enabled, m_Rider->bailChecksEnabled) << row.flag << " " << row.preference;
    }
    EXPECT_EQ(Vector3f(0.0f, 50.0f, 0.0f).y, m_Rider->StartPosition.y);
    EXPECT_EQ(-5.0f, m_Rider->MarkerStartPosition.x);
    EXPECT_EQ(m_Tricks, m_Rider->trickController.Get());

    // Only a null reference counts as the expected failure; another exception type passes through
    // the lambda and fails the test.
    auto raisesNullReference = [&] {
        try
        {
            m_Rider->Start();
        }
        catch (const Managed::Thrown<System::NullReferenceException>&)
        {
            return true;
        }
        return false;
    };
    // A missing sensor object.
    m_WheelA->GetGameObject()->SetName(System::String::New("Elsewhere").Get());
    EXPECT_TRUE(raisesNullReference());
    // The name is restored first, so the next failure can come only from the absent singleton.
    m_WheelA->GetGameObject()->SetName(System::String::New(GameNames::Rider::kWheelSensorA).Get());
    // A missing game data singleton.
    Managed::Ref<GameDataManager> kept = GameDataManager::s_Instance;
    GameDataManager::s_Instance = nullptr;
    EXPECT_TRUE(raisesNullReference());
    // The instance is static, so the null would otherwise outlast this check.
    GameDataManager::s_Instance = kept;
}
}

namespace
{
// Pitch samples (degrees, angular speed) through one airtime: the windows are strict and a
// completed flip of one kind blocks the other's start.
TEST_F(RiderRulesTest, FlipWindowsAreStrictAndOneKindBlocksTheOther)
{
    struct Sample
    {
        float pitch;
        float speed;
    };
    struct Row
    {
        const char* name;
        std::vector<Sample> samples;
        int reportsA;
        int reportsB;
    };
    const std::vector<Row> rows = {
        {"forward loop", {{60, 1}, {150, 1}, {201, 1}}, 1, 0},
        {"start on the window's edge", {{45, 1}, {110, 1}, {201, 1}}, 0, 0},
        {"end on the bound", {{60, 1}, {200, 1}}, 0, 0},
        {"reversed before the end", {{60, 1}, {150, -1}, {201, 1}}, 0, 0},
        {"backward loop", {{300, -1}, {200, -1}, {149, -1}}, 0, 1},
        {"backward after a forward loop", {{60, 1}, {201, 1}, {300, -1}, {149, -1}}, 1, 0},
        {"two forward loops", {{60, 1}, {201, 1}, {60, 1}, {201, 1}}, 2, 0},
    };
    StartedRig();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_Rider->Contact1 = m_Rider->Contact2 = m_Rider->Contact3 = m_Rider->Contact4 = true;
        // Each row is an airtime of its own; a completed flip left from the row before would block
        // the other kind.
        m_Rider->flipAArmed = m_Rider->flipBArmed = m_Rider->flipADone = m_Rider->flipBDone = false;
        // The report counters run on across rows, so each row is judged by their increase.
        const int reportsA = FlipReportsA();
        const int reportsB = FlipReportsB();
        for (const Sample& sample : row.samples)
        {
            m_Rider->DetectFlipAt(sample.pitch, sample.speed);
            EXPECT_FALSE(m_Rider->flipAArmed && m_Rider->flipBArmed);
        }
        EXPECT_EQ(row.reportsA, FlipReportsA() - reportsA);
        EXPECT_EQ(row.reportsB, FlipReportsB() - reportsB);
    }
    // A touch with nothing armed forgets the completed flips.
    m_Rider->Contact1 = false;
    m_Rider->flipADone = true;
    m_Rider->DetectFlipAt(60, 1);
    EXPECT_FALSE(m_Rider->flipADone);
    // Pitch 60 while rising would arm a flip in the air, but not with a wheel down.
    EXPECT_FALSE(m_Rider->flipAArmed);
}
}
