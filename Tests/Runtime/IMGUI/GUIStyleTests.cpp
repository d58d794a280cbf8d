// Native styles without a device: which state a style draws, how content is laid out in its
// rect, fixed sizes in measuring, measuring after each change of what it reads, and the native
// button's press and release.
#include <gtest/gtest.h>

#include <functional>

#include "Runtime/Core/InputEvent.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Misc/GUIOwnerState.h"
#include "Runtime/Text/Font.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"

namespace
{
class GUIStyleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (int32_t& texture : m_Textures)
        {
            Object* object = Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
            object->Reset();
            texture = object->GetInstanceID();
        }
    }
    void TearDown() override
    {
        for (int32_t texture : m_Textures)
            if (Object* object = Object::IDToPointer(texture))
                DestroySingleObject(object);
    }
    int32_t m_Textures[4] = {};
    GUIControlIDState m_IDs;
};

enum : uint32_t
{
    kNormal = 1,
    kHover = 2,
    kActive = 4,
    kFocused = 8,
    kOnNormal = 16,
};

struct StateCase
{
    uint32_t backgrounds;
    bool enabled, hover, active, on, focus;
    const char* expected;
};

TEST_F(GUIStyleTest, TheStateDrawnFollowsFlagsAndBackgroundsAndADisabledGUIDrawsNormal)
{
    const StateCase cases[] = {
        {kNormal | kHover, true, true, false, false, false, "hover"},
        // A hover state without a background never shows.
        {kNormal, true, true, false, false, false, "normal"},
        {kNormal | kHover | kActive, true, true, true, false, false, "active"},
        {kNormal | kActive, true, false, true, false, false, "normal"},
        {kNormal | kFocused, true, false, false, false, true, "focused"},
        {kNormal | kHover, true, false, false, false, true, "hover"},
        {kNormal | kHover | kActive | kFocused, false, true, true, false, true, "normal"},
        {kNormal | kOnNormal, true, true, false, true, false, "onNormal"},
        {kNormal, true, false, false, true, false, "normal"},
    };
    for (const StateCase& c : cases)
    {
        GUIStyle style;
        GUIStyleState* states[] = {&style.m_Normal, &style.m_Hover, &style.m_Active, &style.m_Focused, &style.m_OnNormal};
        const char* names[] = {"normal", "hover", "active", "focused", "onNormal"};
        for (int32_t i = 0; i < 5; ++i)
            if ((c.backgrounds & (1u << i)) != 0)
                states[i]->background = m_Textures[i % 4];
        GUIState state(0, m_IDs);
        state.m_Enabled = c.enabled ? 1 : 0;
        const GUIStyleState& chosen = style.GetStyleState(state, c.hover, c.active, c.on, c.focus);
        const char* name = "?";
        for (int32_t i = 0; i < 5; ++i)
            if (&chosen == states[i])
                name = names[i];
        EXPECT_STREQ(c.expected, name) << c.backgrounds << " hover " << c.hover << " active " << c.active << " on " << c.on;
    }
}

TEST_F(GUIStyleTest, StateAndOffsetIndicesOutsideTheirRangesFindNothing)
{
    GUIStyle style;
    EXPECT_EQ(&style.m_Normal, style.GetState(0));
    EXPECT_EQ(&style.m_OnFocused, style.GetState(7));
    EXPECT_EQ(nullptr, style.GetState(8));
    EXPECT_EQ(nullptr, style.GetState(-1));
    EXPECT_EQ(&style.m_Overflow, style.GetOffset(3));
    EXPECT_EQ(nullptr, style.GetOffset(4));
}

TEST_F(GUIStyleTest, ContentIsAnchoredAndRoundedAndALeftImageShrinksToFit)
{
    // Middle centre: a 10 x 7 text in a 25 x 20 rect at (3, 4) starts at whole units.
    GUIContentLayout centred = LayoutGUIContent(Rectf(3, 4, 25, 20), Vector2f(0, 0), Vector2f(10, 7), kGUITextOnly, 4, Vector2f(0, 0));
    EXPECT_EQ(Rectf(11, 11, 10, 7), centred.textRect);
    EXPECT_EQ(0.0f, centred.imageRect.width);
    // Lower right with a content offset.
    GUIContentLayout corner = LayoutGUIContent(Rectf(0, 0, 30, 30), Vector2f(0, 0), Vector2f(10, 10), kGUITextOnly, 8, Vector2f(2, 3));
    EXPECT_EQ(Rectf(22, 23, 10, 10), corner.textRect);
    // A 40 x 40 image left of a 20-wide text in a 40 x 40 rect: halved to 20 x 20.
    GUIContentLayout left = LayoutGUIContent(Rectf(0, 0, 40, 40), Vector2f(40, 40), Vector2f(20, 10), kGUIImageLeft, 0, Vector2f(0, 0));
    EXPECT_EQ(Rectf(0, 0, 20, 20), left.imageRect);
    EXPECT_EQ(Rectf(21, 5, 20, 10), left.textRect);
    // Never above its pixel size, never below 0.
    GUIContentLayout roomy = LayoutGUIContent(Rectf(0, 0, 400, 400), Vector2f(8, 8), Vector2f(0, 0), kGUIImageLeft, 0, Vector2f(0, 0));
    EXPECT_EQ(8.0f, roomy.imageRect.width);
    GUIContentLayout cramped = LayoutGUIContent(Rectf(0, 0, 5, 40), Vector2f(8, 8), Vector2f(20, 10), kGUIImageLeft, 0, Vector2f(0, 0));
    EXPECT_EQ(0.0f, cramped.imageRect.width);
}

