// The head look rig over frames of 0.02 s on a spine-neck-head chain, and the look-at turner: the
// signed angle about an axis; a target 100 degrees aside bending the chain by 70 (and away with a
// negative scale); a target in the dead zone easing the bend back to 0; three bones of weight 1
// sharing the bend so the head turns by all of it; steady joints keeping (or not) the direction
// to their first child; a paused frame changing nothing; the turner looking at a camera at
// exactly its limit and turning back to its start pose for one behind.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/StockScripts/HeadLookRig.h"
#include "Game/StockScripts/OrbitLookCamera.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Misc/TimeManager.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace
{
using VornaEngine::Quaternion;
using VornaEngine::Transform;
using VornaEngine::Vector3;
constexpr uint32_t kMainCameraTag = 5;

class HeadLookRigTest : public WorldTest
{
protected:
    // Root, then spine, neck and head one unit above each other, the head's nose one unit ahead.
    void SetUp() override
    {
        m_Root = MakeObject("Rig").GetTransform();
        Managed::Ref<Transform> parent = m_Root;
        for (Managed::Ref<Transform>* bone : {&m_Spine, &m_Neck, &m_Head, &m_Nose})
        {
            *bone = MakeObject("Bone").GetTransform();
            (*bone)->SetParentWithDefaults(parent.Get());
            (*bone)->SetLocalPosition(bone == &m_Nose ? Vector3{0, 0, 1} : Vector3{0, 1, 0});
            parent = *bone;
        }
        m_Rig = m_Root->GetGameObject()->AddComponentOfType<HeadLookRig>().Get();
        m_Chain = Managed::New<BendChain>();
        m_Chain->firstBone = m_Spine;
        m_Chain->lastBone = m_Head;
        m_Rig->bendChains = System::Array::NewOf<Managed::Ref<BendChain>>(1);
        m_Rig->bendChains->SetRef(0, m_Chain.Get());
        m_Rig->steadyJoints = System::Array::NewOf<Managed::Ref<SteadyJoint>>(0);
    }
    // A target ten units from the head, the angle (degrees) to the right of straight ahead.
    void LookAside(float degrees)
    {
        const float a = degrees * 3.14159265f / 180.0f;
        m_Rig->lookTarget = Vector3::Add(m_Head->GetPosition(), Vector3{10.0f * std::sin(a), 0.0f, 10.0f * std::cos(a)});
    }
    static float Yaw(Transform& bone)
    {
        const Vector3 f = bone.GetForwardAxis();
        return std::atan2(f.x, f.z) * 57.2957795f;
    }

    Managed::Ref<Transform> m_Root, m_Spine, m_Neck, m_Head, m_Nose;
    HeadLookRig* m_Rig = nullptr;
    Managed::Ref<BendChain> m_Chain;
};

TEST_F(HeadLookRigTest, TheSignedAngleIsSeenAlongTheAxis)
{
    struct Case
    {
        Vector3 from, to, axis;
        float degrees;
    };
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 90.0f},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, -90.0f},
        {{0, 0, 1}, {1, 5, 1}, {0, 1, 0}, 45.0f},  // the part along the axis is left out
        {{0, 0, 1}, {1, 0, 0}, {0, 0, 0}, 90.0f},  // no axis: the plain angle
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.degrees, HeadLookRig::SignedAngleAbout(c.from, c.to, c.axis), 1e-3f) << c.to.x << " " << c.to.y;
}

TEST_F(HeadLookRigTest, ATargetFarAsideBendsTheChainByItsTrailAndANegativeScaleBendsAway)
{
    for (float scale : {0.6f, -0.6f})
    {
        m_Chain->bendScale = scale;
        m_Rig->resetToStoredPose = true;
        LookAside(100.0f);
        RunFrames(1);
        m_Chain->currentYaw = 0.0f;
        // Defaults: beyond no dead zone 100 × 0.6 = 60, but never trailing by more than 30: 70.
        RunFrames(150);
        EXPECT_NEAR(scale > 0 ? 70.0f : -70.0f, m_Chain->currentYaw, 0.05f) << scale;
        EXPECT_NEAR(scale > 0 ? 70.0f : -70.0f, Yaw(*m_Head), 0.2f) << scale;
    }
}

TEST_F(HeadLookRigTest, ATargetInsideTheDeadZoneLetsTheBendEaseBackToZero)
{
    m_Chain->deadZoneAngle = 30.0f;
    m_Chain->maxTrailAngle = 200.0f;
    LookAside(20.0f);
    RunFrames(1);
    m_Chain->currentYaw = 40.0f;
    RunFrames(150);
    EXPECT_NEAR(0.0f, m_Chain->currentYaw, 1e-3f);
    EXPECT_NEAR(0.0f, m_Chain->currentPitch, 1e-3f);
}

