// Sizing to an area (keep-aspect covers and contains, scaled by height, a bare transform, a
// re-run after a screen-size change), the orthographic and viewport UI cameras, and a spring
// panel scrolling its content while the clip rectangle stays put.
#include <gtest/gtest.h>

#include <cmath>

#include "ScriptingAPI/Core/Transform.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Internal/SpringPanel.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIOrthographicCamera.h"
#include "UIToolkit/UI/UIStretch.h"

using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace
{
// Container and widget are held as members so a test can resize the one and read the other after
// the stretch has run.
class UIStretchTest : public UIToolkitScene
{
protected:
    // A stretched widget beside a container widget of the area's size, both under the scene panel.
    Managed::Ref<UIStretch> StretchTo(int32_t areaWidth, int32_t areaHeight, int32_t mode, bool withWidget = true)
    {
        m_Container = MakeWidget("container", areaWidth, areaHeight);
        Managed::Ref<VornaEngine::GameObject> object = MakeObject("stretched", ScenePanel().GetGameObject().Get());
        // Without a widget m_Widget stays null, so such a test has to read the result from the
        // transform.
        if (withWidget)
        {
            m_Widget = object->AddComponentOfType<UIWidget>();
            m_Widget->Start();
        }
        // The widget is added and started first, so it is already in place when a test starts the
        // stretch. Start is left to the caller, who can still set reference size, factor or inset
        // before the first sizing.
        Managed::Ref<UIStretch> stretch = object->AddComponentOfType<UIStretch>();
        stretch->containerObject = m_Container->GetGameObject();
        stretch->stretchMode = mode;
        // Staying enabled after the first sizing lets a later Update size again, as the
        // keep-aspect test needs; the run-once test turns this back on.
        stretch->runOnce = false;
        return stretch;
    }

    Managed::Ref<UIWidget> m_Container;
    Managed::Ref<UIWidget> m_Widget;
};
}

TEST_F(UIStretchTest, KeepingTheAspectCoversOrFitsTheArea)
{
    Managed::Ref<UIStretch> cover = StretchTo(1600, 900, UIStretch::CoverKeepingAspect);
    // A 4:3 shape in a 16:9 area. Covering takes the full width, 1600, and 1600 × 3 / 4 = 1200 is
    // more than the 900 available. Containing takes the full height, 900, and 900 × 4 / 3 = 1200
    // fits within 1600.
    cover->referenceSize = Vector2{4.0f, 3.0f};
    cover->Start();
    EXPECT_EQ(1600, m_Widget->GetWidth());
    EXPECT_EQ(1200, m_Widget->GetHeight());
    cover->stretchMode = UIStretch::ContainKeepingAspect;
    cover->Update();
    EXPECT_EQ(1200, m_Widget->GetWidth());
    EXPECT_EQ(900, m_Widget->GetHeight());
}

TEST_F(UIStretchTest, ScaledByHeightTakesBothSidesFromTheAreaHeight)
{
    Managed::Ref<UIStretch> stretch = StretchTo(1024, 768, UIStretch::ScaledByHeight);
    // Both factors multiply the height of 768: 768 × 0.5 = 384 and 768 × 0.25 = 192. The width of
    // 1024 plays no part.
    stretch->sizeFactor = Vector2{0.5f, 0.25f};
    stretch->Start();
    EXPECT_EQ(384, m_Widget->GetWidth());
    EXPECT_EQ(192, m_Widget->GetHeight());
}

TEST_F(UIStretchTest, WithoutAWidgetTheTransformScaleTakesTheSizeLessTheInset)
{
    Managed::Ref<UIStretch> stretch = StretchTo(300, 40, UIStretch::WidthOnly, false);
    stretch->inset = Vector2{10.0f, 0.0f};
    Managed::Ref<VornaEngine::Transform> transform = stretch->GetTransform();
    // Three different values show which axes are written: x becomes 300 - 10 = 290, while y and z
    // must keep 2 and 3.
    transform->SetLocalScale(Vector3{1.0f, 2.0f, 3.0f});
    stretch->Start();
    const Vector3 scale = transform->GetLocalScale();
    EXPECT_FLOAT_EQ(290.0f, scale.x);
    EXPECT_FLOAT_EQ(2.0f, scale.y);
    EXPECT_FLOAT_EQ(3.0f, scale.z);
}

TEST_F(UIStretchTest, ARunOnceStretchSizesAgainWhenTheScreenSizeChanges)
{
    Managed::Ref<UIStretch> stretch = StretchTo(200, 100, UIStretch::WidthAndHeight);
    // Has to be set before Start, which sizes once and then disables the component.
    stretch->runOnce = true;
    UIToolkitUITest::SetTestClock(0.0f, 0.0f, 0.0f);
    stretch->Start();
    EXPECT_FALSE(stretch->GetEnabled());
    EXPECT_EQ(200, m_Widget->GetWidth());
    // Nothing here calls Update on the disabled stretch, so the new size can reach the widget only
    // through the resize callback.
    m_Container->SetDimensions(300, 150);
    // An assertion rather than an expectation, because the next line calls through the delegate.
    ASSERT_TRUE(UICamera::onScreenResize);
    UICamera::onScreenResize->Invoke(nullptr);
    EXPECT_EQ(300, m_Widget->GetWidth());
    EXPECT_EQ(150, m_Widget->GetHeight());
}

