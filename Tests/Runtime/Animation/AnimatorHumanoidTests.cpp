// The Animator's humanoid path: an animator over the test rig's human avatar is human, and calls
// "OnAnimatorIK" with the layer's index only for a layer that asks for an IK pass, after the root
// motion's "OnAnimatorMove".
#include <gtest/gtest.h>

#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Tests/Runtime/Animation/AnimationTestScripts.h"
#include "Tests/Runtime/Animation/AvatarRigForTests.h"
#include "Tests/Runtime/Animation/ControllerFixture.h"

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
} // namespace
