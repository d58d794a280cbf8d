// UIInput's focus and its frame: selection and deselection, the set-up on the frame after the
// selection (the on-screen keyboard, or the IME's composition position), the characters of each
// frame, the submit and cancel keys and Tab.
#include <string>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/EventCamera/UICameraTouchRecord.h"
#include "UIToolkit/Interaction/UIInput.h"
#include "UIToolkit/Interaction/UIKeyNavigation.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UILabel.h"

using Managed::Ref;
using System::String;
using VornaEngine::Input;
using VornaEngine::Object;
using VornaEngine::Time;

namespace uiinputediting
{
constexpr int32_t kKeyRightControl = 305;
constexpr int32_t kKeyLeftControl = 306;

// Used both to fill the hidden-input keyboard and to compare with what it holds, so the two cannot
// drift apart.
Ref<String> Sentinel()
{
    return String::New(&UIInput::kHiddenInputSentinel, 1);
}
}
void UIInput::OnSelect(bool selected)
{
    if (selected)
        Select();
    else
        Deselect();
}

// Takes the focus and notes the frame; the visible set-up waits for SetUpSelection in a later
// Update.
void UIInput::Select()
{
    // Update skips this frame, so characters that arrive together with the selection are not read.
    selectFrame = Time::GetFrameCount();
    selection = this;
    InitIfNeeded();
    if (!HasLabel())
        return;
    // Read before it is switched off, so that Deselect can restore it.
    savedEllipsis = label->GetAddEllipsis();
    label->SetAddEllipsis(false);
    if (XeloTools::GetActiveAndEnabled(this))
        selectMeFrame = Time::GetFrameCount();
}

// Undoes what Select and SetUpSelection did. The shared selection is cleared without checking
// whose it is, so on a focus change the old field's Deselect has to run before the new field's
// Select.
void UIInput::Deselect()
{
    InitIfNeeded();
    if (HasLabel())
    {
        label->SetAddEllipsis(savedEllipsis);
        if (XeloTools::GetActiveAndEnabled(this))
        {
            if (KeyboardOpen())
            {
                // Without this the next selected field could begin in the waiting state.
                waitingForKeyboard = false;
                keyboard->SetActive(false);
                keyboard = nullptr;
            }
            if (IsEmptyText(storedValue.Get()))
            {
                label->SetText(defaultTextStored.Get());
                label->SetColor(defaultColorStored);
            }
            else
            {
                label->SetText(storedValue.Get());
            }
            Input::SetIMECompositionMode(0);
            label->SetAlignment(labelAlignment);
        }
    }
    // Cleared before UpdateLabel, so that the redraw already finds the field without focus.
    selection = nullptr;
    UpdateLabel();
}

void UIInput::Update()
{
    if (!GetIsSelected() || selectFrame == Time::GetFrameCount())
        return;
    InitIfNeeded();
    // ReadKeyboard treats an inactive keyboard as closed and would end the selection at once, so
    // nothing is read until the keyboard has become active.
    if (waitingForKeyboard)
    {
        if (KeyboardOpen() && !keyboard->GetActive())
            return;
        waitingForKeyboard = false;
    }
    // Runs once, on a frame after the one that selected the field. Characters typed in that same
    // frame are still read below; without any, the frame ends here.
    if (selectMeFrame != -1 && selectMeFrame != Time::GetFrameCount())
    {
        SetUpSelection();
        if (IsEmptyText(Input::GetInputString().Get()))
            return;
    }
    if (KeyboardOpen())
        ReadKeyboard();
    else
        ReadTypedCharacters();
    // A keyboard that closed has ended the selection; a blink would show the hidden caret again.
    if (!GetIsSelected())
        return;
    BlinkAndFollowAlpha();
    // Looked up on first need and then kept. Without a camera there are no submit keys and no Tab.
    if (!Object::OperatorBool(eventCamera.Get()))
        eventCamera = UICamera::EventCameraForLayer(GetGameObject()->GetLayer());
    if (!Object::OperatorBool(eventCamera.Get()))
        return;
    HandleSubmitKeys();
    // Tab is passed on from here only when the camera's keyboard handling is off.
    if (!eventCamera->keyboardEnabled && UICamera::KeyUp(kKeyTab))
        OnKey(kKeyTab);
}

