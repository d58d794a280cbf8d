// Which object a screen point finds: widgets on real Bullet box colliders and Box2D boxes on the
// UI camera's ray, ordered by raycast depth, passed over when invisible, transparent, rejected by
// their hit check or clipped by a panel; the viewport's edges, the ray's range and the root
// rigid body of the world modes.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/Physics/Rigidbody2D.h"
#include "Tests/UIToolkit/EventCamera/EventCameraScene.h"
#include "UIToolkit/Internal/XeloTools.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Vector3;

namespace UICameraRaycastTests
{
VORNA_DECLARE_ASSEMBLY(RaycastTestAssembly)
VORNA_ASSEMBLY(RaycastTestAssembly, "UICameraRaycastTests.dll")

// A widget hit check that refuses every point.
class HitRefusal : public System::Object
{
    VORNA_CLASS(HitRefusal, System::Object)
public:
    static bool Refuse(Vector3) { return false; }
    // Accepts the point after destroying the object it was told to.
    static bool DestroyAndAccept(Vector3)
    {
        VornaEngine::Object::DestroyImmediate(s_Doomed.Get(), false);
        s_Doomed = nullptr;
        return true;
    }
    static inline Managed::Ref<GameObject> s_Doomed;
};
}

VORNA_CLASS_BEGIN(UICameraRaycastTests::HitRefusal, "UICameraRaycastTests", "HitRefusal", UICameraRaycastTests::RaycastTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Refuse);
    VORNA_METHOD(DestroyAndAccept);
VORNA_CLASS_END

