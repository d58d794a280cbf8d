// An animator applying root motion to a game object with a rigid body: the body takes the motion
// (a kinematic one moves by the frame's delta) and the animator leaves the transform alone.
#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/GenericClipBaker.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Tests/Runtime/Animation/ControllerTestSupport.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"
#include "Tests/Runtime/Physics/PhysicsTestSupport.h"

namespace
{
// Runs an animator by hand for half a second and compares three readings: the root motion it
// reports, the rigid body's position and the transform's position. The fixture adds a time manager
// and an animation binding cache to the physics fixture, and Walk builds the clip in code, so no
// asset is loaded. Clips and controllers go into m_Assets, which TearDown destroys after the base
// teardown and before the binding cache.
class AnimatorRootMotionTest : public PhysicsObjectsTest
{
protected:
    void SetUp() override
    {
        PhysicsObjectsTest::SetUp();
        m_Time = InstallTimeManagerForTests();
        CreateAnimationBindingCache();
    }
    void TearDown() override
    {
        PhysicsObjectsTest::TearDown();
        for (Object* object : m_Assets)
            DestroyObjectHighLevel(object);
        DestroyAnimationBindingCache();
        // The slot is emptied before the manager is destroyed, so a lookup through the context
        // can't return a dead pointer.
        SetManagerInContext(kTimeManagerSlot, nullptr);
        m_Time->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Time);
    }

    // A looping clip moving the root forward two units a second.
    AnimationClip& Walk()
    {
        auto* clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->m_WrapMode = 2;
        // Only w of the rotation gets a curve, held at 1, so the motion never turns.
        for (auto [attribute, from, to] : {std::tuple{"MotionT.z", 0.0f, 2.0f}, std::tuple{"MotionQ.w", 1.0f, 1.0f}})
        {
            FloatCurve& curve = clip->m_FloatCurves.emplace_back();
            curve.attribute = attribute;
            curve.classID = Animator::kClassID;
            curve.curve.AddKey(Keyframe(0.0f, from));
            curve.curve.AddKey(Keyframe(1.0f, to));
        }
        // Baking works from the float curves, so both must be in place by now.
        EXPECT_TRUE(BakeGenericMuscleClip(*clip));
        clip->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        m_Assets.push_back(clip);
        return *clip;
    }

    TimeManager* m_Time = nullptr;
    std::vector<Object*> m_Assets;
};

TEST_F(AnimatorRootMotionTest, AKinematicBodyTakesTheMotionAndTheTransformIsNotWrittenByTheAnimator)
{
    AnimationClip& walk = Walk();
    Kinetra::ControllerDescription description;
    Kinetra::LayerDescription layer;
    layer.stateMachine = 0;
    description.layers = {layer};
    description.stateMachines = {Machine({ClipState("Walk", 0)})};
    TestAnimatorController& controller = TestAnimatorController::Make(description, {&walk});
    m_Assets.push_back(&controller);

    GameObject& rider = Make("Rider");
    auto& body = Add<Rigidbody>(rider);
    body.SetIsKinematic(true);
    auto& animator = Add<Animator>(rider);
    animator.SetApplyRootMotion(true);
    animator.SetRuntimeAnimatorController(&controller);
    animator.UpdateFromScript(0.5f);
    // Half a second is midway between the keys at 0 and 1, so z is midway from 0 to 2.
    EXPECT_NEAR(animator.GetRootMotion().deltaPosition.z, 1.0f, 1e-3f);
    EXPECT_NEAR(body.GetPosition().z, 1.0f, 1e-3f) << "the body moved by the delta";
    EXPECT_NEAR(rider.QueryComponent<Transform>()->GetPosition().z, 0.0f, 1e-5f) << "until the physics writes it back";
}
}
