// Legacy anchors: the nine points of a panel's screen area and of a widget, offsets in pixels and
// as shares, positioning once and again after a screen-size change, and the y-only kind.
#include <gtest/gtest.h>

#include "ScriptingAPI/Core/Transform.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/UI/UIAnchor.h"
#include "UIToolkit/EventCamera/UICamera.h"

using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace
{
// Keeps the set-up of an anchor apart from what the tests vary: the container, the side and the
// offsets.
class UIAnchorTest : public UIToolkitScene
{
protected:
    template<class T = UIAnchor>
    Managed::Ref<T> AnchorOn(VornaEngine::GameObject* container, int32_t side)
    {
        // The anchored object is a child of the scene panel whatever the container is, so the same
        // helper serves anchoring to the panel and to a widget.
        Managed::Ref<VornaEngine::GameObject> object = MakeObject("anchored", ScenePanel().GetGameObject().Get());
        Managed::Ref<T> anchor = object->AddComponentOfType<T>();
        anchor->containerObject = container;
        anchor->anchorSide = side;
        // With this off the anchor stays enabled after Start, so a test can change its side or
        // offsets and call Update again. The test of positioning once switches it on before Start.
        anchor->positionOnce = false;
        return anchor;
    }
    static void ExpectAt(UIAnchor& anchor, float x, float y)
    {
        const Vector3 p = anchor.GetTransform()->GetPosition();
        EXPECT_FLOAT_EQ(x, p.x);
        EXPECT_FLOAT_EQ(y, p.y);
    }
};
}

TEST_F(UIAnchorTest, APanelWithoutClippingIsTheScreenCentredOnItsOrigin)
{
    UIToolkitUITest::SetScreenSize(1024, 768);
    Managed::Ref<UIAnchor> anchor = AnchorOn(ScenePanel().GetGameObject().Get(), UIAnchor::Center);
    // Starting away from the expected point makes the check for 0, 0 prove that Start moved the
    // object.
    anchor->GetTransform()->SetPosition(Vector3{7.0f, 9.0f, 0.0f});
    anchor->Start();
    ExpectAt(*anchor, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(-512.0f, anchor->containerRect.x);
    EXPECT_FLOAT_EQ(768.0f, anchor->containerRect.height);
    anchor->anchorSide = UIAnchor::TopRight;
    anchor->offsetInPixels = Vector2{-10.0f, -10.0f};
    anchor->Update();
    // The 1024 by 768 screen reaches from -512 to 512 and from -384 to 384, so the top right
    // corner with the offset is 512 - 10 = 502 and 384 - 10 = 374.
    ExpectAt(*anchor, 502.0f, 374.0f);
}

TEST_F(UIAnchorTest, AShareOfTheWidthMovesTheLeftPointToTheWidgetsMiddle)
{
    Managed::Ref<UIWidget> container = MakeWidget("container", 200, 60, nullptr, Vector3{40.0f, 0.0f, 0.0f});
    Managed::Ref<UIAnchor> anchor = AnchorOn(container->GetGameObject().Get(), UIAnchor::Left);
    anchor->offsetByFraction = Vector2{0.5f, 0.0f};
    anchor->Start();
    // The container is 200 wide around x 40, so its left point is -60, and half of the width adds
    // 100 to give 40.
    ExpectAt(*anchor, 40.0f, 0.0f);
    anchor->anchorSide = UIAnchor::BottomLeft;
    anchor->offsetByFraction = Vector2{};
    anchor->Update();
    // With the share cleared the corner itself is left: 40 - 100 = -60 and 0 - 30 = -30.
    ExpectAt(*anchor, -60.0f, -30.0f);
}

TEST_F(UIAnchorTest, PositioningOnceDisablesTheAnchorAndAScreenResizePositionsItAgain)
{
    UIToolkitUITest::SetScreenSize(1024, 768);
    Managed::Ref<UIAnchor> anchor = AnchorOn(ScenePanel().GetGameObject().Get(), UIAnchor::TopRight);
    anchor->positionOnce = true;
    UIToolkitUITest::SetTestClock(0.0f, 0.0f, 0.0f);
    anchor->Start();
    EXPECT_FALSE(anchor->GetEnabled());
    ExpectAt(*anchor, 512.0f, 384.0f);
    UIToolkitUITest::SetScreenSize(800, 600);
    ASSERT_TRUE(UICamera::onScreenResize);
    // The anchor is disabled by now and no Update follows, so the move to half of 800 by 600 has
    // to come from the resize callback itself.
    UICamera::onScreenResize->Invoke(nullptr);
    ExpectAt(*anchor, 400.0f, 300.0f);
}

TEST_F(UIAnchorTest, TheYOnlyAnchorKeepsItsXAndZ)
{
    UIToolkitUITest::SetScreenSize(1024, 768);
    Managed::Ref<UIAnchorYOnly> anchor = AnchorOn<UIAnchorYOnly>(ScenePanel().GetGameObject().Get(), UIAnchor::TopRight);
    // An ordinary top right anchor would replace x as well, with 512, so an x of 33 shows that
    // this kind left it alone.
    anchor->GetTransform()->SetPosition(Vector3{33.0f, 0.0f, 4.0f});
    anchor->Start();
    const Vector3 p = anchor->GetTransform()->GetPosition();
    EXPECT_FLOAT_EQ(33.0f, p.x);
    EXPECT_FLOAT_EQ(384.0f, p.y);
    EXPECT_FLOAT_EQ(4.0f, p.z);
}
