// The screen-texture buttons under the main camera of the 800 x 600 screen: the rectangle taken
// at start, the hover and normal tints, the message sent on a press inside only, and the toggle's
// state, textures and label tint.
#include <gtest/gtest.h>

#include "Game/World/Interface/GuiTextureButtons.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Text/GUITexture.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Text/GUIElement.h"
#include "Tests/Game/World/TouchTestSupport.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace curvetest
{
// Declared here so that the registration below can name it as the assembly ClickCounter belongs
// to.
Managed::Assembly& GetCurveTestAssembly();
}

namespace guibuttontest
{
// Counts the clicks the buttons send.
class ClickCounter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ClickCounter, VornaEngine::GameBehaviour)
public:
    // The buttons reach this by name: it must match the string that Message returns and the
    // VORNA_METHOD entry below.
    void OnClicked() { ++clicks; }
    int32_t clicks = 0;
};
}

// Describes ClickCounter to the managed runtime. Listing OnClicked here is what lets a message
// sent by name find it.
VORNA_CLASS_BEGIN(guibuttontest::ClickCounter, "ButtonTests", "ClickCounter", curvetest::GetCurveTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnClicked);
VORNA_CLASS_END

namespace
{
using guibuttontest::ClickCounter;
using VornaEngine::Color;
using VornaEngine::Vector3;

// Differs from kNormal in red, green and blue, so a wrong tint can't pass for the right one.
const Color kHover{1.0f, 0.5f, 0.25f, 1.0f};
const Color kNormal{0.2f, 0.2f, 0.2f, 1.0f};

class GuiTextureButtonTest : public WorldTest
{
protected:
    void SetUp() override
    {
        UseInputManager();
        VornaEngine::GameObject& viewer = MakeObject("Viewer");
        viewer.AddComponentOfType<VornaEngine::Camera>();
        // The tag makes this the main camera, under which the buttons work out their screen
        // rectangle.
        TagAsMainCamera(viewer.GetCachedPtr());
        m_Target = MakeObject("Target").AddComponentOfType<ClickCounter>().Get();
    }
    // A screen texture over (300, 225) .. (500, 375) on the screen.
    VornaEngine::GameObject& MakeScreenTexture()
    {
        VornaEngine::GameObject& object = MakeObject("Button");
        object.GetTransform()->SetPosition(Vector3{0.5f, 0.5f, 0.0f});
        // Position and scale are fractions of the screen. The centre is (0.5 * 800, 0.5 * 600) =
        // (400, 300) and the size 0.25 * 800 = 200 by 0.25 * 600 = 150, so the near corner is (400
        // - 100, 300 - 75) = (300, 225).
        object.GetTransform()->SetLocalScale(Vector3{0.25f, 0.25f, 1.0f});
        object.AddComponentOfType<VornaEngine::GUITexture>();
        return object;
    }
    static ::GUITexture& Native(VornaEngine::GameObject& object)
    {
        return *static_cast<::GUITexture*>(object.GetComponent<VornaEngine::GUITexture>()->GetCachedPtr());
    }
    // One frame with the pointer there, pressed in it or not.
    void Frame(float x, float y, bool press)
    {
        // Pointer and button are set before the frame runs, so the button's update sees both in
        // that same frame.
        m_Input->SetMousePosition(Vector2f(x, y));
        m_Input->SetMouseButton(0, press);
        RunFrames(1);
        // Released after the frame, so that a later Frame with press set counts as a new press and
        // not as a hold.
        m_Input->SetMouseButton(0, false);
    }
    Managed::Ref<System::String> Message() { return System::String::New("OnClicked"); }

