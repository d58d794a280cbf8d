/*
 * Implements the managed GUI class on top of the current display's GUI state. The colour, changed
 * and enabled properties read and write fields of that state, and the control calls pass it on
 * together with a native style and content converted from the managed object. Because these go
 * through CurrentState, they raise an exception when the GUI is not running.
 */
#include "Runtime/Core/InputEvent.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/ScriptBindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/ScriptBindings/IMGUIBindings.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"

namespace GUIBindings
{
using imguibindings::CurrentState;

void INTERNAL_get_color(ColorRGBAf* out)
{
    *out = CurrentState().m_Color;
}

void INTERNAL_set_color(const ColorRGBAf* color)
{
    CurrentState().m_Color = *color;
}

void INTERNAL_set_contentColor(const ColorRGBAf* color)
{
    CurrentState().m_ContentColor = *color;
}

// The flag is kept as a number in the state; a nonzero value reads as true, and set_changed writes
// 1 or 0.
bool get_changed()
{
    return CurrentState().m_Changed != 0;
}

void set_changed(bool changed)
{
    CurrentState().m_Changed = changed ? 1 : 0;
}

bool get_enabled()
{
    return CurrentState().m_Enabled != 0;
}

void set_enabled(bool enabled)
{
    CurrentState().m_Enabled = enabled ? 1 : 0;
}

void INTERNAL_CALL_DoLabel(const Rectf* rect, ScriptingObjectPtr content, void* style)
{
    // Resolved in its own statement so that it comes before the content conversion; C++ does not
    // fix the order in which arguments of one call are evaluated.
    const GUIStyle& native = imguibindings::FromPointer<GUIStyle>(style);
    DoGUILabel(CurrentState(), *rect, ManagedGUIContentToTempNative(content), native);
}

bool INTERNAL_CALL_DoButton(const Rectf* rect, ScriptingObjectPtr content, void* style)
{
    const GUIStyle& native = imguibindings::FromPointer<GUIStyle>(style);
    return DoGUIButton(CurrentState(), *rect, ManagedGUIContentToTempNative(content), native);
}

// The caller supplies the control ID and the present value; the returned bool comes from
// DoGUIToggle, and nothing is stored here.
bool INTERNAL_CALL_DoToggle(const Rectf* rect, int32_t controlID, bool value, ScriptingObjectPtr content, void* style)
{
    const GUIStyle& native = imguibindings::FromPointer<GUIStyle>(style);
    return DoGUIToggle(CurrentState(), *rect, controlID, value, ManagedGUIContentToTempNative(content), native);
}

// Style and skin stay managed objects here, unlike the native style pointer of the label, button
// and toggle calls. The rectangle from DoWindow goes back through out.
void INTERNAL_CALL_DoWindow(int32_t id, const Rectf* rect, ScriptingObjectPtr function, ScriptingObjectPtr title,
                            ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect, Rectf* out)
{
    *out = DoWindow(CurrentState(), id, *rect, function, ManagedGUIContentToTempNative(title), style, skin, forceRect);
}

ScriptingObjectPtr get_blendMaterial()
{
    // Reuses the material's existing wrapper when there is one, so repeated reads do not pile up
    // managed objects.
    return GetOrCreateScriptingWrapper(GetGUIClipMaterial());
}

ScriptingObjectPtr get_blitMaterial()
{
    return GetOrCreateScriptingWrapper(GetGUIBlitMaterial());
}

bool get_usePageScrollbars()
{
    return true;
}

// Only an editor repaints its windows.
void InternalRepaintEditorWindow()
{
}
}

void RegisterGUIBindings()
{
// Builds the registered name from the function name, so the INTERNAL_ prefixes are part of what
// the managed side must ask for.
#define GUI_BINDING(name) RegisterInternalCall("VornaEngine.GUI::" #name, reinterpret_cast<const void*>(&GUIBindings::name))
    GUI_BINDING(INTERNAL_get_color);
    GUI_BINDING(INTERNAL_set_color);
    GUI_BINDING(INTERNAL_set_contentColor);
    GUI_BINDING(get_changed);
    GUI_BINDING(set_changed);
    GUI_BINDING(get_enabled);
    GUI_BINDING(set_enabled);
    GUI_BINDING(INTERNAL_CALL_DoLabel);
    GUI_BINDING(INTERNAL_CALL_DoButton);
    GUI_BINDING(INTERNAL_CALL_DoToggle);
    GUI_BINDING(INTERNAL_CALL_DoWindow);
    GUI_BINDING(get_blendMaterial);
    GUI_BINDING(get_blitMaterial);
    GUI_BINDING(get_usePageScrollbars);
    GUI_BINDING(InternalRepaintEditorWindow);
#undef GUI_BINDING
}
