#include "Runtime/IMGUI/IMGUIScriptingClasses.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingLookup.h"

namespace imguiscriptingclasses
{
IMGUIScriptingClasses* s_Classes = nullptr;
bool s_CallbacksRegistered = false;

// The method when its class is there (a class without it is logged); null otherwise.
ScriptingMethodPtr FindMethod(const char* className, const char* methodName)
{
    if (FindScriptingClass("VornaEngine.dll", "VornaEngine", className) == nullptr)
        return nullptr;
    return FindScriptingMethodOrLog("VornaEngine.dll", "VornaEngine", className, methodName);
}

void Fill()
{
    if (s_Classes == nullptr)
        s_Classes = VORNA_NEW(IMGUIScriptingClasses, kMemUtility)();
    IMGUIScriptingClasses& c = *s_Classes;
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

void Clear()
{
    if (s_Classes != nullptr)
        VORNA_DELETE(s_Classes, kMemUtility);
    s_Classes = nullptr;
}
}

const IMGUIScriptingClasses& IMGUIScriptingClasses::Get()
{
    using namespace imguiscriptingclasses;
    if (s_Classes != nullptr)
        return *s_Classes;
    Fill();
    if (!s_CallbacksRegistered)
    {
        RegisterScriptingDomainCallbacks(&Fill, &Clear);
        s_CallbacksRegistered = true;
    }
    return *s_Classes;
}
