// What the input field shows, measured on the built-in font's own character records: the
// one-line window following the caret to the right and jumping back to the left, a masked
// value, clicks on a character's halves and past a line's end, the caret quad at its character,
// a two-line highlight, blinking at rates 0 and 4, the caret object (beside the text, out of
// layout) that a platform showing its own input line never gets, composition text, moves between
// lines with the multi-line window, presses placing the caret and the drag that scrolls.
#include <gtest/gtest.h>

#include "Runtime/Input/InputManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "ScriptingAPI/UI/Controls/InputField.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"
#include "ScriptingAPI/UI/Layout/LayoutElement.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Tests/ScriptingAPI/UI/Controls/InputFieldScene.h"

using VornaEngine::Vector2;
using VornaEngine::UI::InputContentKind;
using VornaEngine::UI::InputField;
using VornaEngine::UI::LineMode;
using VornaEngine::UI::VertexHelper;

namespace
{
// Character and line records are in generator pixels, while vertices and click points are in the
// text element's local units. A test divides by PerUnit() before comparing the two, but not when
// it compares records with the generator's own extents.
class InputFieldDrawingTest : public InputFieldScene
{
protected:
    // Returns a copy, so a record stays usable after the generator lays its text out again. The
    // index is not checked: the caller must know that the generator holds that many characters.
    static VornaEngine::UICharInfo CharOf(VornaEngine::TextGenerator* generator, int32_t index)
    {
        return (*generator->GetCharacterList())[index];
    }
    // Needs a call to MakeField first, which sets m_Text.
    float PerUnit() { return m_Text->GetGlyphPixelsPerUnit(); }
};

// 26 letters are too wide for the 60-unit fields below, so the one-line window has to cut some
// off. The 26 in those tests is the index just after 'z'.
constexpr const char* kAlphabet = "abcdefghijklmnopqrstuvwxyz";
}

TEST_F(InputFieldDrawingTest, TheOneLineWindowFollowsTheCaretRightAndJumpsBackLeft)
{
    Managed::Ref<InputField> field = MakeField(60.0f);
    field->SetCurrentText(Str(kAlphabet).Get());
    StartEditing(*field);
    ASSERT_TRUE(field->GetIsEditing());
    // StartEditing leaves the whole value selected with the focus at 0; the jump collapses that
    // selection to index 26 and moves the window to the end.
    field->JumpToEnd(false);
    VornaEngine::TextGenerator* edit = field->m_EditGenerator.Get();
    ASSERT_NE(edit, nullptr);
    // The extents and charWidth are both in generator pixels, so no PerUnit() is needed here.
    const float room = edit->GetRectExtents().width;
    // The window ends at the caret and holds as many of the last characters as fit.
    const int32_t start = field->m_VisibleStart;
    EXPECT_EQ(field->m_VisibleEnd, 26);
    // Fatal, because the characters before the window are read below and a start of 0 would give
    // the index -1.
    ASSERT_GT(start, 0);
    float width = 0.0f;
    for (int32_t i = start; i < 26; ++i)
        width += CharOf(edit, i).charWidth;
    EXPECT_LE(width, room);
    // Together with the check above this pins the start exactly: the characters from start to 25
    // fit, and one more on the left would not.
    EXPECT_GT(width + CharOf(edit, start - 1).charWidth, room);
    EXPECT_EQ(Shown(*m_Text), std::string(kAlphabet).substr(size_t(start)));

    // Moving left inside the window keeps it; passing its start makes it start at the caret.
    field->CaretLeft(false, false);
    // The caret goes from 26 to 25, still inside the window, so a new layout must keep the old
    // start.
    field->RefreshLabel();
    EXPECT_EQ(field->m_VisibleStart, start);
    // Two characters before the window. Setting the index is followed by RefreshLabel, which works
    // out the window again from the new caret.
    field->SetCaretIndex(start - 2);
    field->RefreshLabel();
    EXPECT_EQ(field->m_VisibleStart, start - 2);
    // No RefreshLabel follows: the jump itself has to bring the window and the shown text up to
    // date.
    field->JumpToStart(false);
    EXPECT_EQ(field->m_VisibleStart, 0);
    EXPECT_EQ(Shown(*m_Text).substr(0, 3), "abc");
}

