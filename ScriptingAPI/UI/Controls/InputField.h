// VornaEngine.UI.InputField: the framework's text-entry control. It edits one string value shown
// through a Text element (with a placeholder while the value is empty): content presets set the
// entry kind, keyboard kind, line mode and character filter together; typed characters pass the
// filter or a validator hook and a length limit. Where the platform has an on-screen keyboard,
// text arrives through it and is copied back (and filtered) every frame; elsewhere key events are
// inserted in place. Keys move the caret and edit on both paths. The shown text is a window of
// the value that follows the caret, drawn with a blinking caret or a selection highlight in a
// caret object beside the text element. Escape (or a cancelled keyboard) restores the value from
// before the edit.
//
// Fixed choices of this control: one-line values drop line feeds and carriage returns; the
// e-mail filter accepts the address punctuation other than '.', '@' and space anywhere
// (kEmailExtraChars); word-wise moves stop at space, tab, line feed, carriage return, '.' and
// ','; the caret object is named after the field with " Caret"; the platform's select-all
// command is "SelectAll".
#pragma once

#include <cstdint>
#include <string>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/Coroutine.h"
#include "ScriptingAPI/Core/TouchScreenKeyboard.h"
#include "ScriptingAPI/Events/GenericEvents.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/UIVertex.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/Controls/Selectable.h"

namespace VornaEngine
{
class CanvasRenderer;
class Event;
class Mesh;
class RectTransform;
class TextGenerator;
}

namespace VornaEngine::UI
{
class Text;
class VertexHelper;

enum class InputContentKind : int32_t
{
    Plain = 0,
    Corrected = 1,
    WholeNumber = 2,
    FractionalNumber = 3,
    LettersDigits = 4,
    PersonName = 5,
    EmailText = 6,
    Secret = 7,
    SecretDigits = 8,
    UserDefined = 9,
};

enum class InputEntryKind : int32_t
{
    PlainEntry = 0,
    AutocorrectEntry = 1,
    MaskedEntry = 2,
};

enum class CharacterFilterKind : int32_t
{
    Unfiltered = 0,
    WholeNumber = 1,
    FractionalNumber = 2,
    LettersDigits = 3,
    PersonName = 4,
    EmailText = 5,
};

enum class LineMode : int32_t
{
    OneLine = 0,
    MultiLineEnterFinishes = 1,
    MultiLineEnterBreaks = 2,
};

enum class KeyOutcome : int32_t
{
    KeepEditing = 0,
    EndEditing = 1,
};

// The final value when an edit ends.
class EditFinishedEvent : public Events::PersistentEventOf<Managed::Ref<System::String>>
{
    VORNA_CLASS(EditFinishedEvent, Events::PersistentEventOf<Managed::Ref<System::String>>)
};

// The value after every change.
class TextChangedEvent : public Events::PersistentEventOf<Managed::Ref<System::String>>
{
    VORNA_CLASS(TextChangedEvent, Events::PersistentEventOf<Managed::Ref<System::String>>)
};

// (text so far, index, character added) → the character to insert, 0 to refuse it.
class InputCharValidator : public System::MulticastDelegate
{
    VORNA_CLASS(InputCharValidator, System::MulticastDelegate)
};

class InputField : public Selectable
{
    VORNA_CLASS(InputField, Selectable)
public:
    static constexpr float kDragScrollDelaySingleLine = 0.05f;
    static constexpr float kDragScrollDelayMultiLine = 0.1f;
    static constexpr const char16_t* kEmailExtraChars = u"!#$%&'*+-/=?^_`{|}~";
    static constexpr char16_t kWordSeparators[6] = {u' ', u'\t', u'\n', u'\r', u'.', u','};
    static constexpr int32_t kCaretHideFlags = 52;

    void Construct();

