/*
 * Serves the managed GUIUtility class: control IDs, hot and keyboard control, the clipboard, the
 * default skin and some flags. The control and depth calls work on the current display's state and
 * raise when the GUI is not running; the clipboard, skin and text-input calls do not touch that
 * state.
 */
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/IMGUI/ScriptBindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/ScriptBindings/IMGUIBindings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/SystemCopyBuffer.h"

namespace GUIUtilityBindings
{
using imguibindings::CurrentState;

float Internal_GetPixelsPerPoint()
{
    return CurrentState().m_PixelsPerPoint;
}

int32_t GetControlID(int32_t hint, int32_t focusType)
{
    return CurrentState().GetControlID(hint, focusType);
}

// Same request as GetControlID, with the control's rectangle passed along too.
int32_t INTERNAL_CALL_Internal_GetNextControlID2(int32_t hint, int32_t focusType, const Rectf* rect)
{
    return CurrentState().GetControlID(hint, focusType, rect);
}

int32_t Internal_GetHotControl()
{
    // The hot control sits in the ID record reached through GetIDs, while the keyboard control is
    // a field of the display's state.
    return CurrentState().GetIDs().hotControl;
}

void Internal_SetHotControl(int32_t id)
{
    CurrentState().GetIDs().hotControl = id;
}

int32_t get_keyboardControl()
{
    return CurrentState().m_KeyboardControl;
}

void set_keyboardControl(int32_t id)
{
    CurrentState().m_KeyboardControl = id;
}

ScriptingStringPtr get_systemCopyBuffer()
{
    const core::string text = GetSystemCopyBuffer();
    // The length is passed explicitly, so the conversion need not search for a terminating zero.
    return ScriptingStringNewWithLength(text.c_str(), text.size());
}

void set_systemCopyBuffer(ScriptingStringPtr text)
{
    SetSystemCopyBuffer(ScriptingStringToUTF8(text));
}

// One default skin on this platform, whatever the skin mode.
ScriptingObjectPtr Internal_GetDefaultSkin(int32_t)
{
    // Returns the skin's existing wrapper if it has one.
    return GetOrCreateScriptingWrapper(GetDefaultGUISkin());
}

// Leaving the pass is the managed side's quiet exception; the engine has nothing to do.
void Internal_ExitGUI()
{
}

int32_t Internal_GetGUIDepth()
{
    return CurrentState().m_OnGUIDepth;
}

void set_mouseUsed(bool used)
{
    CurrentState().m_MouseUsed = used ? 1 : 0;
}

void set_textFieldInput(bool active)
{
    // Does nothing when there is no input manager, so the setting is not remembered for later.
    if (InputManager* input = TryGetInputManager())
        input->SetTextFieldInput(active);
}
}

void RegisterGUIUtilityBindings()
{
// Registers each function under its own name, which must match the managed declaration.
#define GUIUTILITY_BINDING(name) \
    RegisterInternalCall("VornaEngine.GUIUtility::" #name, reinterpret_cast<const void*>(&GUIUtilityBindings::name))
    GUIUTILITY_BINDING(Internal_GetPixelsPerPoint);
    GUIUTILITY_BINDING(GetControlID);
    GUIUTILITY_BINDING(INTERNAL_CALL_Internal_GetNextControlID2);
    GUIUTILITY_BINDING(Internal_GetHotControl);
    GUIUTILITY_BINDING(Internal_SetHotControl);
    GUIUTILITY_BINDING(get_keyboardControl);
    GUIUTILITY_BINDING(set_keyboardControl);
    GUIUTILITY_BINDING(get_systemCopyBuffer);
    GUIUTILITY_BINDING(set_systemCopyBuffer);
    GUIUTILITY_BINDING(Internal_GetDefaultSkin);
    GUIUTILITY_BINDING(Internal_ExitGUI);
    GUIUTILITY_BINDING(Internal_GetGUIDepth);
    GUIUTILITY_BINDING(set_mouseUsed);
    GUIUTILITY_BINDING(set_textFieldInput);
#undef GUIUTILITY_BINDING
}