namespace
{
class UICameraRaycastTest : public EventCameraScene
{
protected:
    void SetUp() override
    {
        EventCameraScene::SetUp();
        MakeEventCamera("camera");
    }
    // The name of what the point finds, or "none".
    std::string Found(float x, float y)
    {
        if (!UICamera::Raycast(Vector3{x, y, 0.0f}))
            return "none";
        EXPECT_EQ(UICamera::GetHitList().size, 0);
        return System::String::ToUTF8(UICamera::lastHitObject->GetName().Get());
    }
    static std::string NameOf(GameObject* object) { return System::String::ToUTF8(object->GetName().Get()); }
    static Ref<UIWidget::HitTestHandler> HitCheck(const char* method)
    {
        return Managed::As<UIWidget::HitTestHandler>(
            System::MulticastDelegate::Create(UIWidget::HitTestHandler::StaticClass(), nullptr,
                                              *UICameraRaycastTests::HitRefusal::StaticClass().FindMethod(method))
                .Get());
    }
};

TEST_F(UICameraRaycastTest, TheDeepestWidgetWinsAndEqualDepthsKeepThePhysicsOrder)
{
    MakeButton("five", 400.0f, 300.0f, 100, 40, nullptr, 5);
    MakeButton("ten", 400.0f, 300.0f, 100, 40, nullptr, 10);
    EXPECT_EQ(Found(400.0f, 300.0f), "ten");
    // Beside both: nothing.
    EXPECT_EQ(Found(10.0f, 10.0f), "none");

    Ref<UIWidget> left = MakeButton("left", 200.0f, 300.0f, 100, 40, nullptr, 7);
    Ref<UIWidget> right = MakeButton("right", 200.0f, 300.0f, 100, 40, nullptr, 7);
    Ref<VornaEngine::Camera> camera = m_EventCamera->GetCachedCamera();
    const VornaEngine::Ray ray = camera->ScreenPointToRay(Vector3{200.0f, 300.0f, 0.0f});
    Ref<System::Array> hits = VornaEngine::Physics::RaycastAll(ray, 100.0f, -1);
    ASSERT_EQ(hits->GetLength(), 2);
    const auto* first = static_cast<const VornaEngine::RaycastHit*>(hits->GetElementAddress(0, sizeof(VornaEngine::RaycastHit)));
    EXPECT_EQ(Found(200.0f, 300.0f), NameOf(first->m_Collider->GetGameObject().Get()));
}

// Each cast's entries are filled in the hit list's own slots: the chosen one hands on all of its
// physics hit, its point and its object, cast after cast over different widgets.
TEST_F(UICameraRaycastTest, TheChosenEntryHandsOnItsWholeHitCastAfterCast)
{
    for (const float x : {200.0f, 600.0f})
    {
        MakeButton(x < 400.0f ? "lowLeft" : "lowRight", x, 300.0f, 100, 40, nullptr, 1);
        MakeButton(x < 400.0f ? "left" : "right", x, 300.0f, 100, 40, nullptr, 2);
    }
    Ref<VornaEngine::Camera> camera = m_EventCamera->GetCachedCamera();
    for (const float x : {200.0f, 600.0f, 200.0f})
    {
        EXPECT_EQ(Found(x, 300.0f), x < 400.0f ? "left" : "right");
        Ref<System::Array> hits = VornaEngine::Physics::RaycastAll(camera->ScreenPointToRay(Vector3{x, 300.0f, 0.0f}), 100.0f, -1);
        ASSERT_EQ(hits->GetLength(), 2);
        const VornaEngine::RaycastHit* chosen = nullptr;
        for (int32_t i = 0; i < 2; ++i)
        {
            const auto* hit = static_cast<const VornaEngine::RaycastHit*>(hits->GetElementAddress(i, sizeof(VornaEngine::RaycastHit)));
            if (hit->m_Collider->GetGameObject().Get() == UICamera::lastHitObject.Get())
                chosen = hit;
        }
        ASSERT_NE(chosen, nullptr);
        const VornaEngine::RaycastHit& kept = UICamera::lastRaycastHit;
        EXPECT_EQ(kept.m_Collider.Get(), chosen->m_Collider.Get());
        EXPECT_EQ(kept.m_Distance, chosen->m_Distance);
        EXPECT_EQ(kept.m_FaceIndex, chosen->m_FaceIndex);
        for (const auto& [keptPart, castPart] : {std::pair{kept.m_Point, chosen->m_Point}, std::pair{kept.m_Normal, chosen->m_Normal},
                                                 std::pair{UICamera::lastHitWorldPosition, chosen->m_Point}})
        {
            EXPECT_EQ(keptPart.x, castPart.x);
            EXPECT_EQ(keptPart.y, castPart.y);
            EXPECT_EQ(keptPart.z, castPart.z);
        }
    }
}

TEST_F(UICameraRaycastTest, APanelsDepthCountsAThousandWidgetDepthsInTheHitOrder)
{
    MakeButton("shallow", 400.0f, 300.0f, 100, 40, nullptr, 500);
    Ref<GameObject> upperObject = MakeObject("upper", ScenePanel().GetGameObject().Get());
    Ref<UIPanel> upper = AddPanel(upperObject.Get());
    upper->SetDepth(1);
    MakeButton("raised", 400.0f, 300.0f, 100, 40, upperObject.Get(), 0);
    EXPECT_EQ(Found(400.0f, 300.0f), "raised") << "0 + 1000 x 1 outranks 500";
    upper->SetDepth(0);
    EXPECT_EQ(Found(400.0f, 300.0f), "shallow");
}

TEST_F(UICameraRaycastTest, InvisibleTransparentRefusingAndClippedWidgetsArePassedOver)
{
    Ref<UIWidget> low = MakeButton("low", 400.0f, 300.0f, 100, 40, nullptr, 1);
    Ref<UIWidget> high = MakeButton("high", 400.0f, 300.0f, 100, 40, nullptr, 9);
    EXPECT_EQ(Found(400.0f, 300.0f), "high");

    high->SetAlpha(0.0005f);
    high->ChainAlphaForFrame(UIToolkitUITest::GetFrame());
    EXPECT_EQ(Found(400.0f, 300.0f), "low");
    high->SetAlpha(1.0f);
    high->ChainAlphaForFrame(UIToolkitUITest::GetFrame() + 1);
    EXPECT_EQ(Found(400.0f, 300.0f), "high");

    high->panelVisible = false;
    EXPECT_EQ(Found(400.0f, 300.0f), "low");
    high->panelVisible = true;

    high->hitTest = HitCheck("Refuse");
    EXPECT_EQ(Found(400.0f, 300.0f), "low");
    high->hitTest = nullptr;

    // A clipping panel 60 pixels wide around the screen centre cuts the deep widget's right part.
    Ref<GameObject> clipObject = MakeObject("clip", ScenePanel().GetGameObject().Get());
    Ref<UIPanel> clip = AddPanel(clipObject.Get());
    clip->SetClipping(UIPanel::Soft);
    clip->SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 60.0f, 60.0f});
    Ref<UIWidget> clipped = MakeButton("clipped", 420.0f, 300.0f, 100, 40, clipObject.Get(), 20);
    EXPECT_EQ(Found(420.0f, 300.0f), "clipped");
    EXPECT_EQ(Found(440.0f, 300.0f), "high");
}

