// The mouse dragging a rigid body through the camera on the drag's object: a press over the body makes the dragger
// (kept for later grabs), the body drags along at its raised drags while the button is held and
// gets its own back at the release; a kinematic body or a press over nothing does nothing.
#include <gtest/gtest.h>

#include "Game/GameNames.h"
#include "Game/StockScripts/DragRigidbody.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Math/Vector2.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Joint.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace
{
using VornaEngine::Vector3;

class DragRigidbodyTest : public WorldTest
{
protected:
    void SetUp() override
    {
        m_Input = &UseInputManager();
        // The drag's own object carries the camera it casts through.
        VornaEngine::GameObject& cameraObject = MakeObject("Drag Camera");
        cameraObject.AddComponentOfType<VornaEngine::Camera>();
        m_Drag = cameraObject.AddComponentOfType<DragRigidbody>().Get();
        m_Input->SetMousePosition(Vector2f(400.0f, 300.0f));
    }
    // A box on the camera's view axis, 5 units ahead.
    VornaEngine::Rigidbody& MakeCrate(bool kinematic)
    {
        VornaEngine::GameObject& crate = MakeObject("Crate");
        crate.GetTransform()->SetPosition(Vector3{0.0f, 0.0f, 5.0f});
        crate.AddComponentOfType<VornaEngine::BoxCollider>();
        VornaEngine::Rigidbody& body = *crate.AddComponentOfType<VornaEngine::Rigidbody>();
        body.SetUseGravity(false);
        body.SetIsKinematic(kinematic);
        body.SetDrag(0.25f);
        body.SetAngularDrag(0.5f);
        return body;
    }
    void Press(bool down)
    {
        m_Input->SetMouseButton(0, down);
        RunFrames(1);
    }
    void TearDown() override
    {
        // The dragger is the script's own object; it goes with the case.
        if (m_Drag != nullptr && VornaEngine::Object::OperatorBool(m_Drag->springJoint.Get()))
            VornaEngine::Object::DestroyImmediateDefault(m_Drag->springJoint->GetGameObject().Get());
        WorldTest::TearDown();
    }

    InputManager* m_Input = nullptr;
    DragRigidbody* m_Drag = nullptr;
};

TEST_F(DragRigidbodyTest, AGrabHoldsTheBodyAtRaisedDragsAndTheReleaseGivesThemBack)
{
    VornaEngine::Rigidbody& body = MakeCrate(false);
    RunFrames(1);
    Press(true);
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(m_Drag->springJoint.Get()));
    VornaEngine::SpringJoint& joint = *m_Drag->springJoint;
    EXPECT_STREQ(GameNames::StockScripts::kDraggerObject, System::String::ToUTF8(joint.GetGameObject()->GetName().Get()).c_str());
    EXPECT_EQ(&body, joint.GetConnectedBody().Get());
    EXPECT_FLOAT_EQ(10.0f, body.GetDrag());
    EXPECT_FLOAT_EQ(5.0f, body.GetAngularDrag());

    // Held while the pointer moves: the joint follows at the hit's distance along the new ray.
    m_Input->SetMousePosition(Vector2f(500.0f, 300.0f));
    RunFrames(2);
    EXPECT_GT(joint.GetTransform()->GetPosition().x, 0.1f);

    Press(false);
    RunFrames(1);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(joint.GetConnectedBody().Get()));
    EXPECT_FLOAT_EQ(0.25f, body.GetDrag());
    EXPECT_FLOAT_EQ(0.5f, body.GetAngularDrag());

    // A second grab reuses the dragger.
    m_Input->SetMousePosition(Vector2f(400.0f, 300.0f));
    RunFrames(1);
    Press(true);
    EXPECT_EQ(&joint, m_Drag->springJoint.Get());
    Press(false);
}

TEST_F(DragRigidbodyTest, AKinematicBodyOrAPressOverNothingMakesNoDragger)
{
    Press(true);
    Press(false);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(m_Drag->springJoint.Get())) << "nothing under the pointer";
    VornaEngine::Rigidbody& body = MakeCrate(true);
    RunFrames(1);
    Press(true);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(m_Drag->springJoint.Get())) << "a kinematic body is not dragged";
    EXPECT_FLOAT_EQ(0.25f, body.GetDrag());
    Press(false);
}
}