TEST_F(InputFieldDrawingTest, AMaskedValueShowsOneMaskCharacterPerCharacter)
{
    Managed::Ref<InputField> field = MakeField();
    field->SetContentKind(InputContentKind::Secret);
    // Replaces the default mask character, which the composition test below shows to be '*'.
    field->SetMaskChar(u'#');
    field->SetCurrentText(Str("pass").Get());
    EXPECT_EQ(Shown(*m_Text), "####");
}

TEST_F(InputFieldDrawingTest, AClickPlacesTheCaretByCharacterHalvesAndAtTheLineEnd)
{
    Managed::Ref<InputField> field = MakeField();
    field->SetCurrentText(Str("wide").Get());
    // A frame lays the text out, so that the display generator has character records to measure.
    Frame();
    VornaEngine::TextGenerator* shown = m_Text->GetDisplayGenerator();
    // At least four, not exactly four: the loop reads records 0 to 3, and a further record at the
    // end would do no harm.
    ASSERT_GE(shown->GetCharacterCount(), 4);
    for (int32_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const float x = CharOf(shown, i).cursorPos.x / PerUnit(), advance = CharOf(shown, i).charWidth / PerUnit();
        // A quarter of the way into a character is nearer its left edge and gives its own index;
        // three quarters gives the next. For 'd', index 2, the two points give 2 and 3.
        EXPECT_EQ(field->CharIndexAtPoint(Vector2{x + 0.25f * advance, 0.0f}), i);
        EXPECT_EQ(field->CharIndexAtPoint(Vector2{x + 0.75f * advance, 0.0f}), i + 1);
    }
    // 500 units is far beyond the 160-unit field, so the answer is the text length and not an
    // index past it.
    EXPECT_EQ(field->CharIndexAtPoint(Vector2{500.0f, 0.0f}), 4);
}

TEST_F(InputFieldDrawingTest, TheCaretIsAQuadAtItsCharacterAsHighAsItsLine)
{
    Managed::Ref<InputField> field = MakeField();
    field->SetCurrentText(Str("wide").Get());
    StartEditing(*field);
    // The thickness is in local units: below, the right edge is x + 2 with no division by
    // PerUnit().
    field->SetCaretThickness(2);
    // Sets anchor and focus together, which collapses the selection made by StartEditing and puts
    // the caret before 'd'.
    field->SetCaretIndex(2);
    field->RefreshLabel();
    Frame();
    VornaEngine::TextGenerator* shown = m_Text->GetDisplayGenerator();
    const VornaEngine::UILineInfo line = (*shown->GetLineList())[0];
    Managed::Ref<VertexHelper> builder = VertexHelper::Make();
    // With a zero offset the vertices can be compared directly with the generator's positions once
    // those are divided by PerUnit().
    field->EmitCaret(builder.Get(), Vector2{0.0f, 0.0f});
    // Fatal, because vertices 0 to 2 are read next.
    ASSERT_EQ(builder->GetVertexCount(), 4);
    const float x = CharOf(shown, 2).cursorPos.x / PerUnit();
    // Vertex 0 lies on the left and bottom edges, vertex 1 on the right edge and vertex 2 on the
    // top edge, so these four checks fix the quad's place, width and height.
    EXPECT_FLOAT_EQ(builder->Positions()[0].x, x);
    EXPECT_FLOAT_EQ(builder->Positions()[1].x, x + 2.0f);
    EXPECT_FLOAT_EQ(builder->Positions()[2].y, line.topY / PerUnit());
    EXPECT_FLOAT_EQ(builder->Positions()[2].y - builder->Positions()[0].y, float(line.height) / PerUnit());
    builder->ReleaseStreams();
}