// The panels that clip a hit are found again after every change of the hit widget's
// ancestors, though a widget keeps the answer from frame to frame: each case first finds the
// widget's clipping as it starts, then changes its ancestors step by step, asking after each.
TEST_F(UICameraRaycastTest, AHitsClippingFollowsEveryChangeOfTheWidgetsAncestors)
{
    struct Parts
    {
        UIWidget& high;
        GameObject& holder;
        UIPanel& clip;
        UIPanel& scene;
    };
    struct Step
    {
        void (*change)(Parts& parts);
        const char* found;
    };
    struct Case
    {
        const char* name;
        bool startsInClip;  // else in a plain holder object under the scene panel
        const char* found;
        std::vector<Step> steps;
    };
    const auto setClip = [](UIPanel& panel) {
        panel.SetClipping(UIPanel::Soft);
        panel.SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 60.0f, 60.0f});
    };
    static void (*s_SetClip)(UIPanel&) = setClip;
    const Case cases[] = {
        {"moved into the clipping panel", false, "high",
         {{[](Parts& p) { p.high.GetTransform()->SetParent(p.clip.GetTransform().Get(), true); }, "low"}}},
        {"moved out of the clipping panel", true, "low",
         {{[](Parts& p) { p.high.GetTransform()->SetParent(p.scene.GetTransform().Get(), true); }, "high"}}},
        {"its parent moved into the clipping panel", false, "high",
         {{[](Parts& p) { p.holder.GetTransform()->SetParent(p.clip.GetTransform().Get(), true); }, "low"},
          {[](Parts& p) { p.holder.GetTransform()->SetParent(p.scene.GetTransform().Get(), true); }, "high"}}},
        {"a clipping panel added to its parent", false, "high",
         {{[](Parts& p) {
               Ref<UIPanel> added = p.holder.AddComponentOfType<UIPanel>();
               added->Start();
               s_SetClip(*added);
           },
           "low"}}},
        {"its clipping panel destroyed", true, "low", {{[](Parts& p) { VornaEngine::Object::DestroyImmediate(&p.clip, false); }, "high"}}},
        // A disabled panel still counts; destroyed, it passes the question on to the one above.
        {"a disabled panel between it and the clipping panel destroyed", false, "high",
         {{[](Parts& p) { p.holder.GetTransform()->SetParent(p.clip.GetTransform().Get(), true); }, "low"},
          {[](Parts& p) { p.holder.AddComponentOfType<UIPanel>()->Start(); }, "low"},
          {[](Parts& p) { p.holder.GetComponent<UIPanel>()->SetEnabled(false); }, "low"},
          {[](Parts& p) { VornaEngine::Object::DestroyImmediate(p.holder.GetComponent<UIPanel>().Get(), false); }, "low"}}},
        {"its clipping panel disabled, then destroyed", true, "low",
         {{[](Parts& p) { p.clip.SetEnabled(false); }, "low"},
          {[](Parts& p) { VornaEngine::Object::DestroyImmediate(&p.clip, false); }, "high"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The clip shows 30 pixels either side of the screen centre; the point lies 40 to the
        // right, on the deep widget and on the shallow one under the scene panel.
        Ref<GameObject> clipObject = MakeObject("clip", ScenePanel().GetGameObject().Get());
        Ref<UIPanel> clip = AddPanel(clipObject.Get());
        setClip(*clip);
        Ref<GameObject> holder = MakeObject("holder", ScenePanel().GetGameObject().Get());
        Ref<UIWidget> low = MakeButton("low", 400.0f, 300.0f, 100, 40, nullptr, 1);
        Ref<UIWidget> high = MakeButton("high", 440.0f, 300.0f, 100, 40, c.startsInClip ? clipObject.Get() : holder.Get(), 9);
        EXPECT_EQ(Found(440.0f, 300.0f), c.found);
        EXPECT_EQ(Found(440.0f, 300.0f), c.found);
        Parts parts{*high, *holder, *clip, ScenePanel()};
        for (const Step& step : c.steps)
        {
            step.change(parts);
            EXPECT_EQ(Found(440.0f, 300.0f), step.found);
        }
        for (GameObject* object : {high->GetGameObject().Get(), low->GetGameObject().Get(), holder.Get(), clipObject.Get()})
            VornaEngine::Object::DestroyImmediate(object, false);
    }
}

// A hit check may destroy the object of a hit listed before it: the pick then looks at that
// object as it is (destroyed, so no panel clips it), not through the widget it had.
TEST_F(UICameraRaycastTest, AHitCheckThatDestroysAnEarlierHitsObject)
{
    Ref<GameObject> clipObject = MakeObject("clip", ScenePanel().GetGameObject().Get());
    Ref<UIPanel> clip = AddPanel(clipObject.Get());
    clip->SetClipping(UIPanel::Soft);
    clip->SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 60.0f, 60.0f});
    Ref<UIWidget> checking = MakeButton("checking", 440.0f, 300.0f, 100, 40, nullptr, 1);
    Ref<UIWidget> clipped = MakeButton("clipped", 440.0f, 300.0f, 100, 40, clipObject.Get(), 9);
    EXPECT_EQ(Found(440.0f, 300.0f), "checking") << "the deeper widget is clipped away while it stands";
    // The clipped widget's hit comes first, so it is listed before the check runs.
    Ref<VornaEngine::Camera> camera = m_EventCamera->GetCachedCamera();
    Ref<System::Array> hits = VornaEngine::Physics::RaycastAll(camera->ScreenPointToRay(Vector3{440.0f, 300.0f, 0.0f}), 100.0f, -1);
    ASSERT_EQ(hits->GetLength(), 2);
    const auto* hit = static_cast<const VornaEngine::RaycastHit*>(hits->GetElementAddress(0, sizeof(VornaEngine::RaycastHit)));
    ASSERT_EQ(hit->m_Collider->GetGameObject().Get(), clipped->GetGameObject().Get());
    hits = nullptr;

    Ref<GameObject> doomed = clipped->GetGameObject();
    UICameraRaycastTests::HitRefusal::s_Doomed = doomed;
    clipped = nullptr;
    checking->hitTest = HitCheck("DestroyAndAccept");
    ASSERT_TRUE(UICamera::Raycast(Vector3{440.0f, 300.0f, 0.0f}));
    EXPECT_EQ(UICamera::GetHitList().size, 0);
    EXPECT_EQ(UICamera::lastHitObject.Get(), doomed.Get());
    EXPECT_FALSE(UICamera::IsLive(doomed.Get()));
}

