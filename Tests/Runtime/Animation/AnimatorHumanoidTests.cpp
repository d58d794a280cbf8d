// The Animator's humanoid path: an animator over the test rig's human avatar is human, and calls
// "OnAnimatorIK" with the layer's index only for a layer that asks for an IK pass, after the root
// motion's "OnAnimatorMove"; and the content builder's human figure walking through an animator:
// its muscle pose placing hands and feet, its foot goal reached by the IK and its body's motion
// moving the figure's object.
#include <gtest/gtest.h>

#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Animation/AnimationTestScripts.h"
#include "Tests/Runtime/Animation/AvatarRigForTests.h"
#include "Tests/Runtime/Animation/ControllerFixture.h"
#include "Tools/ContentBuilder/Assets/AvatarContent.h"

namespace
{
using namespace Kinetra;

class AnimatorHumanoidTest : public ControllerTest
{
protected:
    Avatar& MakeHumanAvatar()
    {
        AvatarConstant* constant = NewAvatarConstant(m_Rig.avatar, m_Rig.avatarPose, m_Rig.avatarPose, m_Rig.rig.human, nullptr, -1, xform(),
                                                     m_Rig.rig.allocator);
        auto* avatar = static_cast<Avatar*>(Object::Produce(Avatar::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        avatar->SetName("Human");
        EXPECT_TRUE(avatar->SetConstant(*constant, {{5000u, "Extra"}, {1000u, "Extra/Rig"}, {9u, "Extra/Other"}}));
        avatar->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        m_Objects.push_back(avatar->GetInstanceID());
        return *avatar;
    }
    AvatarRigForTests m_Rig;
};

TEST_F(AnimatorHumanoidTest, OnlyALayerWithAnIKPassCallsOnAnimatorIK)
{
    Avatar& avatar = MakeHumanAvatar();
    ASSERT_TRUE(avatar.IsHuman());
    for (bool ikPass : {true, false})
    {
        ControllerDescription description;
        LayerDescription layer = Layer(0);
        layer.ikPass = ikPass;
        description.layers = {layer};
        description.stateMachines = {Machine({ClipState("Stand", 0)})};
        TestAnimatorController& controller = MakeController(description, {&MakeSlideClip("Stand")});
        GameObject& object = MakeObject(ikPass ? "IK" : "NoIK");
        auto& animator = *static_cast<Animator*>(AddComponentByClassID(object, Animator::kClassID));
        animator.SetAvatar(&avatar);
        animator.SetRuntimeAnimatorController(&controller);
        AddScript(object, "Mover");
        AnimationScriptNotes().clear();
        animator.UpdateFromScript(0.1f);
        EXPECT_TRUE(animator.IsHuman());
        // The root motion's call comes in the controller phase, the IK pass after the pose's retargeting.
        const std::vector<std::string> expected =
            ikPass ? std::vector<std::string>{"Mover.OnAnimatorMove", "Mover.OnAnimatorIK 0"} : std::vector<std::string>{"Mover.OnAnimatorMove"};
        EXPECT_EQ(AnimationScriptNotes(), expected) << ikPass;
    }
}

class HumanFigureTest : public ControllerTest
{
protected:
    // The figure's bones as objects below a root at the origin, each at its rest place.
    Transform& MakeFigure()
    {
        Transform& root = MakeRoot("Figure");
        for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
        {
            const HumanFigureBone& rest = kHumanFigureBones[bone];
            Transform& parent = rest.parent < 0 ? root : *m_Bones[size_t(rest.parent)];
            Transform& child = AddChild(parent, HumanBoneName(bone));
            child.SetLocalPosition(Vector3f(rest.x, rest.y, rest.z));
            m_Bones.push_back(&child);
        }
        return root;
    }
    Vector3f BoneFrom(int32_t bone, int32_t from) const { return m_Bones[size_t(bone)]->GetPosition() - m_Bones[size_t(from)]->GetPosition(); }
    // The rest offset of a bone from an ancestor: the sum of the rest places between them.
    static Vector3f RestFrom(int32_t bone, int32_t ancestor)
    {
        Vector3f offset(0, 0, 0);
        for (; bone != ancestor; bone = kHumanFigureBones[bone].parent)
            offset += Vector3f(kHumanFigureBones[bone].x, kHumanFigureBones[bone].y, kHumanFigureBones[bone].z);
        return offset;
    }
    std::vector<Transform*> m_Bones;
};

void ExpectNearVector(const Vector3f& actual, const Vector3f& expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(HumanFigureTest, TheWalkHoldsItsMusclePoseReachesItsFootGoalsAndMovesTheFigure)
{
    Avatar* avatar = MakeHumanFigureAvatar();
    AnimationClip* walk = MakeHumanFigureWalkClip();
    ASSERT_TRUE(avatar != nullptr && walk != nullptr);
    m_Objects.push_back(avatar->GetInstanceID());
    m_Objects.push_back(walk->GetInstanceID());
    ASSERT_TRUE(avatar->IsHuman());
    constexpr float kTime = 0.5f;
    const float walked = SlideX(kTime);
    for (bool ikOnFeet : {false, true})
    {
        ControllerDescription description;
        description.layers = {Layer(0)};
        StateDescription state = ClipState("Walk", 0);
        state.ikOnFeet = ikOnFeet;
        description.stateMachines = {Machine({state})};
        TestAnimatorController& controller = MakeController(description, {walk});
        m_Bones.clear();
        Transform& figure = MakeFigure();
        auto& animator = *static_cast<Animator*>(AddComponentByClassID(figure.GetGameObject(), Animator::kClassID));
        animator.SetAvatar(avatar);
        animator.SetRuntimeAnimatorController(&controller);
        animator.SetApplyRootMotion(true);
        ASSERT_TRUE(animator.IsHuman());
        animator.UpdateFromScript(kTime);

        const std::string what = ikOnFeet ? "IK on the feet: " : "no IK: ";
        // The body's way over the ground so far moves the figure's object; its height stays in
        // the pose.
        ExpectNearVector(figure.GetPosition(), Vector3f(walked, 0, 0), 0.01f, what + "the figure's object");
        // Muscle pose 0 over joint frames that rest as the bones do: hands and head keep their
        // rest places relative to the chest and the hips, and so do the feet without IK.
        struct Limb
        {
            int32_t bone;
            int32_t from;
        };
        std::vector<Limb> rest = {{kHumanBoneLeftHand, kHumanBoneChest}, {kHumanBoneRightHand, kHumanBoneChest}, {kHumanBoneHead, kHumanBoneHips}};
        if (!ikOnFeet)
            rest.insert(rest.end(), {{kHumanBoneLeftFoot, kHumanBoneHips}, {kHumanBoneRightFoot, kHumanBoneHips}});
        for (const Limb& limb : rest)
            ExpectNearVector(BoneFrom(limb.bone, limb.from), RestFrom(limb.bone, limb.from), 0.01f, what + HumanBoneName(limb.bone));
        if (!ikOnFeet)
            continue;
        // The feet stand on their goals, given relative to the body root, which the walk holds
        // at (walked, 1, 0); the right goal mirrors the left.
        const Vector3f body(walked, 1, 0);
        const Vector3f goal(kHumanFigureWalkFootGoal[0], kHumanFigureWalkFootGoal[1], kHumanFigureWalkFootGoal[2]);
        ExpectNearVector(m_Bones[kHumanBoneLeftFoot]->GetPosition(), body + goal, 0.01f, what + "the left foot on its goal");
        ExpectNearVector(m_Bones[kHumanBoneRightFoot]->GetPosition(), body + Vector3f(-goal.x, goal.y, goal.z), 0.01f,
                         what + "the right foot on its goal");
    }
}

// The humanoid root motion measures the body against its start and the cycle's way: baking keeps
// both from the curves.
TEST_F(HumanFigureTest, BakingTheWalkKeepsTheBodyAndFeetAtTheStartAndTheStartRelativeToTheStop)
{
    AnimationClip* walk = MakeHumanFigureWalkClip();
    ASSERT_TRUE(walk != nullptr && walk->GetMuscleClip() != nullptr);
    m_Objects.push_back(walk->GetInstanceID());
    const ClipMuscleConstant& muscle = *walk->GetMuscleClip();
    const float3 goal(kHumanFigureWalkFootGoal[0], kHumanFigureWalkFootGoal[1], kHumanFigureWalkFootGoal[2]);
    ExpectNear(muscle.m_StartX.t, float3(0.0f, 1.0f, 0.0f), 1e-5f, "start body");
    ExpectNear(muscle.m_LeftFootStartX.t, goal, 1e-5f, "start left foot");
    ExpectNear(muscle.m_RightFootStartX.t, float3(-goal.x, goal.y, goal.z), 1e-5f, "start right foot");
    // The start body is one unit behind the stop body.
    ExpectNear(muscle.m_DeltaPose.m_RootX.t, float3(-1.0f, 0.0f, 0.0f), 1e-5f, "start relative to stop");
    ExpectNear(muscle.m_DeltaPose.m_GoalArray[0].m_X.t, float3(0.0f, 0.0f, 0.0f), 1e-5f, "a held foot goal");
}
} // namespace

