// VornaEngine.GuiTextEditState: the editing state of one GUI text field or text area — its text
// (in a GUIContent), cursor and selection anchor, rectangle and style, the scroll of the text in
// the field, focus, the double-click drag mode, a backup of the last state and the on-screen
// keyboard opened for it. Key events run editing operations through a key table; the style
// answers every geometry question.
#pragma once

#include <cstdint>
#include <string>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/TouchScreenKeyboard.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class Event;
class GUIContent;
class GUIStyle;

class GuiTextEditState : public System::Object
{
    VORNA_CLASS(GuiTextEditState, System::Object)
public:
    // The operations the key table binds; 8, 9, 24 and 25 have none.
    enum Operation : int32_t
    {
        kStepLeft = 0, kStepRight, kStepUp, kStepDown, kGoLineStart, kGoLineEnd, kGoTextStart, kGoTextEnd,
        kGoVisualLineStart = 10, kGoVisualLineEnd, kGoWordLeft, kGoWordRight, kGoNextParagraph, kGoPreviousParagraph,
        kGoNextWordStart, kGoPreviousWordEnd, kExtendLeft, kExtendRight, kExtendUp, kExtendDown, kExtendToTextStart,
        kExtendToTextEnd, kWidenToVisualLineStart = 26, kWidenToVisualLineEnd, kExtendToVisualLineStart,
        kExtendToVisualLineEnd, kExtendWordLeft, kExtendWordRight, kExtendToPreviousWordEnd, kExtendToNextWordStart,
        kExtendToPreviousParagraph, kExtendToNextParagraph, kDeleteForward, kDeleteBackward, kDeletePreviousWord,
        kDeleteNextWord, kDeleteToLineStart, kCutSelection, kCopySelection, kPasteClipboard, kSelectEverything,
        kCollapseSelection,
    };
    enum DragUnit : uint8_t
    {
        kDragWords = 0,
        kDragParagraphs = 1,
    };

    void Construct();

    Managed::Ref<System::String> GetText() const;
    void SetText(System::String* text);
    Rect GetPosition() const { return m_Position; }
    void SetPosition(const Rect& position);
    int32_t GetCursor() const { return m_CursorIndex; }
    void SetCursor(int32_t index);
    int32_t GetAnchor() const { return m_AnchorIndex; }
    void SetAnchor(int32_t index);
    void ForgetAltCursor() { m_AltCursorIndex = -1; }
    bool HasSelection() const { return m_CursorIndex != m_AnchorIndex; }

    void SelectAllOrReset();
    void LoseFocus();
    void TrackFocus();
    void SetDragByUnits(bool byUnits);
    void SetDragUnit(int32_t unit) { m_DragUnit = uint8_t(unit); }
    void RememberState();

    // True when the event is bound to an operation (which then ran).
    bool ApplyKeyEvent(Event* event);
    // The deleting operations, cut and paste answer whether the text changed; the others false.
    bool RunOperation(int32_t code);
    void PlaceCursorAtPoint(const Vector2& point);
    void ExtendToPoint(const Vector2& point);
    void SelectWordAtCursor();
    void SelectParagraphAtCursor();
    void ReplaceSelected(System::String* text);
    void InsertCharacter(char16_t character);
    bool DeleteSelected();

    void RefreshScroll();
    void RefreshScrollUnlessDrawing();
    void DrawWithCursor(System::String* shown);

    // Word movement's boundaries, on the current text.
    int32_t NextWordBreak(int32_t index) const;
    int32_t PreviousWordBreak(int32_t index) const;
    int32_t NextWordStart(int32_t index) const;
    int32_t PreviousWordEnd(int32_t index) const;
    int32_t ClassRunEnd(int32_t index, int32_t direction) const;
    static Managed::Ref<System::String> FlattenLineBreaks(System::String* text);

    // Set and cleared by the text fields.
    Managed::Ref<TouchScreenKeyboard> m_OnScreenKeyboard;
    int32_t m_ControlID;
    Managed::Ref<GUIStyle> m_Style;
    bool m_Multiline;
    bool m_IsPassword;
    bool m_HasFocus;
    Vector2 m_ScrollOffset;
    Managed::Ref<GUIContent> m_Content;
    Rect m_Position;
    int32_t m_CursorIndex;
    int32_t m_AnchorIndex;
    bool m_RevealCursor;
    Vector2 m_CursorPixel;
    Vector2 m_AnchorPixel;
    bool m_DragByUnits;
    int32_t m_DragOrigin;
    uint8_t m_DragUnit;
    bool m_JustSelectedWord;
    int32_t m_AltCursorIndex;
    Managed::Ref<System::String> m_SavedText;
    int32_t m_SavedCursorIndex;
    int32_t m_SavedAnchorIndex;

private:
    std::u16string Units() const;
    void StoreUnits(const std::u16string& text);
    int32_t Length() const;
    char16_t At(int32_t index) const;
    int32_t Clamp(int32_t index) const;
    // Cursor assignment: clamped, revealing when it moved.
    void MoveCursor(int32_t index);
    void MoveBoth(int32_t index);
    int32_t Smaller() const { return m_CursorIndex < m_AnchorIndex ? m_CursorIndex : m_AnchorIndex; }
    int32_t Larger() const { return m_CursorIndex > m_AnchorIndex ? m_CursorIndex : m_AnchorIndex; }
    int32_t LineEndFrom(int32_t index) const;
    // The index after the last line feed at or before index (0 when there is none).
    int32_t LineStartAfterFeedAtOrBefore(int32_t index) const;
    int32_t LastFeedAtOrBefore(int32_t index) const;
    int32_t IndexAtPixel(const Vector2& pixel) const;
    Vector2 PixelOf(int32_t index) const;
    void CaptureCursorPixels();
    int32_t VisualLineStartOf(int32_t index) const;
    int32_t VisualLineEndOf(int32_t index) const;
    void RemoveRange(int32_t start, int32_t end);
    // Deletes from start to the cursor and puts the cursor there; false when nothing lies between.
    bool DeleteBackTo(int32_t start);

    void StepLeft();
    void StepRight();
    void StepVertically(bool down);
    void ExtendWord(bool right);
    void ExtendParagraph(bool next);
    void CopySelection();
    bool PasteClipboard();
    bool RunDelete(int32_t code);
    // A key event with caps lock: looked up without it, then the event's modifiers restored.
    __attribute__((noinline)) bool ApplyKeyEventWithCapsLock(Event& event, int32_t modifiers);
    // RunOperation's body, inlined into the key path too: a key's move then runs in the frame
    // of its lookup.
    __attribute__((always_inline)) bool DispatchOperation(int32_t code);
    // RunOperation's codes other than the steps, word moves and extending steps; kept out of
    // line so that their call frame stays apart from those moves.
    __attribute__((noinline)) bool RunOtherOperation(int32_t code);
};
}