TEST_F(GUIStyleTest, AFixedHeightIsReturnedExactlyWhileTheWidthIsMeasuredWithPadding)
{
    GUIStyle style;
    style.m_ImagePosition = kGUIImageOnly;
    style.m_Padding = RectOffset{3, 4, 5, 6};
    style.m_FixedHeight = 40.0f;
    GUIState state(0, m_IDs);
    const Vector2f size = style.CalcSize(state, GUIContent());
    EXPECT_EQ(Vector2f(7.0f, 40.0f), size);
    style.m_FixedWidth = 12.0f;
    EXPECT_EQ(Vector2f(12.0f, 40.0f), style.CalcSize(state, GUIContent()));
    EXPECT_EQ(40.0f, style.CalcHeight(state, GUIContent(), 100.0f));
    float minWidth = 0, maxWidth = 0;
    style.CalcMinMaxWidth(state, GUIContent(), minWidth, maxWidth);
    EXPECT_EQ(12.0f, minWidth);
    EXPECT_EQ(12.0f, maxWidth);
}

// Measuring keeps what a style's font resolves to while no font is destroyed and the default font
// stays the same (never a failed lookup, which a font made later with that ID answers), and
// measures content without text or image by its own short steps: after each change of what
// measuring reads, the empty content measures what the fonts and the style give, and what the
// general steps give a content whose image ID finds no texture; content with an image is measured
// by it.
TEST_F(GUIStyleTest, MeasuringFollowsEveryChangeOfTheStyleTheFontsTheDefaultFontAndTheContent)
{
    // Made with IDs 1,024 apart: their kept resolutions share a slot with that of no style font,
    // so that each change of font replaces what the last measure kept.
    constexpr int32_t kFirstFont = 1 << 20, kSecondFont = 2 << 20, kDefaultFont = 3 << 20, kNoTexture = 4 << 20;
    auto makeFont = [](int32_t id, float lineSpacing) {
        Font* font = static_cast<Font*>(Object::Produce(Font::kClassID, id, kMemBaseObject, kCreateObjectDefault));
        font->Reset();
        font->m_LineSpacing = lineSpacing;
        return font;
    };
    auto destroy = [](int32_t id) { DestroySingleObject(Object::IDToPointer(id)); };
    makeFont(kFirstFont, 11.0f);
    Font* second = makeFont(kSecondFont, 13.0f);
    makeFont(kDefaultFont, 17.0f);
    Texture2D* texture = static_cast<Texture2D*>(Object::IDToPointer(m_Textures[0]));
    ASSERT_TRUE(texture->Allocate(6, 9, kTexFormatRGBA32, 0, 1, -1, nullptr));
    const int32_t previousDefault = GetDefaultGUIFontID();
    SetDefaultGUIFont(kDefaultFont);
    GUIStyle style;
    GUIContent empty, noTexture, image;
    noTexture.image = kNoTexture;
    image.image = texture->GetInstanceID();
    GUIState state(0, m_IDs);
    struct Step
    {
        const char* change;
        std::function<void()> apply;
        Vector2f empty;
        Vector2f image;
    };
    const Step steps[] = {
        {"the default font", [] {}, Vector2f(0, 17), Vector2f(6, 9)},
        {"a font of the style", [&] { style.m_Font = kFirstFont; }, Vector2f(0, 11), Vector2f(6, 9)},
        {"another font of the style", [&] { style.m_Font = kSecondFont; }, Vector2f(0, 13), Vector2f(6, 9)},
        {"the font's line spacing", [&] { second->m_LineSpacing = 14.0f; }, Vector2f(0, 14), Vector2f(6, 9)},
        {"the style's font size", [&] {
             style.m_FontSize = 20;
             second->m_FontSize = 10;
         }, Vector2f(0, 28), Vector2f(6, 9)},
        {"the style's font destroyed", [&] {
             destroy(kSecondFont);
             style.m_FontSize = 0;
         }, Vector2f(0, 17), Vector2f(6, 9)},
        {"a font made with the style font's ID", [&] { makeFont(kSecondFont, 19.0f); }, Vector2f(0, 19), Vector2f(6, 9)},
        {"no font of the style", [&] { style.m_Font = 0; }, Vector2f(0, 17), Vector2f(6, 9)},
        {"another default font", [] { SetDefaultGUIFont(kFirstFont); }, Vector2f(0, 11), Vector2f(6, 9)},
        {"the default font destroyed, a new one set", [&] {
             destroy(kFirstFont);
             SetDefaultGUIFont(kDefaultFont);
         }, Vector2f(0, 17), Vector2f(6, 9)},
        {"the padding", [&] { style.m_Padding = RectOffset{3, 4, 5, 6}; }, Vector2f(7, 28), Vector2f(13, 20)},
        {"the image above", [&] { style.m_ImagePosition = kGUIImageAbove; }, Vector2f(7, 28), Vector2f(13, 20)},
        {"the image alone", [&] { style.m_ImagePosition = kGUIImageOnly; }, Vector2f(7, 11), Vector2f(13, 20)},
        {"text alone", [&] { style.m_ImagePosition = kGUITextOnly; }, Vector2f(7, 28), Vector2f(7, 28)},
        {"a fixed width", [&] { style.m_FixedWidth = 30.0f; }, Vector2f(30, 28), Vector2f(30, 28)},
        {"a fixed height", [&] { style.m_FixedHeight = 40.0f; }, Vector2f(30, 40), Vector2f(30, 40)},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.change);
        step.apply();
        EXPECT_EQ(step.empty, style.CalcSize(state, empty));
        // What the bindings measure content that shows nothing with, reading no state.
        EXPECT_EQ(step.empty, style.CalcSizeOfNothing());
        EXPECT_EQ(style.CalcSize(state, noTexture), style.CalcSize(state, empty));
        EXPECT_EQ(step.image, style.CalcSize(state, image));
    }
    SetDefaultGUIFont(previousDefault);
    destroy(kSecondFont);
    destroy(kDefaultFont);
}

