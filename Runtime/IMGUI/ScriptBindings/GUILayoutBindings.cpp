// The small GUI classes: GUIClip, GUILayoutUtility and GUISettings.
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/ScriptBindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/ScriptBindings/IMGUIBindings.h"

namespace GUIClipBindings
{
// The clip stack and the event come from the same state, so the push applies to the display now
// being handled. Scripts must match it with a Pop, or later controls stay inside this clip.
void INTERNAL_CALL_Push(const Rectf* screenRect, const Vector2f* scrollOffset, const Vector2f* renderOffset, bool resetOffset)
{
    GUIState& state = imguibindings::CurrentState();
    state.m_Clip.Push(state.GetEvent(), *screenRect, *scrollOffset, *renderOffset, resetOffset);
}

void Pop()
{
    GUIState& state = imguibindings::CurrentState();
    // Takes the event again at the time of the pop, since the state may have been given another
    // one since the push.
    state.m_Clip.Pop(state.GetEvent());
}
}

namespace GUILayoutUtilityBindings
{
// The window is looked up by ID in the current display's state, so the same ID on another display
// is a separate question.
void INTERNAL_CALL_Internal_GetWindowRect(int32_t id, Rectf* out)
{
    *out = GetWindowRect(imguibindings::CurrentState(), id);
}

void INTERNAL_CALL_Internal_MoveWindow(int32_t id, const Rectf* rect)
{
    // Goes to the same state that Internal_GetWindowRect reads.
    MoveWindow(imguibindings::CurrentState(), id, *rect);
}
}

namespace GUISettingsBindings
{
// Text cursors blink twice a second.
float Internal_GetCursorFlashSpeed()
{
    return 2.0f;
}
}

void RegisterGUIClipBindings()
{
    // The names are spelled out in full and must match the managed declarations, including the
    // INTERNAL_CALL_ prefix where a function has one.
    RegisterInternalCall("VornaEngine.GUIClip::INTERNAL_CALL_Push", reinterpret_cast<const void*>(&GUIClipBindings::INTERNAL_CALL_Push));
    RegisterInternalCall("VornaEngine.GUIClip::Pop", reinterpret_cast<const void*>(&GUIClipBindings::Pop));
}

void RegisterGUILayoutUtilityBindings()
{
    RegisterInternalCall("VornaEngine.GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect",
                         reinterpret_cast<const void*>(&GUILayoutUtilityBindings::INTERNAL_CALL_Internal_GetWindowRect));
    RegisterInternalCall("VornaEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow",
                         reinterpret_cast<const void*>(&GUILayoutUtilityBindings::INTERNAL_CALL_Internal_MoveWindow));
}

void RegisterGUISettingsBindings()
{
    RegisterInternalCall("VornaEngine.GUISettings::Internal_GetCursorFlashSpeed",
                         reinterpret_cast<const void*>(&GUISettingsBindings::Internal_GetCursorFlashSpeed));
}