    // Data and properties.
    Managed::Ref<System::String> GetCurrentText() const { return m_TextValue; }
    void SetCurrentText(System::String* value) { SetTextValue(value); }
    Text* GetTargetText() const { return m_TargetText.Get(); }
    void SetTargetText(Text* value);
    GraphicElement* GetPlaceholderGraphic() const { return m_PlaceholderGraphic.Get(); }
    void SetPlaceholderGraphic(GraphicElement* value);
    InputContentKind GetContentKind() const { return m_ContentKind; }
    void SetContentKind(InputContentKind value);
    LineMode GetLineMode() const { return m_LineMode; }
    void SetLineMode(LineMode value);
    InputEntryKind GetEntryKind() const { return m_EntryKind; }
    void SetEntryKind(InputEntryKind value);
    int32_t GetKeyboardKind() const { return m_KeyboardKind; }
    void SetKeyboardKind(int32_t value);
    CharacterFilterKind GetCharacterFilter() const { return m_CharacterFilter; }
    void SetCharacterFilter(CharacterFilterKind value);
    int32_t GetMaxLength() const { return m_MaxLength; }
    void SetMaxLength(int32_t value);
    char16_t GetMaskChar() const { return m_MaskChar; }
    void SetMaskChar(char16_t value);
    bool GetIsReadOnly() const { return m_IsReadOnly; }
    void SetIsReadOnly(bool value) { m_IsReadOnly = value; }
    bool GetHideKeyboardInput();
    void SetHideKeyboardInput(bool value);
    static bool GetActivateWhenSelected();
    bool GetIsMultiLine() const { return m_LineMode != LineMode::OneLine; }
    bool GetIsEditing() const { return m_Editing; }
    bool GetEditCancelled() const { return m_EditCancelled; }
    float GetBlinkRate() const { return m_BlinkRate; }
    void SetBlinkRate(float value);
    int32_t GetCaretThickness() const { return m_CaretThickness; }
    void SetCaretThickness(int32_t value);
    Color GetCaretTint();
    void SetCaretTint(Color value);
    bool GetUseCaretTint() const { return m_UseCaretTint; }
    void SetUseCaretTint(bool value);
    Color GetHighlightColor() const { return m_HighlightColor; }
    void SetHighlightColor(Color value);
    EditFinishedEvent* GetOnEditFinished() const { return m_EditFinished.Get(); }
    void SetOnEditFinished(EditFinishedEvent* value);
    TextChangedEvent* GetOnValueChanged() const { return m_TextChanged.Get(); }
    void SetOnValueChanged(TextChangedEvent* value);
    InputCharValidator* GetValidateHook() const { return m_ValidateHook.Get(); }
    void SetValidateHook(InputCharValidator* value);
    int32_t GetCaretIndex() { return m_FocusIndex + CompositionLength(); }
    void SetCaretIndex(int32_t value);
    int32_t GetSelectionAnchor() { return m_AnchorIndex + CompositionLength(); }
    void SetSelectionAnchor(int32_t value);
    int32_t GetSelectionFocus() { return m_FocusIndex + CompositionLength(); }
    void SetSelectionFocus(int32_t value);
    bool GetHasRangeSelected() { return InternalAnchor() != InternalFocus(); }
    static Managed::Ref<System::String> GetClipboardText();
    static void SetClipboardText(System::String* value);
    static bool GetEditsInPlace();

    void SetTextValue(System::String* value);
    void ClampIndex(int32_t& index);
    char16_t FilterChar(System::String* text, int32_t index, char16_t character);
    void RaiseValueChanged();
    void RaiseEditFinished();
    void RaiseValueChangedAndRefresh();
    void ApplyContentKind();
    void SwitchToUserDefined();
    void SwitchToUserDefinedUnless(std::initializer_list<InputContentKind> kinds);
    void MarkCaretDirty();

    // Editing operations and keys.
    bool IsInsertableChar(char16_t character);
    virtual void TypeText(System::String* text);
    virtual void TypeChar(char16_t character);
    void InsertChar(char16_t character);
    void DeleteSelection();
    void DeleteBackward();
    void DeleteForward();
    Managed::Ref<System::String> SelectedText();
    int32_t NextWordStart();
    int32_t PreviousWordStart();
    void CaretLeft(bool extend, bool byWord);
    void CaretRight(bool extend, bool byWord);
    void CaretUp(bool extend, bool toStart);
    void CaretUpToStart(bool extend) { CaretUp(extend, true); }
    void CaretDown(bool extend, bool toEnd);
    void CaretDownToEnd(bool extend) { CaretDown(extend, true); }
    void JumpToStart(bool extend);
    void JumpToEnd(bool extend);
    void SelectWholeText();
    void OnGainFocus() { SelectWholeText(); }
    KeyOutcome HandleKey(Event* event);
    void FeedEvent(Event* event) { HandleKey(event); }

    // Focus, the on-screen keyboard and pointer input.
    void BeginEditing();
    void BeginEditingNow();
    void EndEditing();
    void LateUpdate();
    void HandleSelectionUpdate(SelectionEventData* data);
    void HandleSelect(SelectionEventData* data) override;
    void HandleDeselect(SelectionEventData* data) override;
    void HandleSubmit(SelectionEventData* data);
    void HandleClick(PointerEventRecord* data);
    void HandlePress(PointerEventRecord* data) override;
    void HandleDragStart(PointerEventRecord* data);
    void HandleDrag(PointerEventRecord* data);
    void HandleDragEnd(PointerEventRecord* data);
    bool CanDrag(PointerEventRecord* data);
    Managed::Enumerator AutoScrollWhileDragging(Managed::Ref<PointerEventRecord> data);
    void ApplyVisualState(SelectionVisualState state, bool instant) override;
    void OnEnable() override;
    void OnDisable() override;