// The button at (10, 10, 50, 20) of a state whose clip covers everything.
struct ButtonRun
{
    explicit ButtonRun(GUIControlIDState& ids) : state(0, ids)
    {
        state.GetEvent().type = kInputEventLayout;
        state.m_Clip.BeginOnGUI(state.GetEvent());
    }
    bool Send(int32_t type, float x, float y, uint16_t character = 0)
    {
        InputEvent& event = state.GetEvent();
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        event.character = character;
        state.m_Clip.BeginOnGUI(event);
        state.BeginOnGUI(&owner);
        const bool clicked = DoGUIButton(state, Rectf(10, 10, 50, 20), GUIContent(), style);
        state.EndOnGUI();
        lastType = event.type;
        return clicked;
    }
    GUIState state;
    GUIOwnerState owner;
    GUIStyle style;
    int32_t lastType = 0;
};

TEST_F(GUIStyleTest, AButtonClicksOnReleaseInsideAndOnSpaceWhenFocused)
{
    ButtonRun run(m_IDs);
    EXPECT_FALSE(run.Send(kInputEventMouseDown, 20, 15));
    EXPECT_EQ(kInputEventUsed, run.lastType);
    EXPECT_NE(0, m_IDs.hotControl);
    EXPECT_FALSE(run.Send(kInputEventMouseDrag, 200, 200));
    EXPECT_EQ(kInputEventUsed, run.lastType);
    // Released outside: used, but no click.
    EXPECT_FALSE(run.Send(kInputEventMouseUp, 200, 200));
    EXPECT_EQ(kInputEventUsed, run.lastType);
    EXPECT_EQ(0, m_IDs.hotControl);
    EXPECT_EQ(0, run.state.m_Changed);

    EXPECT_FALSE(run.Send(kInputEventMouseDown, 20, 15));
    EXPECT_TRUE(run.Send(kInputEventMouseUp, 21, 16));
    EXPECT_EQ(1, run.state.m_Changed);

    // Keys reach a button only while it holds keyboard focus; the button itself is not focusable.
    const int32_t id = run.owner.GetEntries().front().id;
    EXPECT_FALSE(run.Send(kInputEventKeyDown, 0, 0, ' '));
    run.state.m_KeyboardControl = id;
    EXPECT_FALSE(run.Send(kInputEventKeyDown, 0, 0, 'x'));
    EXPECT_EQ(kInputEventKeyDown, run.lastType);
    EXPECT_TRUE(run.Send(kInputEventKeyDown, 0, 0, ' '));
    EXPECT_EQ(kInputEventUsed, run.lastType);
}

TEST_F(GUIStyleTest, AToggleFlipsItsValueOnAClick)
{
    GUIState state(0, m_IDs);
    GUIOwnerState owner;
    GUIStyle style;
    InputEvent& event = state.GetEvent();
    bool value = false;
    for (int32_t type : {int32_t(kInputEventMouseDown), int32_t(kInputEventMouseUp)})
    {
        event.type = type;
        event.mousePosition = Vector2f(5, 5);
        state.m_Clip.BeginOnGUI(event);
        value = DoGUIToggle(state, Rectf(0, 0, 10, 10), 77, value, GUIContent(), style);
    }
    EXPECT_TRUE(value);
    EXPECT_EQ(1, state.m_Changed);
}
}