TEST_F(HeadLookRigTest, ThreeBonesShareTheBendAndTheHeadTurnsByAllOfIt)
{
    m_Chain->followRate = 50.0f;
    // Each frame starts from the stored pose, as an animated character's does.
    m_Rig->resetToStoredPose = true;
    LookAside(100.0f);
    RunFrames(2);
    ASSERT_EQ(3, m_Chain->boneCount);
    EXPECT_NEAR(70.0f, m_Chain->currentYaw, 1e-3f) << "a follow of 50 × 0.02 takes the whole way";
    EXPECT_NEAR(70.0f / 3.0f, Yaw(*m_Spine), 0.05f);
    EXPECT_NEAR(70.0f * 2.0f / 3.0f, Yaw(*m_Neck), 0.05f);
    EXPECT_NEAR(70.0f, Yaw(*m_Head), 0.05f);
}

TEST_F(HeadLookRigTest, SteadyJointsKeepTheirDirectionOrFollowTheBend)
{
    for (float follow : {0.0f, 1.0f})
    {
        Managed::Ref<SteadyJoint> joint = Managed::New<SteadyJoint>();
        joint->bone = m_Head;
        joint->followWeight = follow;
        m_Rig->steadyJoints = System::Array::NewOf<Managed::Ref<SteadyJoint>>(1);
        m_Rig->steadyJoints->SetRef(0, joint.Get());
        m_Rig->resetToStoredPose = true;
        m_Chain->followRate = 50.0f;
        LookAside(100.0f);
        RunFrames(2);
        const Vector3 nose = Vector3::Subtract(m_Nose->GetPosition(), m_Head->GetPosition());
        if (follow == 0.0f)
            EXPECT_NEAR(1.0f, nose.z, 1e-3f) << "the nose still points ahead";
        else
            EXPECT_NEAR(std::sin(70.0f * 3.14159265f / 180.0f), nose.x, 1e-3f) << "the nose turned with the chain";
    }
}

TEST_F(HeadLookRigTest, APausedFrameLeavesTheBonesAndTheSmoothingAsTheyWere)
{
    LookAside(100.0f);
    RunFrames(5);
    const float yaw = m_Chain->currentYaw;
    const Quaternion head = m_Head->GetRotation();
    GetTimeManager().SetTimeScale(0.0f);
    RunFrames(5);
    EXPECT_EQ(yaw, m_Chain->currentYaw);
    EXPECT_TRUE(Quaternion::OperatorEquals(head, m_Head->GetRotation()));
}

class OrbitLookCameraTest : public WorldTest
{
protected:
    void SetUp() override
    {
        VornaEngine::GameObject& cameraObject = MakeObject("Watching Camera");
        cameraObject.AddComponentOfType<VornaEngine::Camera>();
        static_cast<::GameObject*>(cameraObject.GetCachedPtr())->SetTag(kMainCameraTag);
        m_Camera = cameraObject.GetTransform();
        VornaEngine::GameObject& body = MakeObject("Body");
        m_Head = MakeObject("Head").GetTransform();
        m_Head->SetParentWithDefaults(body.GetTransform().Get());
        m_Head->SetEulerAngles(Vector3{0.0f, 10.0f, 0.0f});
        m_Turner = body.AddComponentOfType<OrbitLookCamera>().Get();
        m_Turner->turningObject = m_Head->GetGameObject();
    }
    // The camera ten units from the head at the yaw (degrees) from the body's forward.
    void CameraAt(float degrees)
    {
        const float a = degrees * 3.14159265f / 180.0f;
        m_Camera->SetPosition(Vector3{10.0f * std::sin(a), 0.0f, 10.0f * std::cos(a)});
    }

    Managed::Ref<Transform> m_Camera;
    Managed::Ref<Transform> m_Head;
    OrbitLookCamera* m_Turner = nullptr;
};

TEST_F(OrbitLookCameraTest, ACameraAtTheLimitIsLookedAtAndOneBehindLetsTheHeadTurnBack)
{
    CameraAt(50.0f);
    RunFrames(120);
    const Vector3 toCamera = Vector3::NormalizeVector(Vector3::Subtract(m_Camera->GetPosition(), m_Head->GetPosition()));
    const Quaternion offset = m_Turner->restOffset;
    const Vector3 expected = Quaternion::LookRotationWorldUp(toCamera) * offset * Vector3::GetForward();
    const Vector3 forward = m_Head->GetForwardAxis();
    EXPECT_NEAR(expected.x, forward.x, 1e-3f);
    EXPECT_NEAR(expected.z, forward.z, 1e-3f);

    CameraAt(180.0f);
    RunFrames(120);
    EXPECT_NEAR(10.0f, m_Head->GetEulerAngles().y, 0.05f) << "back to its start pose on the body";
}

TEST_F(OrbitLookCameraTest, APausedFrameWritesTheRotationBackUnchanged)
{
    CameraAt(20.0f);
    RunFrames(3);
    const Quaternion before = m_Head->GetRotation();
    GetTimeManager().SetTimeScale(0.0f);
    RunFrames(3);
    EXPECT_TRUE(Quaternion::OperatorEquals(before, m_Head->GetRotation()));
}
}