void UIInput::SetUpSelection()
{
    // Marks the set-up as done, so Update does not repeat it.
    selectMeFrame = -1;
    selectionEndIndex = int32_t(Text().size());
    drawStart = 0;
    // For "abc" this selects 0 to 3, so the first typed character replaces everything, or puts the
    // caret at 3.
    selectionStartIndex = selectAllTextOnFocus ? 0 : selectionEndIndex;
    if (HasLabel())
        label->SetColor(activeTextColor);
    if (UsesOnScreenKeyboard())
        OpenKeyboard();
    else
        PlaceComposition();
    UpdateLabel();
}

void UIInput::OpenKeyboard()
{
    using VornaEngine::TouchScreenKeyboard;
    Ref<String> text;
    const bool hidden = GetInputShouldBeHidden();
    if (hidden)
    {
        TouchScreenKeyboard::SetHideInput(true);
        text = uiinputediting::Sentinel();
    }
    else
    {
        TouchScreenKeyboard::SetHideInput(false);
        text = storedValue ? storedValue : String::New("");
        // A visible keyboard edits the text itself, so the selection collapses to the caret.
        selectionStartIndex = selectionEndIndex;
    }
    waitingForKeyboard = true;
    // A password gets neither auto-correction nor multiple lines, and an empty string in place of
    // the default text.
    if (inputType == Password)
        keyboard = TouchScreenKeyboard::CreateAndOpen(text.Get(), keyboardType, false, false, true, false, String::New("").Get());
    else
        keyboard = TouchScreenKeyboard::CreateAndOpen(text.Get(), keyboardType, !hidden && inputType == AutoCorrect,
                                                      HasLabel() && label->GetMultiLine() && !hideInput, false, false,
                                                      defaultTextStored ? defaultTextStored.Get() : String::New("").Get());
}

void UIInput::PlaceComposition()
{
    VornaEngine::Vector3 corner{};
    if (HasLabel())
        corner = label->GetCornersWorld()->At<VornaEngine::Vector3>(0);
    // Without a current camera the label's world corner is used unconverted.
    if (UICamera::current && Object::OperatorBool(UICamera::current->GetCachedCamera().Get()))
        corner = UICamera::current->GetCachedCamera()->WorldToScreenPoint(corner);
    Input::SetIMECompositionMode(1);
    // The screen point counts upwards from the bottom and the composition position downwards from
    // the top: with a height of 600, y 150 becomes 450.
    Input::SetCompositionCursorPos(VornaEngine::Vector2{corner.x, float(VornaEngine::Screen::GetHeight()) - corner.y});
}

void UIInput::ReadKeyboard()
{
    // A local reference, because callbacks and Deselect can clear the shared one while this method
    // still needs the keyboard.
    Ref<VornaEngine::TouchScreenKeyboard> open = keyboard;
    const bool live = !open->GetDone() && open->GetActive();
    Ref<String> text = live ? open->GetText() : cachedText;
    if (GetInputShouldBeHidden())
    {
        Ref<String> sentinel = uiinputediting::Sentinel();
        // The keyboard should hold just the sentinel. Text after it was typed, so "|a" inserts
        // "a"; an empty text means the sentinel was deleted and stands for a backspace. Afterwards
        // the sentinel is put back for the next frame.
        if (!SameText(text.Get(), sentinel.Get()))
        {
            if (!IsEmptyText(text.Get()))
                Insert(String::New(text->GetChars() + 1, text->GetLength() - 1).Get());
            else if (live)
                DoBackspace();
            open->SetText(sentinel.Get());
        }
    }
    else if (!SameText(text.Get(), cachedText.Get()))
    {
        // Recorded before SetValue, which would otherwise send the same text back to the keyboard.
        cachedText = text;
        if (live)
            SetValue(text.Get());
    }
    if (open->GetDone() || !open->GetActive())
    {
        if (!open->GetWasCanceled())
            DoSubmit();
        // Cleared before the focus is given up, so Deselect finds no keyboard left to close.
        keyboard = nullptr;
        SetIsSelected(false);
        cachedText = String::New("");
    }
}

