#include "Runtime/ScriptSerialization/ScriptFieldClasses.h"

#include "Runtime/ScriptSerialization/SerializationCommand.h"

#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"

void FindScriptFieldClasses(ScriptFieldClasses& classes)
{
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    classes.gameBehaviour = common.gameBehaviour;
    classes.scriptableObject = common.scriptableObject;
    classes.vornaEngineObject = common.vornaEngineObject;
    classes.serializationCallbackReceiver = common.iSerializationCallbackReceiver;
    classes.onBeforeSerialize = common.iSerializationCallbackReceiverOnBeforeSerialize;
    classes.onAfterDeserialize = common.iSerializationCallbackReceiverOnAfterDeserialize;
    classes.serializeField = common.serializeField;
    classes.serializePrivateVariables = common.serializePrivateVariables;
    classes.vector3 = common.vector3;
    classes.vector2 = common.vector2;
    classes.vector4 = common.vector4;
    classes.rect = common.rect;
    classes.quaternion = common.quaternion;
    classes.matrix4x4 = common.matrix4x4;
    classes.bounds = common.bounds;
    classes.color = common.color;
    classes.color32 = common.color32;
    classes.layerMask = common.layerMask;
    classes.animationCurve = common.animationCurve;
    classes.gradient = common.gradient;
    classes.rectOffset = common.rectOffset;
    // The script manager's core-library record has it once the manager is awake; tools and
    // tests without one ask the core library.
    GameScriptManager* manager = GetScriptingManager();
    classes.multicastDelegate = manager != nullptr ? manager->GetCoreClasses().multicastDelegate : nullptr;
    if (classes.multicastDelegate == nullptr)
        classes.multicastDelegate = ScriptingClassFromName(ScriptingGetCorlibImage(), "System", "MulticastDelegate");
}

bool IsArrayOrList(ScriptingClassPtr klass)
{
    return klass != nullptr && (ScriptingTypeGetTypeCode(ScriptingClassGetType(klass)) == kScriptingTypeSingleDimensionArray || ScriptingClassIsGenericList(klass));
}

bool IsSerializableNestedClass(ScriptingClassPtr klass)
{
    if (klass == nullptr || (ScriptingClassGetFlags(klass) & kScriptingClassSerializable) == 0 || ScriptingClassIsAbstract(klass) ||
        ScriptingClassIsInterface(klass))
        return false;
    ScriptingImagePtr image = ScriptingClassGetImage(klass);
    if (image == nullptr || image == ScriptingGetCorlibImage())
        return false;
    // With a script manager only its script assemblies count; without one (tools, tests) any
    // assembly but the core library does.
    GameScriptManager* manager = GetScriptingManager();
    return manager == nullptr || manager->GetAssemblyIndex(image) >= 0;
}
