// An input field editing in place on the GLES device: the whole value selected when editing
// starts shows the highlight colour behind the text, only inside the text's rectangle; after End
// the steady caret (red here) stands right of the last character and the highlight is gone.
#include "Tests/ScriptingAPI/UI/Graphics/opengles/UIFrameworkGLESScene.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/UI/Controls/InputField.h"
#include "ScriptingAPI/UI/Controls/InputFieldPlatform.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Graphics/Text.h"

using VornaEngine::Color;
using VornaEngine::Vector2;

namespace
{
// Draws one edited field twice on the shared player, first with its whole value selected and then
// after a key event has moved the caret, and judges both frames by counting coloured pixels. The
// fixture's constants place the label and also bound the pixel count, so the two must stay in
// step. Each Draw replaces the pixel buffer that Count and At read, so every check belongs to the
// latest Draw.
class InputFieldDraw : public UIFrameworkGLESScene
{
protected:
    // A platform without an on-screen keyboard: the field draws its own caret.
    void SetUp() override
    {
        UIFrameworkGLESScene::SetUp();
        // Has to be in force before a test creates its field, and stays so until TearDown lifts
        // it.
        VornaEngine::UI::InputFieldPlatform::ReplacePlatformCode(2);
    }
    void TearDown() override
    {
        // The replacement is set through the class, not on a field, so without this it would carry
        // over into later tests.
        VornaEngine::UI::InputFieldPlatform::ReplacePlatformCode(std::nullopt);
        UIFrameworkGLESScene::TearDown();
    }
    // Pixels inside the text's rectangle (rows from the bottom) that match, and those outside.
    template<class Match>
    std::pair<int32_t, int32_t> Count(Match match) const
    {
        int32_t inside = 0, outside = 0;
        // Scans the whole frame, since a stray pixel beyond the text matters as much as a missing
        // one inside. The conditional picks which counter the += raises.
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
                if (match(At(x, y)))
                    (x >= kTextX && x < kTextX + kTextWidth && y >= kTextY && y < kTextY + kTextHeight ? inside : outside) += 1;
        return {inside, outside};
    }

    // Half-open ranges: columns 6 to 57 and rows 22 to 41, well inside the frame.
    static constexpr int32_t kTextX = 6, kTextY = 22, kTextWidth = 52, kTextHeight = 20;
};
}

