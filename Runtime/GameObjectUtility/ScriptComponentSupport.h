// The script-component side of adding, destroying, cloning and unloading components. The script
// host (a module above this one) installs what only it knows about its script component;
// the managed-class questions go through the scripting facade here.
#pragma once

#include <cstdint>

#include "Runtime/Core/Component.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class GameObject;

struct ScriptHostCallbacks
{
    // The class of the component's script; null without one.
    ScriptingClassPtr (*getScriptClass)(const Vorna::Component& scriptComponent);
    // The instance ID of the component's script object, 0 without one.
    int32_t (*getScriptInstanceID)(const Vorna::Component& scriptComponent);
    // The script class of that name as the script manager finds it, or null.
    ScriptingClassPtr (*findScriptClassByName)(const char* name);
    // The instance ID of the stored script object of the class, 0 when there is none; with
    // create set, a missing one is created and registered.
    int32_t (*findScriptObject)(ScriptingClassPtr klass, bool create);
    // 0 when the script (object, or class without one) can be a component, else its negative
    // status; editorScript receives the script object's editor flag.
    int32_t (*testScript)(int32_t scriptInstanceID, ScriptingClassPtr klass, bool* editorScript);
    // Gives a new script component its script object, or without one a managed instance of klass.
    void (*bindScript)(Vorna::Component& scriptComponent, int32_t scriptInstanceID, ScriptingClassPtr klass);
    // Gives a clone the source's script (a managed instance before the fields are copied).
    void (*copyScript)(Vorna::Component& copy, const Vorna::Component& source);
    // Reports the managed instance and the managed objects of every running coroutine.
    void (*forEachManagedRoot)(Vorna::Component& scriptComponent, void (*visit)(ScriptingObjectPtr root, void* userData),
                               void* userData);
    // Runs the disable handlers of a script component about to be deleted as unused.
    void (*disableForUnload)(Vorna::Component& scriptComponent);
};

// Installs the host and the component rules of Runtime/Core built on it; null uninstalls both.
void SetScriptHostCallbacks(const ScriptHostCallbacks* callbacks);
// Null until a host is installed.
const ScriptHostCallbacks* GetScriptHostCallbacks();

// True for a script component (class 114 or derived). Inline: the component searches of
// scripts ask it of every component they pass.
inline bool IsScriptComponent(const Vorna::Component& component)
{
    return component.IsDerivedFromClassID(114);
}

// The body of the scripting API's add-component by type (a System.Type object): the new
// component's managed wrapper, or null after a logged reason.
ScriptingObjectPtr AddComponentFromScript(GameObject& gameObject, ScriptingObjectPtr systemType);