TEST_F(InputFieldDrawingTest, ASelectionOverTwoLinesDrawsTwoRectanglesAndNoCaret)
{
    Managed::Ref<InputField> field = MakeField(160.0f, 60.0f);
    // Must come before the text is set: a one-line field would drop the line break and leave
    // "abcd" on one line.
    field->SetLineMode(LineMode::MultiLineEnterBreaks);
    field->SetCurrentText(Str("ab\ncd").Get());
    StartEditing(*field);
    Frame();
    VornaEngine::TextGenerator* shown = m_Text->GetDisplayGenerator();
    ASSERT_EQ(shown->GetLineCount(), 2);
    Managed::Ref<VertexHelper> builder = VertexHelper::Make();
    // Draws the selection that StartEditing made, indices 0 to 5, as one rectangle for each of the
    // two lines.
    field->EmitHighlight(builder.Get(), Vector2{0.0f, 0.0f});
    // Two rectangles of four vertices; as two triangles each they take 12 indices.
    ASSERT_EQ(builder->GetVertexCount(), 8);
    EXPECT_EQ(builder->GetIndexCount(), 12);
    const VornaEngine::UILineInfo second = (*shown->GetLineList())[1];
    // The second rectangle owns vertices 4 to 7, in the same order as the caret quad: 6 is on its
    // top edge and 4 on its left edge. Character 3 is 'c', since the line break takes index 2.
    EXPECT_FLOAT_EQ(builder->Positions()[6].y, second.topY / PerUnit());
    EXPECT_FLOAT_EQ(builder->Positions()[4].x, CharOf(shown, 3).cursorPos.x / PerUnit());
    builder->ReleaseStreams();
    // The whole value is selected when editing starts: the mesh holds the highlight only.
    Managed::Ref<VornaEngine::Mesh> mesh = VornaEngine::Mesh::Create();
    // Goes through the choice between highlight and caret. Drawing both would give 12 vertices
    // instead of 8.
    field->FillCaretMesh(mesh.Get());
    EXPECT_EQ(mesh->GetVertexCount(), 8);
    // The test created this mesh itself, so it also destroys it.
    VornaEngine::Object::DestroyImmediateDefault(mesh.Get());
}

TEST_F(InputFieldDrawingTest, ARateOfFourBlinksEveryQuarterSecondAndZeroHoldsTheCaret)
{
    Managed::Ref<InputField> field = MakeField();
    // Four blinks a second make a period of 0.25 s, shown for the first half, 0.125 s, and hidden
    // for the second.
    field->SetBlinkRate(4.0f);
    field->SetCurrentText(Str("blink").Get());
    StartEditing(*field);
    std::vector<bool> phases;
    // The odd first step keeps the samples off the moments when the caret flips. They fall at
    // 0.03, 0.08, 0.13, 0.18, 0.23, 0.28, 0.33 and 0.38 s, while the flips are at 0.125, 0.25 and
    // 0.375 s.
    Frame(0.03);
    phases.push_back(field->m_CaretShown);
    for (int32_t i = 0; i < 7; ++i)
    {
        Frame(0.05);
        phases.push_back(field->m_CaretShown);
    }
    EXPECT_EQ(phases, (std::vector<bool>{true, true, false, false, false, true, true, false}));
    // The last sample found the caret hidden, so a rate of 0 has to show it again at the next
    // frame and not just freeze its state.
    field->SetBlinkRate(0.0f);
    for (int32_t i = 0; i < 6; ++i)
    {
        Frame(0.05);
        EXPECT_TRUE(field->m_CaretShown);
    }
}

TEST_F(InputFieldDrawingTest, TheCaretObjectSitsBesideTheTextOutOfLayout)
{
    Managed::Ref<InputField> field = MakeField();
    field->SetCurrentText(Str("x").Get());
    StartEditing(*field);
    Frame();
    ASSERT_NE(field->m_CaretRenderer, nullptr);
    Managed::Ref<VornaEngine::GameObject> caret = field->m_CaretRenderer->GetGameObject();
    EXPECT_EQ(System::String::ToUTF8(caret->GetName().Get()), "field Caret");
    // The caret is a sibling of the text, not its child, and comes first among the field's
    // children.
    EXPECT_EQ(caret->GetTransform()->GetParent().Get(), m_Text->GetTransform()->GetParent().Get());
    EXPECT_EQ(field->GetTransform()->GetChild(0).Get(), caret->GetTransform().Get());
    Managed::Ref<VornaEngine::UI::LayoutElement> layout = caret->GetComponent<VornaEngine::UI::LayoutElement>();
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(layout.Get()));
    // Without this a layout group on the field would reserve room for the caret object as if it
    // were content.
    EXPECT_TRUE(layout->GetExcludeFromLayout());
    // The caret mesh is built from the text's own positions, so its rectangle has to match the
    // text's.
    EXPECT_EQ(field->m_CaretRect->GetSizeDelta(), m_Text->GetOwnRectTransform()->GetSizeDelta());
}