TEST_F(UICameraRaycastTest, ASingleHitNeedsNoWidgetButChildlessDisabledWidgetsDropOut)
{
    Ref<GameObject> plain = MakeObject("plain");
    plain->GetTransform()->SetPosition(Vector3{0.0f, 0.0f, 0.0f});
    plain->AddComponentOfType<VornaEngine::BoxCollider>()->SetSize(Vector3{50.0f, 50.0f, 1.0f});
    EXPECT_EQ(Found(400.0f, 300.0f), "plain");

    // A second collider whose only child widget is disabled: its raycast depth is the largest.
    Ref<GameObject> holder = MakeObject("holder", ScenePanel().GetGameObject().Get());
    holder->AddComponentOfType<VornaEngine::BoxCollider>()->SetSize(Vector3{50.0f, 50.0f, 1.0f});
    Ref<UIWidget> child = MakeWidget("child", 10, 10, holder.Get());
    child->SetDepth(-50);
    child->SetEnabled(false);
    EXPECT_EQ(Found(400.0f, 300.0f), "plain");
}

TEST_F(UICameraRaycastTest, ViewportEdgesAndTheRayRange)
{
    Ref<UIWidget> edge = MakeButton("edge", 800.0f, 300.0f, 40, 40);
    EXPECT_EQ(Found(800.0f, 300.0f), "edge");
    EXPECT_EQ(Found(800.5f, 300.0f), "none");

    MakeButton("centre", 400.0f, 300.0f);
    // The widget lies 10 units in front of the camera.
    m_EventCamera->raycastRange = 5.0f;
    EXPECT_EQ(Found(400.0f, 300.0f), "none");
    m_EventCamera->raycastRange = 0.0f;
    EXPECT_EQ(Found(400.0f, 300.0f), "centre");
}

