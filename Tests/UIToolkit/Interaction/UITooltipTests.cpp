// The tooltip window: the fade with squared alpha and the scale transition over scripted
// frames, placement kept on screen with and without a view camera, the anchor refresh sent to
// its root, fading out when the event camera's tooltip object changes, and the one instance.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/UIToolkit/Interaction/InteractionScene.h"
#include "UIToolkit/Interaction/UITooltip.h"
#include "UIToolkit/UI/UILabel.h"

using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace UITooltipTests
{
VORNA_DECLARE_ASSEMBLY(UITooltipTestAssembly)
VORNA_ASSEMBLY(UITooltipTestAssembly, "UITooltipTests.dll")

inline int32_t& AnchorRefreshes()
{
    // One counter serves every listener, so a test reads it without holding the component; it
    // outlives each test, which is why SetUp sets it back to zero.
    static int32_t s_Count = 0;
    return s_Count;
}

// Counts the anchor refreshes its hierarchy receives.
class AnchorListener : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AnchorListener, VornaEngine::GameBehaviour)
public:
    void RefreshAnchorsNow() { ++AnchorRefreshes(); }
};
}

// Registration puts RefreshAnchorsNow in the class metadata, where it can be found by name; the
// tooltip itself has no knowledge of this listener class.
VORNA_CLASS_BEGIN(UITooltipTests::AnchorListener, "UITooltipTests", "AnchorListener", UITooltipTests::UITooltipTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(RefreshAnchorsNow);
VORNA_CLASS_END

namespace
{
class UITooltipTest : public InteractionScene
{
protected:
    void SetUp() override
    {
        InteractionScene::SetUp();
        UITooltipTests::AnchorRefreshes() = 0;
    }
    void TearDown() override
    {
        // The instance is static and would carry over into the next test. The single-instance test
        // starts by expecting that no tooltip exists, so it is dropped here, before the scene
        // goes.
        UITooltip::instance = nullptr;
        InteractionScene::TearDown();
    }
    // A tooltip under a parent at the origin: a fontless label at (100, -50) and a plain
    // background, so the window measures 200 × 100 (the label's offset repeated on the far side).
    Managed::Ref<UITooltip> MakeTooltip()
    {
        // Each call overwrites m_Background and m_Label, so a test that makes two tooltips must
        // save the first one's widgets before the second call.
        Managed::Ref<VornaEngine::GameObject> parent = MakeObject("tooltip root");
        parent->AddComponentOfType<UITooltipTests::AnchorListener>();
        // The widgets' own panel, so that none makes a UI hierarchy with a camera of its own.
        AddPanel(parent.Get());
        Managed::Ref<VornaEngine::GameObject> object = MakeObject("tooltip", parent.Get());
        m_Background = MakeWidget("background", 10, 10, object.Get());
        m_Label = MakeObject("text", object.Get())->AddComponentOfType<UILabel>();
        m_Label->GetTransform()->SetLocalPosition(Vector3{100.0f, -50.0f, 0.0f});
        Managed::Ref<UITooltip> tooltip = object->AddComponentOfType<UITooltip>();
        // The fields are wired before Awake and Start are called by hand, in that order, so both
        // already see the label, the background and the anchor root.
        tooltip->textLabel = m_Label;
        tooltip->backgroundWidget = m_Background;
        tooltip->anchorRoot = parent;
        tooltip->Awake();
        tooltip->Start();
        return tooltip;
    }
    // One scripted frame of the given length, then the tooltip's update.
    void Step(UITooltip& tooltip, float seconds)
    {
        // The frame has to come first: it sets the time that Update then uses to advance the fade.
        Frame(seconds);
        tooltip.Update();
    }

    Managed::Ref<UIWidget> m_Background;
    Managed::Ref<UILabel> m_Label;
};
}

TEST_F(UITooltipTest, ShownTextFadesInWithSquaredAlphaAndShrinksFromOneAndAHalf)
{
    MakeEventCamera("camera");
    Managed::Ref<UITooltip> tooltip = MakeTooltip();
    EXPECT_EQ(0.0f, m_Background->GetColor().a) << "hidden from the start";
    UICamera::SetLastEventPosition(Vector2{400.0f, 300.0f});
    // Show sets the text and the window size at once; only alpha, scale and position follow over
    // the later frames.
    UITooltip::Show(System::String::New("hello").Get());
    EXPECT_TRUE(UITooltip::GetIsVisible());
    EXPECT_EQ("hello", System::String::ToUTF8(m_Label->GetText().Get()));
    EXPECT_EQ(200, m_Background->GetWidth());
    EXPECT_EQ(100, m_Background->GetHeight());
    // The count runs from SetUp, so exactly one also means that building the tooltip sent no
    // refresh of its own.
    EXPECT_EQ(1, UITooltipTests::AnchorRefreshes());

    struct Expected
    {
        // The scale follows the linear value and not the squared one: 1.5 − 0.5 × 0.2 = 1.4, then
        // 1.5 − 0.5 × 0.36 = 1.32.
        float current, alpha, scale;
    };
    // fadeSpeed 10 over 0.02-second frames: each step closes a fifth of the gap.
    for (const Expected& e : {Expected{0.2f, 0.04f, 1.4f}, Expected{0.36f, 0.1296f, 1.32f}})
    {
        // The step is 10 × 0.02 = 0.2 of what remains: 0 + 1 × 0.2 = 0.2, then 0.2 + 0.8 × 0.2 =
        // 0.36. The widgets get the squares, 0.04 and 0.1296.
        Step(*tooltip, 0.02f);
        EXPECT_NEAR(e.current, tooltip->currentAlpha, 1e-5f);
        EXPECT_NEAR(e.alpha, m_Background->GetColor().a, 1e-5f);
        EXPECT_NEAR(e.alpha, m_Label->GetColor().a, 1e-5f);
        EXPECT_NEAR(e.scale, tooltip->GetTransform()->GetLocalScale().x, 1e-5f);
    }
    // A 0.05-second frame halves the rest, from 0.36 to 0.68; then a long frame arrives at 1.
    Step(*tooltip, 0.05f);
    EXPECT_NEAR(0.68f, tooltip->currentAlpha, 1e-5f);
    // Speed times time is 10 here, so the blend has to be capped at the whole gap; uncapped, the
    // value would shoot far past 1.
    Step(*tooltip, 1.0f);
    EXPECT_EQ(1.0f, tooltip->currentAlpha);
    EXPECT_FLOAT_EQ(1.0f, m_Background->GetColor().a);
    EXPECT_FLOAT_EQ(1.0f, tooltip->GetTransform()->GetLocalScale().x);
    const Vector3 at = tooltip->GetTransform()->GetLocalPosition();
    EXPECT_FLOAT_EQ(tooltip->targetPosition.x, at.x);
    EXPECT_FLOAT_EQ(tooltip->targetPosition.y, at.y);
}

TEST_F(UITooltipTest, HalfwayTheWidgetsShowAQuarterAndTheWindowSitsAQuarterOfItsSizeBack)
{
    MakeEventCamera("camera");
    Managed::Ref<UITooltip> tooltip = MakeTooltip();
    UICamera::SetLastEventPosition(Vector2{400.0f, 300.0f});
    UITooltip::Show(System::String::New("hello").Get());
    // 10 × 0.05 = 0.5 of the gap from 0 to 1, which gives alpha 0.5² = 0.25 and scale 1.5 − 0.25 =
    // 1.25.
    Step(*tooltip, 0.05f);
    EXPECT_FLOAT_EQ(0.5f, tooltip->currentAlpha);
    EXPECT_FLOAT_EQ(0.25f, m_Background->GetColor().a);
    EXPECT_FLOAT_EQ(1.25f, tooltip->GetTransform()->GetLocalScale().y);
    // The blend from targetPosition − (50, −25) to targetPosition at 0.5.
    EXPECT_FLOAT_EQ(tooltip->targetPosition.x - 25.0f, tooltip->GetTransform()->GetLocalPosition().x);
    // Y grows upwards and the start offset is negative there, so the window begins 25 above its
    // target and is still 12.5 above it halfway.
    EXPECT_FLOAT_EQ(tooltip->targetPosition.y + 12.5f, tooltip->GetTransform()->GetLocalPosition().y);
}

TEST_F(UITooltipTest, WithAViewCameraTheWindowStaysOnScreenAndLandsOnWholeUnits)
{
    MakeEventCamera("camera");
    Managed::Ref<UITooltip> tooltip = MakeTooltip();
    // MakeTooltip assigns no view camera, so the tooltip has found this one itself. The expected
    // positions below depend on it and on its size, hence the assertions that stop the test.
    ASSERT_TRUE(tooltip->viewCamera);
    ASSERT_EQ(300.0f, tooltip->viewCamera->GetOrthographicSize());
    struct Case
    {
        const char* what;
        Vector2 pointer;
        float x, y;
    };
    // One world unit per pixel around the screen centre; the window hangs 200 right and 100 down.
    const Case cases[] = {
        {"middle", {400.3f, 300.0f}, 0.0f, 0.0f},
        {"right edge", {800.0f, 300.0f}, 200.0f, 0.0f},
        {"past the right edge", {950.0f, 300.0f}, 200.0f, 0.0f},
        {"bottom", {100.0f, 10.0f}, -300.0f, -200.0f},
    };
    // Worked from the centre (400, 300): x 400.3 gives 0.3 and lands on 0; x 800 gives 400, held
    // at 400 − 200 = 200; y 10 gives −290, held at −300 + 100 = −200. No frame runs between Show
    // and the checks, so Show alone places the window.
    for (const Case& c : cases)
    {
        UICamera::SetLastEventPosition(c.pointer);
        UITooltip::Show(System::String::New("tip").Get());
        EXPECT_FLOAT_EQ(c.x, tooltip->targetPosition.x) << c.what;
        EXPECT_FLOAT_EQ(c.y, tooltip->targetPosition.y) << c.what;
        EXPECT_FLOAT_EQ(c.x, tooltip->GetTransform()->GetLocalPosition().x) << c.what;
    }
}

TEST_F(UITooltipTest, WithoutAViewCameraThePositionIsKeptOnScreenAroundTheCentreAndReachedOnlyByTheTransition)
{
    Managed::Ref<UITooltip> tooltip = MakeTooltip();
    tooltip->viewCamera = nullptr;
    tooltip->scaleTransition = false;
    // An arbitrary position that matches no computed target, so that any move shows up in the
    // check after the step.
    tooltip->GetTransform()->SetLocalPosition(Vector3{7.0f, 8.0f, 0.0f});
    UICamera::SetLastEventPosition(Vector2{750.0f, 50.0f});
    UITooltip::Show(System::String::New("tip").Get());
    // Pointer (750, 50) lies at (350, −250) from the centre; room for a window of 200 × 100 limits
    // that to (200, −200).
    EXPECT_FLOAT_EQ(200.0f, tooltip->targetPosition.x);
    EXPECT_FLOAT_EQ(-200.0f, tooltip->targetPosition.y);
    Step(*tooltip, 0.05f);
    EXPECT_FLOAT_EQ(7.0f, tooltip->GetTransform()->GetLocalPosition().x) << "no transition, no move";

    UICamera::SetLastEventPosition(Vector2{300.0f, 400.0f});
    UITooltip::Show(System::String::New("tip").Get());
    // (300, 400) is (−100, 100) from the centre and leaves the window wholly on screen, so nothing
    // is cut.
    EXPECT_FLOAT_EQ(-100.0f, tooltip->targetPosition.x);
    EXPECT_FLOAT_EQ(100.0f, tooltip->targetPosition.y);
}

TEST_F(UITooltipTest, AnotherTooltipObjectAnEmptyTextOrHideFadeTheWindowOut)
{
    MakeEventCamera("camera");
    Managed::Ref<UITooltip> tooltip = MakeTooltip();
    Managed::Ref<VornaEngine::GameObject> a = MakeObject("a"), b = MakeObject("b");
    struct Case
    {
        const char* what;
        VornaEngine::GameObject* changeTo;
        bool hide;
        const char* text;
    };
    // Only the first two rows change the camera's tooltip object. The other three keep it at a, so
    // their fade can come only from Hide or from Show without text.
    const Case cases[] = {
        {"another object", b.Get(), false, "tip"},
        {"no object", nullptr, false, "tip"},
        {"Hide", a.Get(), true, "tip"},
        {"an empty text", a.Get(), false, ""},
        {"a null text", a.Get(), false, nullptr},
    };
    for (const Case& c : cases)
    {
        // The object is made current before Show, so the first step finds it unchanged and the
        // window keeps fading in.
        UICamera::ShowTooltip(a.Get());
        UITooltip::Show(System::String::New("first").Get());
        Step(*tooltip, 0.02f);
        ASSERT_EQ(1.0f, tooltip->targetAlpha) << c.what;
        UICamera::ShowTooltip(c.changeTo);
        if (c.hide)
            UITooltip::Hide();
        if (!c.hide && c.changeTo == a.Get())
            UITooltip::Show(c.text == nullptr ? nullptr : System::String::New(c.text).Get());
        // Each row starts from 0, because the one before ended with a long frame. The first step
        // brings the value to 0.2, and the next one takes a fifth off again, to 0.16.
        const float before = tooltip->currentAlpha;
        Step(*tooltip, 0.02f);
        EXPECT_EQ(0.0f, tooltip->targetAlpha) << c.what;
        EXPECT_FALSE(tooltip->shownFor) << c.what;
        EXPECT_LT(tooltip->currentAlpha, before) << c.what;
        Step(*tooltip, 1.0f);
        EXPECT_EQ(0.0f, m_Background->GetColor().a) << c.what;
    }
    // The camera's tooltip object is static state, cleared so that no later test inherits it.
    UICamera::ShowTooltip(nullptr);
}

TEST_F(UITooltipTest, OnlyTheLastAwokenTooltipShowsAndWithoutOneShowAndHideDoNothing)
{
    UITooltip::Show(System::String::New("nobody").Get());
    UITooltip::Hide();
    EXPECT_FALSE(UITooltip::GetIsVisible());

    Managed::Ref<UITooltip> first = MakeTooltip();
    // Saved because the next MakeTooltip replaces m_Label; without it the first tooltip's text
    // could not be checked.
    Managed::Ref<UILabel> firstLabel = m_Label;
    Managed::Ref<UITooltip> second = MakeTooltip();
    UITooltip::Show(System::String::New("tip").Get());
    EXPECT_EQ(1.0f, second->targetAlpha);
    EXPECT_EQ(0.0f, first->targetAlpha);
    EXPECT_EQ("", System::String::ToUTF8(firstLabel->GetText().Get()));
    // Destroying either tooltip leaves none.
    first->OnDestroy();
    EXPECT_FALSE(UITooltip::instance);
    EXPECT_FALSE(UITooltip::GetIsVisible());

    // The old name stays callable through the metadata and carries an obsolete attribute, whose
    // first argument is the message pointing to Show.
    const Managed::Method* alias = UITooltip::StaticClass().FindMethod("DisplayText");
    ASSERT_NE(nullptr, alias);
    const Managed::AttributeData* obsolete = Managed::FindAttributeOf(alias->GetAttributes(), System::ObsoleteAttribute::StaticClass());
    ASSERT_NE(nullptr, obsolete);
    EXPECT_STREQ("Use UITooltip.Show instead", obsolete->arguments[0].text);
}