TEST_F(InputFieldDrawingTest, AKeyboardPlatformShowingItsOwnInputLineDrawsNoCaret)
{
    UsePlatform(kKeyboardPlatform);
    Managed::Ref<InputField> field = MakeField();
    field->SetCurrentText(Str("x").Get());
    StartEditing(*field);
    Frame();
    // While the input line is not hidden the platform shows the caret there, so the field creates
    // no caret object at all.
    EXPECT_FALSE(field->GetHideKeyboardInput());
    EXPECT_EQ(field->m_CaretRenderer, nullptr);
    field->SetHideKeyboardInput(true);
    // Asks for a new caret mesh; the object is then made during the next frame.
    field->MarkCaretDirty();
    Frame();
    EXPECT_NE(field->m_CaretRenderer, nullptr);
}

TEST_F(InputFieldDrawingTest, CompositionTextIsSplicedInAtTheAnchorAndMaskedWithTheValue)
{
    Managed::Ref<InputField> field = MakeField();
    field->SetCurrentText(Str("ab").Get());
    field->SetCaretIndex(1);
    GetInputManager().SetCompositionString("ka");
    // The field is not being edited here, so the label is refreshed by hand. "ka" goes in at index
    // 1 of "ab", giving "akab", and the caret is reported behind it: 1 + 2 = 3.
    field->RefreshLabel();
    EXPECT_EQ(Shown(*m_Text), "akab");
    EXPECT_EQ(field->GetCaretIndex(), 3);
    // The indices stay while composing.
    field->SetCaretIndex(0);
    EXPECT_EQ(field->GetCaretIndex(), 3);
    field->SetContentKind(InputContentKind::Secret);
    field->RefreshLabel();
    // Two characters of the value and two of the composition are masked alike. Once the
    // composition is empty two masks remain, so the value itself was not changed by it.
    EXPECT_EQ(Shown(*m_Text), "****");
    GetInputManager().SetCompositionString("");
    field->RefreshLabel();
    EXPECT_EQ(Shown(*m_Text), "**");
}

TEST_F(InputFieldDrawingTest, LinesMoveTheCaretUpAndDownAndTheWindowKeepsTheCaretsLineAtTheBottom)
{
    // 36 units of height cannot hold five lines of size 14, which makes the window scroll.
    Managed::Ref<InputField> field = MakeField(160.0f, 36.0f);
    field->SetLineMode(LineMode::MultiLineEnterBreaks);
    field->SetCurrentText(Str("l1\nl2\nl3\nl4\nl5").Get());
    StartEditing(*field);
    field->JumpToStart(false);
    VornaEngine::TextGenerator* edit = field->m_EditGenerator.Get();
    // The edit generator lays out the whole value, not just the visible lines; moves between lines
    // depend on that.
    ASSERT_EQ(edit->GetLineCount(), 5);
    // "l1" and its line break take indices 0 to 2, so the second line starts at 3.
    const int32_t secondLine = (*edit->GetLineList())[1].startCharIdx;
    field->CaretDown(false, true);
    EXPECT_EQ(field->GetCaretIndex(), secondLine);
    field->CaretUp(false, true);
    EXPECT_EQ(field->GetCaretIndex(), 0);
    // On the first line there is nothing above, and the caret stays at 0.
    field->CaretUp(false, true);
    EXPECT_EQ(field->GetCaretIndex(), 0);
    // Not all five lines fit: at the end the last line is the window's bottom one.
    field->JumpToEnd(false);
    // Five lines of two characters and four line breaks: 5 * 2 + 4 = 14.
    EXPECT_EQ(field->m_VisibleEnd, 14);
    EXPECT_GT(field->m_VisibleStart, 0);
    const std::string shown = Shown(*m_Text);
    EXPECT_EQ(shown.substr(shown.size() - 2), "l5");
    field->JumpToStart(false);
    EXPECT_EQ(field->m_VisibleStart, 0);
    EXPECT_EQ(Shown(*m_Text).substr(0, 2), "l1");
}