TEST_F(UICameraRaycastTest, AColliderMovedThisFrameIsFoundWhereItIsNow)
{
    Ref<UIWidget> mover = MakeButton("mover", 400.0f, 300.0f);
    EXPECT_EQ(Found(400.0f, 300.0f), "mover");
    mover->GetTransform()->SetPosition(Vector3{-300.0f, 0.0f, 0.0f});
    EXPECT_EQ(Found(400.0f, 300.0f), "none");
    EXPECT_EQ(Found(100.0f, 300.0f), "mover");
}

TEST_F(UICameraRaycastTest, WorldModesGoToTheRootRigidBodyBelowThePanel)
{
    m_EventCamera->raycastMode = UICamera::World3D;
    Ref<GameObject> body = MakeObject("body");
    body->AddComponentOfType<VornaEngine::Rigidbody>()->SetIsKinematic(true);
    Ref<GameObject> part = MakeObject("part", body.Get());
    part->AddComponentOfType<VornaEngine::BoxCollider>()->SetSize(Vector3{50.0f, 50.0f, 1.0f});
    EXPECT_EQ(Found(400.0f, 300.0f), "body");
    m_EventCamera->deliverToColliders = true;
    EXPECT_EQ(Found(400.0f, 300.0f), "part");
    m_EventCamera->deliverToColliders = false;

    // A panel between the collider and the body stops the walk.
    Ref<GameObject> panelObject = MakeObject("panel", body.Get());
    AddPanel(panelObject.Get());
    part->GetTransform()->SetParent(panelObject->GetTransform().Get(), true);
    EXPECT_EQ(Found(400.0f, 300.0f), "part");
    EXPECT_EQ(UICamera::RootRigidbodyOf(part->GetTransform().Get()).Get(), nullptr);

    // The first listed camera's switch decides for every camera's 3D hits, even one that finds nothing.
    part->GetTransform()->SetParent(body->GetTransform().Get(), true);
    Ref<UICamera> upper = MakeEventCamera("upper", 5.0f, UICamera::World3D);
    upper->GetCachedCamera()->SetCullingMask(0);
    upper->deliverToColliders = true;
    EXPECT_EQ(Found(400.0f, 300.0f), "part");
    upper->deliverToColliders = false;
    m_EventCamera->deliverToColliders = true;
    EXPECT_EQ(Found(400.0f, 300.0f), "body");
}