    ClickCounter* m_Target = nullptr;
};

TEST_F(GuiTextureButtonTest, AButtonTintsWhileHoveredAndSendsItsMessageOnAPressInside)
{
    VornaEngine::GameObject& object = MakeScreenTexture();
    GuiTextureButton& button = *object.AddComponentOfType<GuiTextureButton>();
    // The colour before any frame has run: 128 of 255 in all four channels, alpha included.
    EXPECT_EQ((Color{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f}), button.normalColour);
    // Colours, message and target are all set before the first frame, in which the button starts.
    button.normalColour = kNormal;
    button.hoverColour = kHover;
    button.message = Message();
    button.messageTarget = m_Target->GetGameObject();
    // Lets the button start and take its rectangle. The pointer is outside and not pressed, so the
    // click count stays at 0 for the steps.
    Frame(0.0f, 0.0f, false);
    EXPECT_EQ(300.0f, button.screenRect.x);
    EXPECT_EQ(225.0f, button.screenRect.y);
    EXPECT_EQ(200.0f, button.screenRect.width);
    EXPECT_EQ(150.0f, button.screenRect.height);
    // The steps run in order and clicks is a running total. The rectangle includes its near edges
    // and excludes its far ones: x = 500 is 300 + 200 and counts as outside, while the corner
    // (300, 225) counts as inside.
    struct Step
    {
        const char* what;
        float x, y;
        bool press;
        Color colour;
        int32_t clicks;
    } const steps[] = {
        {"outside", 100.0f, 100.0f, false, kNormal, 0},
        {"hovering", 400.0f, 300.0f, false, kHover, 0},
        {"pressed inside", 400.0f, 300.0f, true, kHover, 1},
        {"held, not pressed again", 400.0f, 300.0f, false, kHover, 1},
        {"on the far edge, outside", 500.0f, 300.0f, true, kNormal, 1},
        {"on the near corner, inside", 300.0f, 225.0f, true, kHover, 2},
    };
    for (const Step& s : steps)
    {
        Frame(s.x, s.y, s.press);
        // Compares the colour held by the native texture, not a field of the button.
        EXPECT_EQ((ColorRGBAf(s.colour.r, s.colour.g, s.colour.b, s.colour.a)), Native(object).GetColor()) << s.what;
        EXPECT_EQ(s.clicks, m_Target->clicks) << s.what;
    }
}

TEST_F(GuiTextureButtonTest, AToggleFlipsOnAPressShowsItsHoverTextureAndTintsItsLabel)
{
    VornaEngine::GameObject& object = MakeScreenTexture();
    VornaEngine::GameObject& caption = MakeObject("Caption");
    // The caption becomes a child before the first frame. The test never sets toggle.label; the
    // toggle has to find it by itself.
    caption.GetTransform()->SetParentWithDefaults(object.GetTransform().Get());
    caption.AddComponentOfType<VornaEngine::GUIText>();
    // Two separate textures of the same size. They are told apart by their native pointers, not by
    // their contents.
    Managed::Ref<VornaEngine::Texture2D> normal = Managed::New<VornaEngine::Texture2D>();
    normal->ConstructSized(4, 4);
    Managed::Ref<VornaEngine::Texture2D> hover = Managed::New<VornaEngine::Texture2D>();
    hover->ConstructSized(4, 4);
    GuiTextureToggle& toggle = *object.AddComponentOfType<GuiTextureToggle>();
    toggle.normalTexture = normal;
    toggle.hoverTexture = hover;
    toggle.message = Message();
    toggle.messageTarget = m_Target->GetGameObject();
    // The toggle's own default colours, kept as the expected values for the steps.
    const Color on = toggle.onColour, off = toggle.offColour;
    EXPECT_EQ(48.0f / 255.0f, off.a);
    Frame(0.0f, 0.0f, false);
    // Every step goes through the label, so the test stops here if the toggle found none.
    ASSERT_NE(nullptr, toggle.label.Get());
    // The toggle begins on, and its state carries over from step to step. A press inside flips it
    // and sends one message; the press outside does neither, so it stays off with the count at 1.
    struct Step
    {
        const char* what;
        float x, y;
        bool press;
        bool isOn, hovered;
        int32_t clicks;
    } const steps[] = {
        {"outside", 10.0f, 10.0f, false, true, false, 0},
        {"hovering", 400.0f, 300.0f, false, true, true, 0},
        {"pressed: off", 400.0f, 300.0f, true, false, true, 1},
        {"pressed outside: no change", 10.0f, 10.0f, true, false, false, 1},
        {"pressed again: on", 350.0f, 250.0f, true, true, true, 2},
    };
    for (const Step& s : steps)
    {
        Frame(s.x, s.y, s.press);
        EXPECT_EQ(s.isOn, toggle.isOn) << s.what;
        EXPECT_EQ(s.hovered, toggle.hovered) << s.what;
        EXPECT_EQ(s.clicks, m_Target->clicks) << s.what;
        ::GUITexture& texture = Native(object);
        // The texture follows the pointer alone: the hover texture shows while hovered, whether
        // the toggle is on or off.
        EXPECT_EQ((s.hovered ? hover : normal)->GetCachedPtr(), static_cast<void*>(texture.GetTexture())) << s.what;
        // The tint follows the on or off state alone, so hovering doesn't change it.
        const Color c = s.isOn ? on : off;
        EXPECT_EQ((ColorRGBAf(c.r, c.g, c.b, c.a)), texture.GetColor()) << s.what;
        const auto& text = *static_cast<TextRenderingPrivate::GUIText*>(toggle.label->GetCachedPtr());
        // The label wears the button's tint with all four channels times 1.75, then turned into
        // bytes. The off alpha of 48 / 255 becomes 84 / 255, stored as 84.
        EXPECT_EQ(ColorToRGBA32(ColorRGBAf(c.r * 1.75f, c.g * 1.75f, c.b * 1.75f, c.a * 1.75f)), text.m_Color) << s.what;
    }
}
} // namespace