    // The visible window, the caret and the selection highlight.
    void RefreshLabel();
    void RefreshLabelNow() { RefreshLabel(); }
    void ScrollViewToIndex(int32_t index);
    int32_t LineAtPointUnclamped(Vector2 point, TextGenerator* generator);
    int32_t CharIndexAtPoint(Vector2 point);
    static int32_t LineOfCharacter(int32_t index, TextGenerator* generator);
    static int32_t LineStartIndex(TextGenerator* generator, int32_t line);
    static int32_t LineEndIndex(TextGenerator* generator, int32_t line);
    int32_t IndexOnLineAbove(int32_t index, bool toStart);
    int32_t IndexOnLineBelow(int32_t index, bool toEnd);
    void ShowCaret();
    void StartBlinking();
    Managed::Enumerator BlinkCaret();
    void RunRebuildStage(RebuildStage stage);
    void OnLayoutRebuildDone() {}
    void OnGraphicRebuildDone() {}
    bool IsElementDestroyed() { return HasBeenDestroyed(); }
    Managed::Ref<Transform> GetElementTransform() { return GetTransform(); }
    void BuildCaretGeometry();
    void SyncCaretRect();
    Mesh* GetCaretMesh();
    void FillCaretMesh(Mesh* mesh);
    void EmitCaret(VertexHelper* builder, Vector2 offset);
    void EmitHighlight(VertexHelper* builder, Vector2 offset);
    void MakeCaretQuad();
    // Obsolete: nothing in the framework calls it.
    Vector2 ScreenPointToLocal(Vector2 screenPoint);

    int32_t InternalAnchor() { return m_AnchorIndex + CompositionLength(); }
    int32_t InternalFocus() { return m_FocusIndex + CompositionLength(); }
    void SetInternalAnchor(int32_t value);
    void SetInternalFocus(int32_t value);

    Managed::Ref<Text> m_TargetText;
    Managed::Ref<GraphicElement> m_PlaceholderGraphic;
    InputContentKind m_ContentKind = InputContentKind::Plain;
    InputEntryKind m_EntryKind = InputEntryKind::PlainEntry;
    char16_t m_MaskChar = u'*';
    int32_t m_KeyboardKind = kTouchScreenKeyboardDefault;
    LineMode m_LineMode = LineMode::OneLine;
    bool m_HideKeyboardInput = false;
    CharacterFilterKind m_CharacterFilter = CharacterFilterKind::Unfiltered;
    int32_t m_MaxLength = 0;
    Managed::Ref<EditFinishedEvent> m_EditFinished;
    Managed::Ref<TextChangedEvent> m_TextChanged;
    Managed::Ref<InputCharValidator> m_ValidateHook;
    Color m_CaretTint{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};
    bool m_UseCaretTint = false;
    Color m_HighlightColor{168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f};
    Managed::Ref<System::String> m_TextValue;
    float m_BlinkRate = 0.85f;
    int32_t m_CaretThickness = 1;
    bool m_IsReadOnly = false;

    Managed::Ref<TouchScreenKeyboard> m_TouchKeyboard;
    int32_t m_AnchorIndex = 0;
    int32_t m_FocusIndex = 0;
    Managed::Ref<RectTransform> m_CaretRect;
    // Made on first need (MakeCaretQuad).
    UIVertex m_CaretQuad[4]{};
    bool m_CaretQuadMade = false;
    Managed::Ref<TextGenerator> m_EditGenerator;
    Managed::Ref<CanvasRenderer> m_CaretRenderer;
    bool m_RefreshingLabel = false;
    Managed::Ref<Mesh> m_CaretMesh;
    bool m_Editing = false;
    bool m_ActivatePending = false;
    bool m_DragActive = false;
    bool m_DragOutside = false;
    bool m_CaretShown = false;
    Managed::Ref<Coroutine> m_BlinkRoutine;
    Managed::Ref<Coroutine> m_DragRoutine;
    float m_BlinkEpoch = 0.0f;
    int32_t m_VisibleStart = 0;
    int32_t m_VisibleEnd = 0;
    Managed::Ref<System::String> m_TextBeforeEdit;
    bool m_EditCancelled = false;
    bool m_FocusLookApplied = false;
    Managed::Ref<Event> m_PendingEvent;

private:
    static int32_t CompositionLength();
    std::u16string Value() const;
    void StoreValue(const std::u16string& value);
    // The validator hook when set, else the filter when there is one; the character otherwise.
    char16_t Validate(System::String* text, int32_t index, char16_t character);
    bool HasValidation() const;
    void ListenToTextGeometry(bool listen);
    // Collapses a selected range to its upper or lower end; true when there was one.
    bool CollapseSelection(bool toUpper);
    // Deletes the selected range, else the character before (backward) or after the caret.
    void DeleteSelectionOrCharacter(bool backward);
    // The caret to the index, the anchor with it unless the move extends the selection.
    void PlaceCaret(int32_t target, bool extend);
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::InputContentKind)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::InputEntryKind)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::CharacterFilterKind)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::LineMode)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::KeyOutcome)