TEST_F(InputFieldDrawingTest, TheFocusingPressKeepsTheSelectionAndALaterPressPlacesTheCaret)
{
    Managed::Ref<InputField> field = MakeField();
    // This test does not use StartEditing, which would make the event system, and the press needs
    // one to select the field.
    MakeEventSystem();
    field->SetCurrentText(Str("wide").Get());
    Frame();
    // Turns an x in the text's local space into the screen position that a pointer event carries,
    // then presses there.
    const auto pressAt = [&](float localX) {
        Managed::Ref<VornaEngine::UI::PointerEventRecord> record = Pointer();
        const VornaEngine::Vector3 screen = m_Text->GetTransform()->TransformPoint(VornaEngine::Vector3{localX, 0.0f, 0.0f});
        record->SetScreenPosition(Vector2{screen.x, screen.y});
        field->HandlePress(record.Get());
    };
    VornaEngine::TextGenerator* shown = m_Text->GetDisplayGenerator();
    const float x = CharOf(shown, 2).cursorPos.x / PerUnit(), advance = CharOf(shown, 2).charWidth / PerUnit();
    // The point is in the right half of 'd', which stands for index 3, but a press on a field
    // without focus only starts the edit.
    pressAt(x + 0.75f * advance);
    Frame();
    ASSERT_TRUE(field->GetIsEditing());
    EXPECT_EQ(field->GetSelectionAnchor(), 4);
    EXPECT_EQ(field->GetSelectionFocus(), 0);
    // The same point again, now on a field being edited: the selection collapses to 3.
    pressAt(x + 0.75f * advance);
    EXPECT_EQ(field->GetSelectionAnchor(), 3);
    EXPECT_EQ(field->GetSelectionFocus(), 3);
}

TEST_F(InputFieldDrawingTest, DraggingLeftOfAOneLineFieldExtendsTheSelectionEveryTwentiethOfASecondOfRealTime)
{
    Managed::Ref<InputField> field = MakeField(60.0f);
    field->SetCurrentText(Str(kAlphabet).Get());
    StartEditing(*field);
    field->JumpToEnd(false);
    // Stops scaled time, so a scroll that waited on it would make no step at all.
    VornaEngine::Time::SetTimeScale(0.0f);
    Managed::Ref<VornaEngine::UI::PointerEventRecord> record = Pointer();
    // 100 units left of the text's origin is outside a text 60 units wide.
    const VornaEngine::Vector3 outside = m_Text->GetTransform()->TransformPoint(VornaEngine::Vector3{-100.0f, 0.0f, 0.0f});
    record->SetScreenPosition(Vector2{outside.x, outside.y});
    field->HandleDragStart(record.Get());
    field->HandleDrag(record.Get());
    const int32_t start = field->GetSelectionFocus();
    // No further drag event is sent: the routine started by HandleDrag does the moving. 50 frames
    // of 0.01 s make 0.5 s, about ten steps of 0.05 s; the bounds 8 and 11 allow for rounding to
    // whole frames.
    for (int32_t i = 0; i < 50; ++i)
        Frame(0.01);
    const int32_t steps = start - field->GetSelectionFocus();
    EXPECT_GE(steps, 8);
    EXPECT_LE(steps, 11);
    EXPECT_EQ(field->GetSelectionAnchor(), 26);
    field->HandleDragEnd(record.Get());
    const int32_t stopped = field->GetSelectionFocus();
    // Another 0.2 s would be about four more steps if the routine were still running.
    for (int32_t i = 0; i < 20; ++i)
        Frame(0.01);
    EXPECT_EQ(field->GetSelectionFocus(), stopped);
    EXPECT_EQ(field->m_DragRoutine, nullptr);
}
