#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Physics/ControllerColliderHit.h"

using VornaEngine::ControllerColliderHit;

TEST(ControllerColliderHit, ConstructsEmptyKeepsItsPushFlagAndNeedsAColliderToForward)
{
    Managed::Ref<ControllerColliderHit> hit = Managed::New<ControllerColliderHit>();
    hit->m_MoveLength = 3.0f;
    hit->m_Push = 7;
    hit->Construct();
    EXPECT_EQ(hit->GetController().Get(), nullptr);
    EXPECT_EQ(hit->GetCollider().Get(), nullptr);
    EXPECT_EQ(hit->GetMoveLength(), 0.0f);
    EXPECT_FALSE(hit->GetPush());
    hit->SetPush(true);
    EXPECT_EQ(hit->m_Push, 1);
    EXPECT_TRUE(hit->GetPush());
    EXPECT_THROW(hit->GetRigidbody(), Managed::Thrown<System::NullReferenceException>);
    EXPECT_THROW(hit->GetGameObject(), Managed::Thrown<System::NullReferenceException>);
    EXPECT_THROW(hit->GetTransform(), Managed::Thrown<System::NullReferenceException>);
}
