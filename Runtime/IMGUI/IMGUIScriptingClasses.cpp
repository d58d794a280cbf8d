/*
 * Looks up the managed classes and methods the GUI calls and keeps them in one table per managed
 * domain. Get has the domain table run Fill, which takes methods through FindMethod and classes
 * straight from the class lookup.
 */
#include "Runtime/IMGUI/IMGUIScriptingClasses.h"

#include "Runtime/Scripting/ScriptingDomainTable.h"

namespace imguiscriptingclasses
{
// The method when its class is there (a class without it is logged); null otherwise.
ScriptingMethodPtr FindMethod(const char* className, const char* methodName)
{
    // The class is tested first so that an absent class gives null without a log entry; the
    // logging look-up is reached when the class exists but may lack the method.
    if (FindScriptingClass("VornaEngine.dll", "VornaEngine", className) == nullptr)
        return nullptr;
    return FindScriptingMethodOrLog("VornaEngine.dll", "VornaEngine", className, methodName);
}

void Fill(IMGUIScriptingClasses& c)
{
    c.eventInternalMakeMasterEventCurrent = FindMethod("Event", "Internal_MakeMasterEventCurrent");
    c.guiCallWindowDelegate = FindMethod("GUI", "CallWindowDelegate");
    c.guiSkin = FindScriptingClass("VornaEngine.dll", "VornaEngine", "GUISkin");
    c.guiStyle = FindScriptingClass("VornaEngine.dll", "VornaEngine", "GUIStyle");
    c.guiTargetAttributeGetGUITargetAttrValue = FindMethod("GUITargetAttribute", "GetGUITargetAttrValue");
    c.guiUtilityEndGUIFromException = FindMethod("GUIUtility", "EndGUIFromException");
    c.guiUtilityBeginGUI = FindMethod("GUIUtility", "BeginGUI");
    c.guiUtilityEndGUI = FindMethod("GUIUtility", "EndGUI");
    c.sliderState = FindScriptingClass("VornaEngine.dll", "VornaEngine", "SliderState");
}
}

const IMGUIScriptingClasses& IMGUIScriptingClasses::Get()
{
    return ScriptingDomainTable<IMGUIScriptingClasses, &imguiscriptingclasses::Fill, kMemUtility>::Get();
}
