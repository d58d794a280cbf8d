// The text fields of VornaEngine.GUI: the core that prepares a field's editing state for one
// event, the touch path (the on-screen keyboard) and the desktop path (editing in place).
#include "ScriptingAPI/GUI/GUI.h"

#include <string>

#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/TouchScreenKeyboard.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUISettings.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStateObjects.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/GUI/GuiTextEditState.h"
#include "ScriptingAPI/Text/Font.h"

namespace VornaEngine
{
namespace guitextfield
{
constexpr char16_t kTab = 9;
constexpr char16_t kLineFeed = 10;

// The state is kept per control id, so a field must get the same id on each event to find its
// cursor and keyboard again. The cast is unchecked and relies on asking for exactly this type.
GuiTextEditState& EditorFor(int32_t id)
{
    return *static_cast<GuiTextEditState*>(GUIStateObjects::GetStateObject(GuiTextEditState::StaticClass().GetTypeObject(), id));
}

// Throws for null content and for null text alike, so callers can use the reference without a
// check.
System::String& TextOf(GUIContent* content)
{
    if (content == nullptr || content->GetText() == nullptr)
        Managed::ThrowNullReference();
    return *content->GetText();
}

// The content's text cut to the maximum length (negative: no limit).
void Cut(GUIContent* content, int32_t maxLength)
{
    // With a limit of 5, "abcdefg" becomes "abcde"; a limit of 0 empties the text. TextOf runs
    // even without a limit, so null text throws here too.
    System::String& text = TextOf(content);
    if (maxLength >= 0 && text.GetLength() > maxLength)
        content->SetText(System::String::New(text.GetChars(), maxLength).Get());
}
}

Managed::Ref<System::String> GUI::TextAreaInRect(const Rect& position, System::String* text)
{
    // The content carries the text both ways: the event handlers write the edited string into it,
    // and it is read back for the return value.
    GUIContent* content = GUIContent::TempFromText(text);
    const int32_t id = GUIUtility::GetControlIDForFocusInRect(kFocusKeyboard, position);
    GUISkin* skin = GetCurrentSkin();
    if (skin == nullptr)
        Managed::ThrowNullReference();
    DoTextFieldWithLimit(position, id, content, true, -1, skin->GetTextArea());
    return content->GetText();
}

void GUI::DoTextFieldWithLimit(const Rect& position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength, GUIStyle* style)
{
    // A null secureText means no masking, so the mask character 0 is never read.
    DoTextFieldCore(position, id, content, multiline, maxLength, style, nullptr, 0);
}

void GUI::DoTextFieldSecure(const Rect& position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength, GUIStyle* style,
                            System::String* secureText)
{
    DoTextFieldCore(position, id, content, multiline, maxLength, style, secureText, 0);
}

void GUI::DoTextFieldCore(const Rect& position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength, GUIStyle* style,
                          System::String* secureText, char16_t maskChar)
{
    // Comes first so that null content or text throws before any editing state is touched, and so
    // the editor never loads more than the limit.
    guitextfield::Cut(content, maxLength);
    GUIUtility::CheckInsideGuiPass();
    GuiTextEditState& editor = guitextfield::EditorFor(id);
    // The editor is reloaded from the content on each event, so the text the caller passes in wins
    // over what the editor held after the last one. A caller that drops the returned text loses
    // the edit.
    editor.SetText(&guitextfield::TextOf(content));
    editor.RememberState();
    editor.SetPosition(position);
    editor.m_Style = style;
    editor.m_Multiline = multiline;
    editor.m_ControlID = id;
    editor.TrackFocus();
    if (TouchScreenKeyboard::IsSupportedOnPlatform())
        TouchTextFieldEvent(position, id, content, multiline, maxLength, style, secureText, maskChar, &editor);
    else
        DesktopTextFieldEvent(position, id, content, multiline, maxLength, style, &editor);
    // Runs after either path has handled the event, so it sees the cursor and text as that event
    // left them. An early return inside a handler doesn't skip it.
    editor.RefreshScrollUnlessDrawing();
}

void GUI::TouchTextFieldEvent(const Rect& position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength, GUIStyle* style,
                              System::String* secureText, char16_t maskChar, GuiTextEditState* editor)
{
    Event& current = Event::GetCurrentChecked();
    const int32_t type = current.GetType();
    if (type == kEventMouseDown)
    {
        // A press outside the field is left unused, so other controls can still react to it.
        if (!position.ContainsPoint(current.GetMousePosition()))
            return;
        GUIUtility::SetHotControl(id);
        // The keyboard belongs to one field at a time: the previous one lets go of it.
        if (s_HotTextField != -1 && s_HotTextField != id)
            guitextfield::EditorFor(s_HotTextField).m_OnScreenKeyboard = nullptr;
        // Remembered so that the next field pressed can find this one's editor and drop its
        // keyboard; -1 stands for no field.
        s_HotTextField = id;
        if (GUIUtility::GetKeyboardControl() != id)
            GUIUtility::SetKeyboardControl(id);
        // For a secure field the keyboard starts from the real text, and the last argument tells
        // it that the input is secure.
        System::String* initial = secureText != nullptr ? secureText : &guitextfield::TextOf(content);
        editor->m_OnScreenKeyboard = TouchScreenKeyboard::OpenWithPlaceholderDefault(initial, 0, true, multiline, secureText != nullptr);
        current.Use();
        return;
    }
    if (type != kEventRepaint)
        return;
    if (TouchScreenKeyboard* keyboard = editor->m_OnScreenKeyboard.Get())
    {
        // This is how typed text reaches the caller: while the field has a keyboard, each repaint
        // overwrites the content with the keyboard's text, cut to the limit.
        content->SetText(keyboard->GetText().Get());
        guitextfield::Cut(content, maxLength);
        if (keyboard->GetDone())
        {
            // Dropping the keyboard stops later repaints from overwriting the content. Changed is
            // raised only here, so this path reports one change when typing ends, not one per
            // character.
            editor->m_OnScreenKeyboard = nullptr;
            SetChanged(true);
        }
    }
    // The real text is held here because the content may show the mask while drawing. It is put
    // back after the draw; otherwise the caller would get the mask characters as the field's
    // value.
    Managed::Ref<System::String> text = &guitextfield::TextOf(content);
    if (secureText != nullptr)
        content->SetText(MaskedTextForDrawing(text.Get(), maskChar).Get());
    if (style == nullptr)
        Managed::ThrowNullReference();
    style->DrawForControl(position, content, id, false);
    content->SetText(text.Get());
}

void GUI::DesktopTextFieldEvent(const Rect& position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength, GUIStyle* style,
                                GuiTextEditState* editor)
{
    Event& current = Event::GetCurrentChecked();
    bool changed = false;
    switch (current.GetType())
    {
        case kEventMouseDown:
        {
            // Leaves the switch rather than the method, so a field that already has keyboard focus
            // still reports text input below.
            if (!position.ContainsPoint(current.GetMousePosition()))
                break;
            GUIUtility::SetHotControl(id);
            GUIUtility::SetKeyboardControl(id);
            editor->m_HasFocus = true;
            editor->PlaceCursorAtPoint(current.GetMousePosition());
            GUISkin* skin = GetCurrentSkin();
            GUISettings* settings = skin != nullptr ? skin->GetSettings() : nullptr;
            // Only counts of exactly 2 and 3 select a word or a paragraph, and only if the skin's
            // settings allow it. Without a skin or settings, or on a fourth click, the press just
            // places the cursor.
            if (current.GetClickCount() == 2 && settings != nullptr && settings->GetDoubleClickSelectsWord())
            {
                editor->SelectWordAtCursor();
                editor->SetDragUnit(GuiTextEditState::kDragWords);
                editor->SetDragByUnits(true);
            }
            else if (current.GetClickCount() == 3 && settings != nullptr && settings->GetTripleClickSelectsLine())
            {
                editor->SelectParagraphAtCursor();
                editor->SetDragByUnits(true);
                editor->SetDragUnit(GuiTextEditState::kDragParagraphs);
            }
            current.Use();
            break;
        }
        case kEventMouseDrag:
            // The test is on the hot control, not the rectangle, so a drag that began in this
            // field keeps selecting after the pointer leaves it.
            if (GUIUtility::GetHotControl() != id)
                break;
            if (current.HasShift())
                editor->PlaceCursorAtPoint(current.GetMousePosition());
            else
                editor->ExtendToPoint(current.GetMousePosition());
            current.Use();
            break;
        case kEventMouseUp:
            if (GUIUtility::GetHotControl() != id)
                break;
            editor->SetDragByUnits(false);
            // Zero releases the mouse. Without it, later drag events would still be taken by this
            // field.
            GUIUtility::SetHotControl(0);
            current.Use();
            break;
        case kEventKeyDown:
        {
            if (GUIUtility::GetKeyboardControl() != id)
                return;
            // The editor gets the key first, and characters are looked at only if it declines.
            // Whatever it accepts counts as a change; the text isn't compared.
            if (editor->ApplyKeyEvent(&current))
            {
                current.Use();
                content->SetText(editor->GetText().Get());
                changed = true;
                break;
            }
            // Tab goes back unused and is never inserted, even in a multiline field. Both the key
            // code and the character are tested, as either may carry it.
            if (current.GetKeyCode() == guitextfield::kTab || current.GetCharacter() == guitextfield::kTab)
                return;
            const char16_t character = char16_t(current.GetCharacter());
            // In a single-line field a line feed is left unused for other code, unless Alt is
            // held, which lets it be inserted.
            if (character == guitextfield::kLineFeed && !multiline && !current.HasAlt())
                return;
            Font* font = style != nullptr ? style->GetFont().Get() : nullptr;
            // The style's font comes first, then the skin's. If neither is usable, the test below
            // lets only line feeds through.
            if (!VornaEngine::Object::OperatorBool(font))
            {
                GUISkin* skin = GetCurrentSkin();
                font = skin != nullptr ? skin->GetFont() : nullptr;
            }
            // A line feed skips the font test; other characters are inserted only if the font has
            // them.
            if (character == guitextfield::kLineFeed || (VornaEngine::Object::OperatorBool(font) && font->HasCharacter(character)))
            {
                editor->InsertCharacter(character);
                changed = true;
            }
            else if (character == 0)
            {
                Managed::Ref<System::String> composition = Input::GetCompositionString();
                // A key event without a character can mean that an input method is composing. The
                // selection is then removed at once, as typing over it would do. The event is used
                // up even when nothing is being composed.
                if (composition && composition->GetLength() > 0)
                {
                    editor->ReplaceSelected(System::String::New("").Get());
                    changed = true;
                }
                current.Use();
            }
            break;
        }
        case kEventRepaint:
            // The focused field draws through its editor to show the cursor; the others draw with
            // the style, which is why a null style throws only in that case.
            if (GUIUtility::GetKeyboardControl() == id)
                editor->DrawWithCursor(&guitextfield::TextOf(content));
            else if (style == nullptr)
                Managed::ThrowNullReference();
            else
                style->DrawForControl(position, content, id, false);
            break;
        default:
            break;
    }
    // Reached on events of other kinds too, so the flag is raised again whenever the focused field
    // handles an event. Nothing here lowers it.
    if (GUIUtility::GetKeyboardControl() == id)
        GUIUtility::SetTextFieldInput(true);
    if (!changed)
        return;
    SetChanged(true);
    // The limit is applied to the content, not the editor. With a limit of 3, typing "d" after
    // "abc" leaves "abcd" in the editor but "abc" in the content, which the editor loads on the
    // next event.
    content->SetText(editor->GetText().Get());
    guitextfield::Cut(content, maxLength);
    current.Use();
}

Managed::Ref<System::String> GUI::MaskedTextForDrawing(System::String* text, char16_t maskChar)
{
    const int32_t type = Event::GetCurrentChecked().GetType();
    // On other events the text comes back unmasked, so the result is fit for drawing only.
    if (type != kEventRepaint && type != kEventMouseDown)
        return text;
    // One mask character per character of text: "abcd" with '*' gives "****".
    const std::u16string masked(size_t(guitextfield::TextOf(GUIContent::TempFromText(text)).GetLength()), maskChar);
    return System::String::New(masked.data(), int32_t(masked.size()));
}
}