void UIInput::ReadTypedCharacters()
{
    Ref<String> composition = Input::GetCompositionString();
    Ref<String> typed = Input::GetInputString();
    // While a composition is under way the typed characters are held back, as they still belong to
    // it.
    if (IsEmptyText(composition.Get()) && !IsEmptyText(typed.Get()))
    {
        const std::u16string characters(typed->GetChars(), size_t(typed->GetLength()));
        // Control characters are skipped here; Tab and the submit keys are handled through their
        // key codes. Each character is its own Insert, so typing "ab" in one frame runs the change
        // callbacks twice.
        for (char16_t ch : characters)
            if (ch >= 32 && !(ch >= 0xF700 && ch <= 0xF703))
                Insert(String::New(&ch, 1).Get());
    }
    // No composition yet and an empty one are the same: neither redraws nor notifies.
    if (Units(composition.Get()) != Units(lastComposition.Get()))
    {
        const int32_t composed = composition ? composition->GetLength() : 0;
        // During a composition the end lies past the stored text: "abc" with two composed
        // characters gives 5. Once the composition is empty the end returns to the start.
        selectionEndIndex = composed == 0 ? selectionStartIndex : int32_t(Text().size()) + composed;
        lastComposition = composition;
        UpdateLabel();
        ExecuteOnChange();
    }
}

void UIInput::HandleSubmitKeys()
{
    bool newLine = false;
    if (HasLabel() && label->GetMultiLine())
    {
        const bool control = Input::GetKeyByCode(uiinputediting::kKeyLeftControl) || Input::GetKeyByCode(uiinputediting::kKeyRightControl);
        // In a multi-line field the return key breaks the line and Control submits, or the reverse
        // when onReturnKey is Submit. A single-line field always submits.
        newLine = onReturnKey == Submit ? control : !control;
    }
    for (const int32_t key : {eventCamera->submitKey0, eventCamera->submitKey1})
    {
        // The keypad's Enter counts as Return, but only if Return is one of the camera's submit
        // keys.
        if (!UICamera::KeyDown(key) && !(key == UICamera::kKeyReturn && UICamera::KeyDown(UICamera::kKeypadEnter)))
            continue;
        if (newLine)
        {
            Insert(String::New("\n").Get());
            continue;
        }
        if (UICamera::ControllerRecord()->currentObject)
            UICamera::ControllerRecord()->clickMode = UICamera::TouchRecord::None;
        // Set before the callbacks so they can read it; for the keypad's Enter it holds Return.
        UICamera::currentKey = key;
        DoSubmit();
    }
}

void UIInput::OnKey(int32_t key)
{
    const int32_t frame = Time::GetFrameCount();
    // The frame is shared by all fields, so one key press acts once, even if the focus moves to
    // another field within that frame.
    if (ignoreKeyFrame == frame)
        return;
    // Cancelling gives up the focus but keeps the edited text.
    if (Object::OperatorBool(eventCamera.Get()) && (key == eventCamera->cancelKey0 || key == eventCamera->cancelKey1))
    {
        ignoreKeyFrame = frame;
        SetIsSelected(false);
    }
    else if (key == kKeyTab)
    {
        ignoreKeyFrame = frame;
        // The focus is released before the navigation runs, so the release cannot undo the
        // selection of the next object.
        SetIsSelected(false);
        if (Ref<UIKeyNavigation> navigation = GetComponent<UIKeyNavigation>(); Object::OperatorBool(navigation.Get()))
            navigation->OnKey(kKeyTab);
    }
}
