/*
 * Connects the core's component rules to a script host and to the scripting facade, and adds
 * components by managed type. Installing a host fills one static rule table with forwarders to the
 * host's callbacks, facade functions and managed attribute helpers, then registers that table.
 * AddComponentFromScript later splits into a script path and an engine-class path, both ending in
 * AddComponentWithRequirements. The forwarders dereference s_Host unchecked, so they may be called
 * only while a host is installed.
 */
#include "Runtime/GameObjectUtility/ScriptComponentSupport.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
enum : int32_t
{
    kGameBehaviourClassID = 114,
};

// Only the pointer is stored, so the host's table has to outlive its installation.
const ScriptHostCallbacks* s_Host = nullptr;
ScriptComponentRules s_Rules;

// A static engine-assembly helper taking one System.Type; null when it is missing or throws.
ScriptingObjectPtr InvokeTypeHelper(ScriptingMethodPtr method, ScriptingClassPtr klass)
{
    if (method == nullptr || klass == nullptr)
        return nullptr;
    // A reference parameter travels as the object itself.
    void* arguments[] = {ScriptingClassGetSystemType(klass)};
    // A throwing helper is logged and answered like a missing one, so a broken attribute costs
    // only its own rule and the exception does not travel on.
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = ScriptingMethodInvoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception);
        return nullptr;
    }
    return result;
}

ScriptingClassPtr GetParentTypeDisallowingMultiple(ScriptingClassPtr klass)
{
    ScriptingMethodPtr method = GetCommonScriptingClasses().attributeHelperEngineGetParentTypeDisallowingMultipleInclusion;
    return ScriptingClassFromSystemType(InvokeTypeHelper(method, klass));
}

// Appends in array order and does not clear out, so a caller reusing an array gets the new classes
// behind the old ones.
void GetRequiredClasses(ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& out)
{
    ScriptingMethodPtr method = GetCommonScriptingClasses().attributeHelperEngineGetRequiredComponents;
    auto types = reinterpret_cast<ScriptingArrayPtr>(InvokeTypeHelper(method, klass));
    const int32_t count = ScriptingArrayLength(types);
    for (int32_t i = 0; i < count; ++i)
        out.push_back(ScriptingClassFromSystemType(ScriptingArrayGetRef(types, i)));
}

ScriptingClassPtr RuleScriptClass(const Vorna::Component& component)
{
    return s_Host->getScriptClass(component);
}

ScriptingClassPtr RuleFindScriptClassByName(const char* name)
{
    return s_Host->findScriptClassByName(name);
}

int32_t RuleFindScriptObject(ScriptingClassPtr klass)
{
    // A rule query must not create a script object as a side effect. AddComponentFromScript has it
    // created before the rules run.
    return s_Host->findScriptObject(klass, false);
}

int32_t RuleTestScript(int32_t scriptInstanceID, ScriptingClassPtr klass, bool* editorScript)
{
    return s_Host->testScript(scriptInstanceID, klass, editorScript);
}

void RuleBindScript(Vorna::Component& component, int32_t scriptInstanceID, ScriptingClassPtr klass)
{
    s_Host->bindScript(component, scriptInstanceID, klass);
}
}

void SetScriptHostCallbacks(const ScriptHostCallbacks* callbacks)
{
    s_Host = callbacks;
    if (callbacks == nullptr)
    {
        // The rules leave together with the host, because their forwarders would dereference the
        // null s_Host.
        SetScriptComponentRules(nullptr);
        return;
    }
    s_Rules.getScriptClass = &RuleScriptClass;
    s_Rules.isClassOrSubclassOf = &ScriptingClassIsSubclassOf;
    s_Rules.getClassName = &ScriptingClassGetName;
    s_Rules.getClassNamespace = &ScriptingClassGetNamespace;
    s_Rules.findScriptClassByName = &RuleFindScriptClassByName;
    s_Rules.findScriptObject = &RuleFindScriptObject;
    s_Rules.testScript = &RuleTestScript;
    s_Rules.getParentTypeDisallowingMultiple = &GetParentTypeDisallowingMultiple;
    s_Rules.getRequiredClasses = &GetRequiredClasses;
    s_Rules.bindScript = &RuleBindScript;
    SetScriptComponentRules(&s_Rules);
}

const ScriptHostCallbacks* GetScriptHostCallbacks()
{
    return s_Host;
}

ScriptingObjectPtr AddComponentFromScript(GameObject& gameObject, ScriptingObjectPtr systemType)
{
    // The ID is taken while the object surely exists; the failure path at the end needs it without
    // touching the object.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    ScriptingClassPtr klass = ScriptingClassFromSystemType(systemType);
    if (klass == nullptr)
    {
        WarningStringObject("AddComponent asking for invalid type", gameObjectID);
        return nullptr;
    }
    ScriptingClassPtr scriptBase = GetCommonScriptingClasses().gameBehaviour;
    if (klass == scriptBase)
    {
        ErrorStringObject("AddComponent with GameBehaviour is not allowed. Create a class that derives from GameBehaviour and add it instead.",
                          gameObjectID);
        return nullptr;
    }

    core::string error;
    Vorna::Component* component;
    if (scriptBase != nullptr && ScriptingClassIsSubclassOf(klass, scriptBase))
    {
        // With create set, a class without a stored script object gets one now, so the rules'
        // lookup, which never creates, can find it.
        if (s_Host != nullptr)
            s_Host->findScriptObject(klass, true);
        component = AddComponentWithRequirements(gameObject, kGameBehaviourClassID, klass, &error);
    }
    else
    {
        // Engine types are matched by their bare class name; the namespace plays no part.
        const char* name = ScriptingClassGetName(klass);
        const int32_t classID = GetClassIDByName(name);
        if (classID == -1)
        {
            WarningStringObject(FormatString("AddComponent asking for \"%s\" which is not a Vorna engine type.", name).c_str(), gameObjectID);
            return nullptr;
        }
        component = AddComponentWithRequirements(gameObject, classID, nullptr, &error);
    }
    if (component != nullptr)
        return GetOrCreateScriptingWrapper(component);
    // Adding can run code that destroys the game object. Its ID is looked up again and compared by
    // address only, and the message goes out with context 0 when the object is gone.
    LogStringObject(error.c_str(), Object::IDToPointer(gameObjectID) == &gameObject ? gameObjectID : 0);
    return nullptr;
}
