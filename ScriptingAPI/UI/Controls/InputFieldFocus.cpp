// The input field's focus: starting and ending an edit, the on-screen keyboard copied back every
// frame, the key and command events pulled while selected, and the pointer, selection and submit
// handlers that place the caret and select by dragging (scrolling while the pointer is outside).
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/KeepWaitingInstruction.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Controls/InputField.h"
#include "ScriptingAPI/UI/Controls/InputFieldPlatform.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/Text.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"

namespace VornaEngine::UI
{
namespace inputfieldfocus
{
bool IsNullOrEmptyText(const System::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

// The method is looked up by name with no parameters and the result is dereferenced, so the name
// must be one registered with the class.
Managed::Ref<Events::EventCallback> CallbackTo(InputField& field, const char* method)
{
    return Managed::Cast<Events::EventCallback>(
        System::MulticastDelegate::Create(Events::EventCallback::StaticClass(), &field,
                                          *InputField::StaticClass().FindMethod(method, 0, Managed::kSearchInstanceOnly))
            .Get());
}
}
using namespace inputfieldfocus;

// Only asks for an edit; the next LateUpdate starts it. Without a target text, a font and an
// interactable field the request is dropped.
void InputField::BeginEditing()
{
    if (m_TargetText == nullptr || !VornaEngine::Object::OperatorBool(m_TargetText->GetFontAsset()) || !IsOperating() ||
        !AcceptsInteraction())
        return;
    // The edit is still running but its keyboard was put away, so the same keyboard is shown again
    // with the current text.
    if (m_Editing && m_TouchKeyboard != nullptr && !m_TouchKeyboard->GetActive())
    {
        m_TouchKeyboard->SetActive(true);
        m_TouchKeyboard->SetText(m_TextValue.Get());
    }
    m_ActivatePending = true;
}

void InputField::LateUpdate()
{
    if (m_ActivatePending)
    {
        m_ActivatePending = false;
        if (!m_Editing)
        {
            BeginEditingNow();
            // The keyboard opened just now is first looked at in the next frame.
            return;
        }
    }
    if (!InputFieldPlatform::KeyboardSupported() || !m_Editing)
        return;
    SyncCaretRect();
    // A keyboard that is gone or inactive means the user has finished: its last text is taken over
    // and the edit ends. On a cancel, EndEditing then puts the old text back.
    if (m_TouchKeyboard == nullptr || !m_TouchKeyboard->GetActive())
    {
        if (m_TouchKeyboard != nullptr)
        {
            if (!m_IsReadOnly)
                SetTextValue(m_TouchKeyboard->GetText().Get());
            if (m_TouchKeyboard->GetWasCanceled())
                m_EditCancelled = true;
        }
        HandleDeselect(nullptr);
        return;
    }
    Managed::Ref<System::String> typed = m_TouchKeyboard->GetText();
    if (typed != nullptr && !typed->Equals(m_TextValue.Get()))
    {
        // The keyboard cannot be kept from changing its own text, so a read-only field writes its
        // value back over it.
        if (m_IsReadOnly)
            m_TouchKeyboard->SetText(m_TextValue.Get());
        else
        {
            const std::u16string source(typed->GetChars(), size_t(typed->GetLength()));
            std::u16string built;
            // The value is rebuilt from nothing, as if the characters were typed one after
            // another, so Validate judges each one against the text accepted so far.
            m_TextValue = System::String::New("");
            for (char16_t c : source)
            {
                if (c == u'\r' || c == 3)
                    c = u'\n';
                const char16_t accepted = Validate(m_TextValue.Get(), int32_t(built.size()), c);
                // A line feed finishes the edit in this mode. From "ab\ncd" the field keeps "ab",
                // and the keyboard is given the same text.
                if (accepted == u'\n' && m_LineMode == LineMode::MultiLineEnterFinishes)
                {
                    m_TouchKeyboard->SetText(m_TextValue.Get());
                    HandleDeselect(nullptr);
                    return;
                }
                if (accepted != 0)
                {
                    built.push_back(accepted);
                    // Stored inside the loop because the next Validate call reads m_TextValue.
                    StoreValue(built);
                }
            }
            // The limit is applied after validation: with a limit of 3, "abcd" is cut to "abc".
            if (m_MaxLength > 0 && int32_t(built.size()) > m_MaxLength)
            {
                built.resize(size_t(m_MaxLength));
                StoreValue(built);
            }
            SetInternalFocus(m_TextValue->GetLength());
            SetInternalAnchor(m_TextValue->GetLength());
            // The keyboard is corrected only when validation or the limit changed something. Left
            // uncorrected, it would differ from the value again next frame and the rebuild would
            // repeat.
            if (!m_TextValue->Equals(typed.Get()))
                m_TouchKeyboard->SetText(m_TextValue.Get());
            RaiseValueChanged();
            RefreshLabel();
        }
    }
    // The copy-back may have ended the edit (a listener deselecting the field).
    if (m_TouchKeyboard != nullptr && m_TouchKeyboard->GetDone())
    {
        if (m_TouchKeyboard->GetWasCanceled())
            m_EditCancelled = true;
        HandleDeselect(nullptr);
    }
}

void InputField::BeginEditingNow()
{
    EventSystem* system = EventSystem::GetActiveInstance();
    if (!VornaEngine::Object::OperatorBool(system))
        return;
    // Selecting may come back through HandleSelect and set m_ActivatePending again. By the next
    // LateUpdate m_Editing is true, so that request is merely cleared.
    if (VornaEngine::Object::OperatorNotEquals(system->GetSelectedObject(), GetGameObject().Get()))
        system->SelectObject(GetGameObject().Get(), system->SharedEventData());
    if (InputFieldPlatform::KeyboardSupported())
    {
        if (Input::GetTouchSupported())
            TouchScreenKeyboard::SetHideInput(GetHideKeyboardInput());
        if (m_EntryKind == InputEntryKind::MaskedEntry)
            m_TouchKeyboard = TouchScreenKeyboard::OpenWithPlaceholderDefault(m_TextValue.Get(), m_KeyboardKind, false, GetIsMultiLine(), true);
        else
            m_TouchKeyboard = TouchScreenKeyboard::OpenShort(m_TextValue.Get(), m_KeyboardKind, m_EntryKind == InputEntryKind::AutocorrectEntry,
                                                             GetIsMultiLine());
        JumpToEnd(false);
    }
    else
    {
        Input::SetIMECompositionMode(1);
        OnGainFocus();
    }
    m_Editing = true;
    // Kept for a cancel. The flag is reset here because EndEditing leaves it set, and an old
    // Escape would otherwise undo this edit.
    m_TextBeforeEdit = m_TextValue;
    m_EditCancelled = false;
    ShowCaret();
    RefreshLabel();
}

// Does nothing unless an edit is running, so deselecting, disabling and a finishing key may all
// call it, in any order.
void InputField::EndEditing()
{
    if (!m_Editing)
        return;
    m_FocusLookApplied = false;
    // Cleared before the value is restored and listeners are told, so a listener that deselects
    // the field finds no edit to end.
    m_Editing = false;
    if (VornaEngine::Object::OperatorBool(m_PlaceholderGraphic.Get()))
        m_PlaceholderGraphic->SetEnabled(IsNullOrEmptyText(m_TextValue.Get()));
    const bool finishes = VornaEngine::Object::OperatorBool(m_TargetText.Get()) && AcceptsInteraction();
    // The old text is put back before RaiseEditFinished, so its listeners find the restored value.
    if (finishes && m_EditCancelled)
        SetTextValue(m_TextBeforeEdit.Get());
    // Also a field that stopped accepting interaction lets go of its keyboard: held, it would
    // keep presses refused and make the next edit open a second one.
    if (m_TouchKeyboard != nullptr)
    {
        m_TouchKeyboard->SetActive(false);
        m_TouchKeyboard = nullptr;
    }
    if (finishes)
    {
        m_AnchorIndex = m_FocusIndex = 0;
        RaiseEditFinished();
    }
    Input::SetIMECompositionMode(0);
    MarkCaretDirty();
}

// Drains the event queue into one reused event object while the field is selected, and refreshes
// the label once at the end if something was used.
void InputField::HandleSelectionUpdate(SelectionEventData* data)
{
    if (!m_Editing)
        return;
    bool consumed = false;
    while (Event::PopEvent(m_PendingEvent.Get()))
    {
        if (m_PendingEvent->GetRawType() == kEventKeyDown)
        {
            consumed = true;
            if (HandleKey(m_PendingEvent.Get()) == KeyOutcome::EndEditing)
            {
                EndEditing();
                // Events behind the finishing key stay in the queue.
                break;
            }
        }
        const int32_t type = m_PendingEvent->GetType();
        if (type == kEventValidateCommand || type == kEventExecuteCommand)
        {
            Managed::Ref<System::String> command = m_PendingEvent->GetCommandName();
            if (command != nullptr && System::String::ToUTF8(command.Get()) == Texts::kSelectAllCommand)
            {
                SelectWholeText();
                consumed = true;
            }
        }
    }
    if (consumed)
        RefreshLabel();
    if (data != nullptr)
        data->Consume();
}

void InputField::HandleSelect(SelectionEventData* data)
{
    Selectable::HandleSelect(data);
    if (GetActivateWhenSelected())
        BeginEditing();
}

void InputField::HandleDeselect(SelectionEventData* data)
{
    // Ends the edit first, which clears m_FocusLookApplied. Otherwise a state applied by the base
    // handler would still be turned into Highlighted.
    EndEditing();
    Selectable::HandleDeselect(data);
}

void InputField::HandleSubmit(SelectionEventData*)
{
    if (!IsOperating() || !AcceptsInteraction())
        return;
    if (!m_Editing)
        m_ActivatePending = true;
}

void InputField::HandleClick(PointerEventRecord* data)
{
    if (data->GetPointerButton() != kPointerLeft)
        return;
    BeginEditing();
}

// Refuses while a touch keyboard is held, because the text is then edited there. HandlePress uses
// the same test.
bool InputField::CanDrag(PointerEventRecord* data)
{
    return IsOperating() && AcceptsInteraction() && data->GetPointerButton() == kPointerLeft &&
           VornaEngine::Object::OperatorBool(m_TargetText.Get()) && m_TouchKeyboard == nullptr;
}

void InputField::HandlePress(PointerEventRecord* data)
{
    if (!CanDrag(data))
        return;
    if (EventSystem* system = EventSystem::GetActiveInstance(); VornaEngine::Object::OperatorBool(system))
        system->SelectObject(GetGameObject().Get(), data);
    // Read before the base handler runs, since only a press into an edit already running places
    // the caret. The first press merely leads to the edit's start.
    const bool wasEditing = m_Editing;
    Selectable::HandlePress(data);
    if (InputFieldPlatform::KeyboardSupported() && (m_TouchKeyboard == nullptr || !m_TouchKeyboard->GetActive()))
    {
        HandleSelect(data);
        return;
    }
    if (wasEditing)
    {
        Vector2 local{};
        RectTransformUtility::ScreenPointToLocalPoint(m_TargetText->GetOwnRectTransform(), data->GetScreenPosition(),
                                                      data->PressCamera().Get(), local);
        // The point gives an index within the drawn part of the text. Adding the visible start
        // makes it an index into the whole value: 2 with a start of 10 is 12.
        const int32_t index = CharIndexAtPoint(local) + m_VisibleStart;
        SetInternalAnchor(index);
        SetInternalFocus(index);
    }
    RefreshLabel();
    data->Consume();
}

void InputField::HandleDragStart(PointerEventRecord* data)
{
    if (CanDrag(data))
        m_DragActive = true;
}

void InputField::HandleDrag(PointerEventRecord* data)
{
    if (!CanDrag(data))
        return;
    RectTransform* rect = m_TargetText->GetOwnRectTransform();
    Vector2 local{};
    RectTransformUtility::ScreenPointToLocalPoint(rect, data->GetScreenPosition(), data->PressCamera().Get(), local);
    // Only the focus follows the pointer; the anchor stays where the press put it.
    SetInternalFocus(CharIndexAtPoint(local) + m_VisibleStart);
    MarkCaretDirty();
    m_DragOutside = !RectTransformUtility::RectangleContainsScreenPoint(rect, data->GetScreenPosition(), data->PressCamera().Get());
    // One routine runs at a time. Further drag events just update m_DragOutside, which the routine
    // checks.
    if (m_DragOutside && m_DragRoutine == nullptr)
        m_DragRoutine = StartCoroutineFromEnumerator(Managed::Ref<System::Object>(AutoScrollWhileDragging(data)).Get());
    data->Consume();
}

void InputField::HandleDragEnd(PointerEventRecord* data)
{
    if (CanDrag(data))
        m_DragActive = false;
}

// Keeps the selection growing while the pointer rests outside the text and sends no drag events.
// Each round reads the pointer position anew, moves the focus by one character or line and waits,
// so the delay sets the scrolling speed.
Managed::Enumerator InputField::AutoScrollWhileDragging(Managed::Ref<PointerEventRecord> data)
{
    while (m_DragActive && m_DragOutside)
    {
        RectTransform* rect = m_TargetText->GetOwnRectTransform();
        Vector2 local{};
        RectTransformUtility::ScreenPointToLocalPoint(rect, data->GetScreenPosition(), data->PressCamera().Get(), local);
        const Rect area = rect->GetRect();
        if (GetIsMultiLine())
        {
            if (local.y > area.GetYMax())
                CaretUp(true, true);
            else if (local.y < area.GetYMin())
                CaretDown(true, true);
        }
        else if (local.x < area.GetXMin())
            CaretLeft(true, false);
        else if (local.x > area.GetXMax())
            CaretRight(true, false);
        RefreshLabel();
        co_yield Managed::New<RealtimeWait>(GetIsMultiLine() ? kDragScrollDelayMultiLine : kDragScrollDelaySingleLine);
    }
    // Lets HandleDrag start a new routine the next time the pointer leaves the text.
    m_DragRoutine = nullptr;
}

// The first press is shown as Pressed and sets the flag. From then on any state is shown as
// Highlighted until EndEditing clears the flag.
void InputField::ApplyVisualState(SelectionVisualState state, bool instant)
{
    if (m_FocusLookApplied)
        state = SelectionVisualState::Highlighted;
    else if (state == SelectionVisualState::Pressed)
        m_FocusLookApplied = true;
    Selectable::ApplyVisualState(state, instant);
}

void InputField::ListenToTextGeometry(bool listen)
{
    for (const char* method : {"MarkCaretDirty", "RefreshLabel"})
    {
        // The delegate is made anew for removal too. This relies on .NET delegates being equal
        // when target and method are equal, not on being the same object.
        Managed::Ref<Events::EventCallback> callback = CallbackTo(*this, method);
        if (listen)
            m_TargetText->AddGeometryDirtiedListener(callback.Get());
        else
            m_TargetText->RemoveGeometryDirtiedListener(callback.Get());
    }
}

void InputField::OnEnable()
{
    Selectable::OnEnable();
    // The length is read just below, so a missing text is replaced first.
    if (m_TextValue == nullptr)
        m_TextValue = System::String::New("");
    m_VisibleStart = 0;
    m_VisibleEnd = m_TextValue->GetLength();
    if (m_CaretRenderer != nullptr)
        m_CaretRenderer->SetMaterialAndTexture(GraphicElement::GetSharedDefaultMaterial().Get(), Texture2D::GetWhiteTexture().Get());
    if (VornaEngine::Object::OperatorBool(m_TargetText.Get()))
        ListenToTextGeometry(true);
    RefreshLabel();
}

void InputField::OnDisable()
{
    m_BlinkRoutine = nullptr;
    // The edit ends while the target text is still being listened to and before the caret's mesh
    // is destroyed.
    EndEditing();
    if (VornaEngine::Object::OperatorBool(m_TargetText.Get()))
        ListenToTextGeometry(false);
    CanvasRebuildRegistry::DequeueTarget(this);
    if (m_CaretRenderer != nullptr)
        m_CaretRenderer->Clear();
    if (m_CaretMesh != nullptr)
    {
        VornaEngine::Object::DestroyImmediateDefault(m_CaretMesh.Get());
        // Cleared so that later code sees no mesh instead of a destroyed one.
        m_CaretMesh = nullptr;
    }
    Selectable::OnDisable();
}
}
