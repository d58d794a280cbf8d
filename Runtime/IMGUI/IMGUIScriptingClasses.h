// The managed members the immediate-mode GUI calls, found by name in the engine assembly on
// first use and dropped before the managed domain is torn down. A missing class or method stays
// null and its call is skipped.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

struct IMGUIScriptingClasses
{
    // Static Event.Internal_MakeMasterEventCurrent(int displayIndex).
    ScriptingMethodPtr eventInternalMakeMasterEventCurrent = nullptr;
    // Static GUI.CallWindowDelegate(function, id, skin, forceRect, width, height, style).
    ScriptingMethodPtr guiCallWindowDelegate = nullptr;
    ScriptingClassPtr guiSkin = nullptr;
    ScriptingClassPtr guiStyle = nullptr;
    // Static GUITargetAttribute.GetGUITargetAttrValue(Type, string) -> int.
    ScriptingMethodPtr guiTargetAttributeGetGUITargetAttrValue = nullptr;
    // Static GUIUtility.EndGUIFromException(Exception) -> bool (true: needs no logging).
    ScriptingMethodPtr guiUtilityEndGUIFromException = nullptr;
    // Static GUIUtility.BeginGUI(int skinMode, int instanceID, int layoutFlag).
    ScriptingMethodPtr guiUtilityBeginGUI = nullptr;
    // Static GUIUtility.EndGUI(int layoutFlag).
    ScriptingMethodPtr guiUtilityEndGUI = nullptr;
    ScriptingClassPtr sliderState = nullptr;

    static const IMGUIScriptingClasses& Get();
};
