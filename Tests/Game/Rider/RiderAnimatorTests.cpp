// The rider animator on the bike rig: the pitch pose follows the bike's pitch, the body bone gets
// its lean (and its twist only with a twist direction), and the wheel models spin except on the
// two oldest device generations.
#include <cmath>

#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/AnimationState.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Game/Rider/BikeTestRig.h"

using ridertest::ManagedObject;

namespace
{
namespace Clips = GameNames::RiderAnimation;

// An angle in degrees brought into (−180, 180].
float Signed(float degrees)
{
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

TEST(RiderAnimatorPitchTest, PitchMapsToThePoseClipsNormalizedTime)
{
    const std::pair<float, float> rows[] = {{0.0f, 0.5f}, {60.0f, 1.0f}, {180.0f, 0.5f}, {300.0f, 0.0f}, {360.0f, 0.5f}, {120.0f, 0.75f}};
    for (const auto& [pitch, normalized] : rows)
        EXPECT_NEAR(normalized, RiderAnimator::PitchToFrame(pitch) / RiderAnimator::kPoseFrames, 1e-3f) << "pitch " << pitch;
    // The manual's frames.
    EXPECT_EQ(10.0f, RiderAnimator::ManualFrame(20.0f));
    EXPECT_EQ(32.0f, RiderAnimator::ManualFrame(90.0f));
    EXPECT_EQ(2.0f, RiderAnimator::ManualFrame(200.0f));
    EXPECT_EQ(1.0f, RiderAnimator::ManualFrame(280.0f));
}

class RiderAnimatorTest : public BikeSceneTest
{
protected:
    void TearDown() override
    {
        BikeSceneTest::TearDown();
        SetDeviceGenerationForTests(-1);
    }
    void MakeFloatingRig()
    {
        MakeBikeRig(Vector3f(0.0f, 20.0f, 0.0f));
        StartRig();
    }
    float PoseTime(const char* clip)
    {
        VornaEngine::Animation& animation = *ManagedObject(*m_Model).GetComponent<VornaEngine::Animation>();
        return animation.GetState(System::String::New(clip).Get())->GetNormalizedTime();
    }
    VornaEngine::Transform& PoseTransform()
    {
        return *ManagedObject(*m_Bike).GetTransform()->Find(System::String::New(GameNames::Rider::kPoseObject).Get());
    }
};

TEST_F(RiderAnimatorTest, ThePitchPoseFollowsTheRidersBody)
{
    MakeFloatingRig();
    const std::pair<float, float> rows[] = {{0.0f, 0.5f}, {60.0f, 1.0f}, {180.0f, 0.5f}, {300.0f, 0.0f}, {30.0f, 0.75f}};
    for (const auto& [pitch, normalized] : rows)
    {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        // Both wheels down and not falling: the pitch clip, not the slow one.
        FloatWithFlags(false, false, true, true);
        // Fast enough that the stall watch leaves the run alone.
        m_Rider->Velocity = VornaEngine::Vector3{10.0f, 0.0f, 0.0f};
        for (int i = 0; i < 150; ++i)
        {
            m_Body->SetVelocity(Vector3f(0.0f, 0.0f, 0.0f));
            PoseTransform().SetEulerAngles(VornaEngine::Vector3{0.0f, 0.0f, pitch});
            RunFrames(1);
        }
        EXPECT_NEAR(normalized, PoseTime(Clips::kPitchClip), 2e-3f);
    }
    // Spinning fast the follow lets go and the pose settles to its rest frame.
    for (int i = 0; i < 150; ++i)
    {
        m_Body->SetAngularVelocity(Vector3f(0.0f, 0.0f, 6.0f));
        RunFrames(1);
    }
    EXPECT_NEAR(RiderAnimator::kRestPose, PoseTime(Clips::kPitchClip), 2e-3f);
}

TEST_F(RiderAnimatorTest, WithoutATwistDirectionTheBoneGetsOnlyTheLean)
{
    struct Row
    {
        int32_t twist;
        bool twists;
    };
    for (const Row row : {Row {0, false}, Row {1, true}})
    {
        SCOPED_TRACE(testing::Message() << "StateValue10 " << row.twist);
        MakeFloatingRig();
        // The trick controller would end the sampled pose of a settled spin.
        m_Tricks->SetEnabled(false);
        FloatWithFlags(true, true, true, true);
        // Pitched back past 150: the lean builds; sampling the pose below 180 with all clear
        // twists only with a direction.
        ManagedObject(*m_Bike).GetTransform()->SetEulerAngles(VornaEngine::Vector3{0.0f, 0.0f, 200.0f});
        m_Rider->StateValue10 = row.twist;
        m_Rider->SamplePose = true;
        m_Rider->PoseYaw = 90.0f;
        VornaEngine::Transform& bone = *ManagedObject(*m_BodyBone).GetTransform();
        bone.SetLocalEulerAngles(VornaEngine::Vector3{0.0f, 0.0f, 0.0f});
        RunFrames(1);
        const float lean = -150.0f * kStep;
        EXPECT_NEAR(lean, m_Animator->leanBack, 1e-4f);
        const VornaEngine::Vector3 euler = bone.GetLocalEulerAngles();
        if (row.twists)
        {
            const float twist = 140.0f * kStep;
            EXPECT_NEAR(twist, m_Animator->twistAngle, 1e-4f);
            EXPECT_NEAR(-0.5f * twist, Signed(euler.x), 1e-2f);
            EXPECT_NEAR(-0.5f * twist, Signed(euler.y), 1e-2f);
        }
        else
        {
            EXPECT_EQ(0.0f, m_Animator->twistAngle);
            EXPECT_NEAR(0.0f, Signed(euler.x), 1e-3f);
            EXPECT_NEAR(0.0f, Signed(euler.y), 1e-3f);
            EXPECT_NEAR(-lean, Signed(euler.z), 1e-3f);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(RiderAnimatorTest, TheWheelModelsSpinExceptOnGenerations8And9)
{
    for (const int32_t generation : {22, 8, 9})
    {
        SCOPED_TRACE(testing::Message() << "generation " << generation);
        SetDeviceGenerationForTests(generation);
        MakeFloatingRig();
        EXPECT_EQ(generation != 8 && generation != 9, m_Animator->wheelSpinEnabled);
        FloatWithFlags(false, false, true, true);
        m_Body->SetVelocity(Vector3f(6.0f, 0.0f, 0.0f));
        RunFrames(5);
        // Rolling at 6 the wheels travel 0.1 a step.
        EXPECT_NEAR(0.1f, m_Animator->wheelASpeed, 1e-3f);
        EXPECT_NEAR(0.1f, m_Animator->wheelBSpeed, 1e-3f);
        const Quaternionf rotation = m_WheelModelB->GetTransform()->GetLocalRotation();
        const bool turned = std::fabs(rotation.w) < 0.9999f;
        EXPECT_EQ(m_Animator->wheelSpinEnabled, turned);
        TearDown();
        SetUp();
    }
}

TEST_F(RiderAnimatorTest, TheRideStartClipHoldsTheFollowUntilItHasPlayed)
{
    MakeFloatingRig();
    m_Animator->BeginRideClip();
    EXPECT_TRUE(m_Rider->StateFlag07);
    // The ride-start clip (0.5 s at speed 2.7) releases 90 % of its length later.
    RunFrames(3);
    EXPECT_TRUE(m_Rider->StateFlag07);
    RunFrames(20);
    EXPECT_FALSE(m_Rider->StateFlag07);
    EXPECT_TRUE(m_Rider->StateFlag03);
    m_Animator->PlayCelebration();
    EXPECT_TRUE(m_Animator->busy);
    // A reset during the celebration stops its timer and clears the flag with it.
    m_Animator->ResetAnimation();
    EXPECT_FALSE(m_Animator->busy);
    EXPECT_FALSE(m_Rider->StateFlag07);
    EXPECT_TRUE(ManagedObject(*m_Model).GetComponent<VornaEngine::Animation>()->IsPlaying(System::String::New(Clips::kIdleClip).Get()));
}
}

namespace
{
TEST_F(RiderAnimatorTest, ACutShortBailWobblesTheYawAndStraightensIt)
{
    for (const bool lower : {true, false})
    {
        SCOPED_TRACE(lower ? "lower bail" : "upper bail");
        MakeFloatingRig();
        FloatWithFlags(true, true, true, true);
        (lower ? m_Rider->LowerBailInterrupted : m_Rider->UpperBailInterrupted) = true;
        RunFrames(15);
        EXPECT_TRUE(lower ? m_Animator->lowerWobbleDone : m_Animator->upperWobbleDone);
        // The wobble turns the yaw 5 degrees, one way for each bail.
        EXPECT_NEAR(lower ? -5.0f : 5.0f, Signed(ManagedObject(*m_Bike).GetTransform()->GetEulerAngles().y), 0.05f);
        (lower ? m_Rider->LowerBailInterrupted : m_Rider->UpperBailInterrupted) = false;
        RunFrames(30);
        EXPECT_FALSE(m_Animator->lowerWobbleDone || m_Animator->upperWobbleDone);
        EXPECT_NEAR(0.0f, Signed(ManagedObject(*m_Bike).GetTransform()->GetEulerAngles().y), 0.05f);
        TearDown();
        SetUp();
    }
}

TEST_F(RiderAnimatorTest, TheStartSequencePlaysOneStartClipWithBothWheelsDown)
{
    MakeFloatingRig();
    FloatWithFlags(false, false, true, true);
    m_Rider->IsStarting = true;
    RunFrames(1);
    EXPECT_TRUE(m_Rider->StartRequested);
    VornaEngine::Animation& animation = *ManagedObject(*m_Model).GetComponent<VornaEngine::Animation>();
    int playing = 0;
    for (const char* clip : Clips::kStartClips)
        playing += animation.IsPlaying(System::String::New(clip).Get()) ? 1 : 0;
    EXPECT_EQ(1, playing);
    // Without the challenge met it is clip C or D, at speed 2.
    const bool c = animation.IsPlaying(System::String::New(Clips::kStartClips[2]).Get());
    const bool d = animation.IsPlaying(System::String::New(Clips::kStartClips[3]).Get());
    EXPECT_TRUE(c || d);
    EXPECT_EQ(2.0f, animation.GetState(System::String::New(Clips::kStartClips[c ? 2 : 3]).Get())->GetSpeed());
}
}