TEST_F(InputFieldDraw, TheSelectionHighlightsBehindTheTextAndAfterEndTheCaretStandsAtItsEnd)
{
    Managed::Ref<VornaEngine::GameObject> events = Managed::New<VornaEngine::GameObject>();
    events->ConstructNamed(System::String::New("Events").Get());
    events->GetTransform()->SetParent(m_Canvas->GetTransform().Get(), false);
    events->AddComponentOfType<VornaEngine::UI::EventSystem>();

    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New("Field").Get());
    object->GetTransform()->SetParent(m_Canvas->GetTransform().Get(), false);
    // The field fills the canvas, so the label's offsets from the field's corner are also offsets
    // from the canvas's corner.
    Stretch(object->AddComponentOfType<VornaEngine::RectTransform>().Get(), Vector2{0, 0}, Vector2{1, 1});
    Managed::Ref<VornaEngine::GameObject> label = Managed::New<VornaEngine::GameObject>();
    label->ConstructNamed(System::String::New("Label").Get());
    label->GetTransform()->SetParent(object->GetTransform().Get(), false);
    Managed::Ref<VornaEngine::UI::Text> text = label->AddComponentOfType<VornaEngine::UI::Text>();
    text->AssignBuiltinFont();
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(text->GetFontAsset()));
    text->SetTextSize(14);
    text->SetAnchor(3);
    text->SetTintColor(Color::GetWhite());
    // With both anchors on the parent's lower left corner the size delta is the size itself, and
    // with the pivot there too the anchored position is the rectangle's lower left corner. That
    // makes it match the bounds in Count.
    VornaEngine::RectTransform* rect = text->GetOwnRectTransform();
    rect->SetAnchorMin(Vector2{0, 0});
    rect->SetAnchorMax(Vector2{0, 0});
    rect->SetPivot(Vector2{0, 0});
    rect->SetAnchoredPosition(Vector2{float(kTextX), float(kTextY)});
    rect->SetSizeDelta(Vector2{float(kTextWidth), float(kTextHeight)});
    Managed::Ref<VornaEngine::UI::InputField> field = object->AddComponentOfType<VornaEngine::UI::InputField>();
    field->SetTargetText(text.Get());
    // The field was added before it had a target text, so it is switched off and on to go through
    // enabling again with the text in place.
    field->SetEnabled(false);
    field->SetEnabled(true);
    // A blinking caret could be in its hidden phase in the frame that is read back.
    field->SetBlinkRate(0.0f);
    field->SetCaretThickness(2);
    // Caret, highlight and text get pure red, blue and white on a black backdrop, so one pixel's
    // channels tell which of them it shows.
    field->SetCaretTint(Color{1, 0, 0, 1});
    field->SetUseCaretTint(true);
    field->SetHighlightColor(Color{0, 0, 1, 1});
    field->SetCurrentText(System::String::New("ab").Get());
    field->BeginEditing();

    Draw("UIFrameworkInputFieldHighlight");
    // Asked after the frames have run, so editing must have lasted through them.
    ASSERT_TRUE(field->GetIsEditing());
    // The limits leave room for slight blending. White text fails both tests because all its
    // channels are high.
    const auto blue = [](const Texel& t) { return t.b > 200 && t.r < 60 && t.g < 60; };
    const auto red = [](const Texel& t) { return t.r > 200 && t.g < 60 && t.b < 60; };
    const auto [highlightInside, highlightOutside] = Count(blue);
    // A loose lower bound: the rectangle holds 52 x 20 = 1040 pixels, and the width of two letters
    // depends on the font.
    EXPECT_GT(highlightInside, 40);
    EXPECT_EQ(highlightOutside, 0);
    EXPECT_EQ(Count(red).first, 0) << "no caret while a range is selected";

    Managed::Ref<VornaEngine::Event> end = Managed::New<VornaEngine::Event>();
    end->SetType(VornaEngine::kEventKeyDown);
    end->SetKeyCode(279);
    // Handed straight to the field, so the result does not hang on input reaching it through the
    // player.
    field->FeedEvent(end.Get());
    Draw("UIFrameworkInputFieldCaret");
    EXPECT_EQ(Count(blue).first, 0);
    const auto [caretInside, caretOutside] = Count(red);
    // At a thickness of 2, four rows of caret already make 8 pixels.
    EXPECT_GE(caretInside, 8);
    EXPECT_EQ(caretOutside, 0);
    // The caret sits right of the ink of both letters.
    int32_t caretLeft = kSize, inkRight = -1;
    // The start values lie outside the rectangle on purpose: if no ink is found, inkRight stays -1
    // and the check against kTextX fails. A missing caret would leave caretLeft at kSize and pass
    // below, but the count above has already caught it.
    for (int32_t y = kTextY; y < kTextY + kTextHeight; ++y)
        for (int32_t x = kTextX; x < kTextX + kTextWidth; ++x)
        {
            const Texel t = At(x, y);
            // Red is tested first so that the caret never counts as ink. The low limit of 90 also
            // takes in the dim, smoothed edges of the letters.
            if (red(t))
                caretLeft = std::min(caretLeft, x);
            else if (t.r > 90 && t.g > 90 && t.b > 90)
                inkRight = std::max(inkRight, x);
        }
    EXPECT_GT(inkRight, kTextX);
    // Equality is allowed, as a letter's faint edge may share a column with the caret in another
    // row.
    EXPECT_GE(caretLeft, inkRight);
    VornaEngine::Object::DestroyImmediate(events.Get(), false);
}