TEST_F(UICameraRaycastTest, TwoDimensionalModesOverlapThePlaneOfZeroDepth)
{
    m_EventCamera->raycastMode = UICamera::Widgets2D;
    auto box2D = [&](const char* name, int32_t depth) {
        Ref<UIWidget> widget = MakeWidget(name, 100, 40);
        widget->SetDepth(depth);
        widget->GetGameObject()->AddComponentOfType<VornaEngine::BoxCollider2D>()->SetSize(VornaEngine::Vector2{100.0f, 40.0f});
        return widget;
    };
    Ref<UIWidget> back = box2D("back", 2);
    Ref<UIWidget> front = box2D("front", 8);
    EXPECT_EQ(Found(400.0f, 300.0f), "front");
    EXPECT_EQ(Found(400.0f, 330.0f), "none");
    EXPECT_NEAR(UICamera::lastHitWorldPosition.y, 30.0f, 1e-3f);

    m_EventCamera->raycastMode = UICamera::World2D;
    Ref<GameObject> body = MakeObject("body2D");
    body->AddComponentOfType<VornaEngine::Rigidbody2D>()->SetIsKinematic(true);
    Ref<GameObject> part = MakeObject("part2D", body.Get());
    part->GetTransform()->SetPosition(Vector3{-300.0f, 0.0f, 0.0f});
    part->AddComponentOfType<VornaEngine::BoxCollider2D>()->SetSize(VornaEngine::Vector2{50.0f, 50.0f});
    EXPECT_EQ(Found(100.0f, 300.0f), "body2D");
    m_EventCamera->deliverToColliders = true;
    EXPECT_EQ(Found(100.0f, 300.0f), "part2D");
}

TEST_F(UICameraRaycastTest, TheFirstCameraThatFindsSomethingWinsAndAMissGivesTheFallback)
{
    // A second, higher camera that draws no layer finds nothing and passes the point on.
    Ref<UICamera> upper = MakeEventCamera("upper", 5.0f);
    upper->GetCachedCamera()->SetCullingMask(0);
    ASSERT_EQ(UICamera::GetEventCameras()[0].Get(), upper.Get());
    MakeButton("a", 400.0f, 300.0f);
    EXPECT_EQ(Found(400.0f, 300.0f), "a");
    EXPECT_EQ(UICamera::currentCamera.Get(), m_EventCamera->GetCachedCamera().Get());

    Ref<UICamera::TouchRecord> touch = Managed::New<UICamera::TouchRecord>();
    touch->position = VornaEngine::Vector2{10.0f, 10.0f};
    UICamera::RaycastTouch(touch.Get());
    EXPECT_EQ(touch->currentObject.Get(), UICamera::fallbackReceiver.Get());
    ASSERT_TRUE(UICamera::fallbackReceiver);
    touch->position = VornaEngine::Vector2{400.0f, 300.0f};
    UICamera::RaycastTouch(touch.Get());
    EXPECT_EQ(touch->lastObject.Get(), UICamera::fallbackReceiver.Get());
    EXPECT_EQ(NameOf(touch->currentObject.Get()), "a");
}

TEST_F(UICameraRaycastTest, AnEventCameraWithoutAnEngineCameraRaisesNullReference)
{
    m_EventCamera->SetEnabled(false);
    Ref<GameObject> bare = MakeObject("bare");
    Ref<UICamera> lonely = bare->AddComponentOfType<UICamera>();
    ASSERT_EQ(UICamera::GetEventCameras().size, 1);
    EXPECT_THROW(UICamera::Raycast(Vector3{400.0f, 300.0f, 0.0f}), Managed::Thrown<System::NullReferenceException>);
    EXPECT_THROW(UICamera::MouseRecord(3), Managed::Thrown<System::IndexOutOfRangeException>);
}
}