namespace
{
using UICameraHelperTest = UIToolkitScene;
}

TEST_F(UICameraHelperTest, TheOrthographicCameraShowsOneUnitPerScreenPixel)
{
    UIToolkitUITest::SetScreenSize(1334, 750);
    Managed::Ref<VornaEngine::Camera> camera = MakeCamera("ui camera", false);
    Managed::Ref<UIOrthographicCamera> helper = camera->GetGameObject()->AddComponentOfType<UIOrthographicCamera>();
    helper->Start();
    EXPECT_TRUE(camera->GetOrthographic());
    helper->Update();
    // The orthographic size is half the visible height, so 750 / 2 = 375 shows 750 units over 750
    // pixels.
    EXPECT_FLOAT_EQ(375.0f, camera->GetOrthographicSize());
}

TEST_F(UICameraHelperTest, TheViewportCameraDrawsIntoTheRectangleTheMarkersSpan)
{
    UIToolkitUITest::SetScreenSize(1000, 500);
    Managed::Ref<VornaEngine::Camera> source = MakeCamera("source", true);
    Managed::Ref<VornaEngine::Camera> inset = MakeCamera("inset", true);
    Managed::Ref<UIViewportCamera> helper = inset->GetGameObject()->AddComponentOfType<UIViewportCamera>();
    helper->sourceCamera = source;
    helper->fullSize = 2.0f;
    // Screen points (100, 400) and (300, 100) of the source camera (size 1 over 1000 × 500).
    Managed::Ref<VornaEngine::GameObject> topLeft = MakeObject("top left"), bottomRight = MakeObject("bottom right");
    // Size 1 shows 2 units over 500 pixels, which is 250 pixels per unit, and 4 units across. So x
    // = -1.6 lands at (-1.6 + 2) × 250 = 100 and y = 0.6 at (0.6 + 1) × 250 = 400.
    topLeft->GetTransform()->SetPosition(Vector3{-1.6f, 0.6f, 0.0f});
    bottomRight->GetTransform()->SetPosition(Vector3{-0.8f, -0.6f, 0.0f});
    helper->topLeft = topLeft->GetTransform();
    helper->bottomRight = bottomRight->GetTransform();
    helper->Start();
    helper->LateUpdate();
    // The rectangle is in fractions of the screen, measured from the bottom left: 100 / 1000, 100
    // / 500, 200 / 1000 and 300 / 500.
    const VornaEngine::Rect rect = inset->GetRect();
    EXPECT_NEAR(0.1f, rect.x, 1e-5f);
    EXPECT_NEAR(0.2f, rect.y, 1e-5f);
    EXPECT_NEAR(0.2f, rect.width, 1e-5f);
    EXPECT_NEAR(0.6f, rect.height, 1e-5f);
    // The full size of 2 is scaled by the rectangle's height, 2 × 0.6 = 1.2.
    EXPECT_NEAR(1.2f, inset->GetOrthographicSize(), 1e-5f);
    EXPECT_TRUE(inset->GetEnabled());
    // One inactive marker is enough to switch the camera off at the next late update.
    topLeft->SetActive(false);
    helper->LateUpdate();
    EXPECT_FALSE(inset->GetEnabled());
}

TEST_F(UICameraHelperTest, ASpringPanelMovesTheClipOffsetOppositeToItsContentAndStopsOnArrival)
{
    Managed::Ref<UIPanel> panel = AddPanel(MakeObject("scrolled").Get());
    panel->SetClipping(UIPanel::Soft);
    Managed::Ref<SpringPanel> spring = SpringPanel::Begin(panel->GetGameObject().Get(), Vector3{0.0f, 100.0f, 0.0f}, 13.0f);
    spring->Start();
    Managed::Ref<VornaEngine::Transform> transform = panel->GetTransform();
    int32_t steps = 0;
    // The cap turns a spring that does not arrive into a failed expectation instead of an endless
    // loop.
    while (spring->GetEnabled() && steps < 500)
    {
        UIToolkitUITest::SetTestClock(0.0f, 0.0f, 0.05f);
        // Position and offset are both read before the step, so each pass compares changes:
        // content moving up by 10 must lower the clip offset by 10.
        const Vector3 before = transform->GetLocalPosition();
        const Vector2 offset = panel->GetClipOffset();
        spring->Update();
        const Vector3 moved = transform->GetLocalPosition() - before;
        // The clip offset ignores changes of 0.001 or less.
        if (std::fabs(moved.y) > 0.001f)
        {
            EXPECT_NEAR(offset.y - moved.y, panel->GetClipOffset().y, 1e-3f) << steps;
        }
        ++steps;
    }
    EXPECT_LT(steps, 500);
    // More than two steps means the content travelled gradually and did not jump to its target.
    EXPECT_GT(steps, 2);
    // Exact equality holds because the spring ends on the target itself; the offset needs a
    // tolerance, as its smallest changes are skipped.
    EXPECT_EQ(100.0f, transform->GetLocalPosition().y);
    EXPECT_NEAR(-100.0f, panel->GetClipOffset().y, 0.01f);
}
