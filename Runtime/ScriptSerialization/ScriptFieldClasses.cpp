#include "Runtime/ScriptSerialization/ScriptFieldClasses.h"

#include "Runtime/ScriptSerialization/SerializationCommand.h"

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Platform/ManagedRuntime/SystemString.h"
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
    classes.multicastDelegate = Managed::FindClass("System", "MulticastDelegate");
}

int32_t GetScriptFieldTypeCode(ScriptingClassPtr klass)
{
    using Managed::ClassOf;
    if (klass == nullptr)
        return 0;
    struct Code
    {
        const Managed::Class& klass;
        int32_t code;
    };
    static const Code kCodes[] = {
        {ClassOf<bool>::Get(), kScriptTypeBoolean},      {ClassOf<char16_t>::Get(), kScriptTypeChar},
        {ClassOf<int8_t>::Get(), kScriptTypeInt8},       {ClassOf<uint8_t>::Get(), kScriptTypeUInt8},
        {ClassOf<int16_t>::Get(), kScriptTypeInt16},     {ClassOf<uint16_t>::Get(), kScriptTypeUInt16},
        {ClassOf<int32_t>::Get(), kScriptTypeInt32},     {ClassOf<uint32_t>::Get(), kScriptTypeUInt32},
        {ClassOf<int64_t>::Get(), kScriptTypeInt64},     {ClassOf<uint64_t>::Get(), kScriptTypeUInt64},
        {ClassOf<float>::Get(), kScriptTypeFloat},       {ClassOf<double>::Get(), kScriptTypeDouble},
        {System::String::StaticClass(), kScriptTypeString},
    };
    for (const Code& entry : kCodes)
        if (&entry.klass == klass)
            return entry.code;
    if (klass->IsArray())
        return klass->GetRank() == 1 ? kScriptTypeSingleDimensionArray : kScriptTypeClass;
    return klass->IsValueType() ? kScriptTypeValueType : kScriptTypeClass;
}

bool IsArrayOrList(ScriptingClassPtr klass)
{
    return klass != nullptr && (GetScriptFieldTypeCode(klass) == kScriptTypeSingleDimensionArray || ScriptingClassIsGenericList(klass));
}

bool IsSerializableNestedClass(ScriptingClassPtr klass)
{
    if (klass == nullptr || (ScriptingClassGetFlags(klass) & Managed::kClassSerializable) == 0 || ScriptingClassIsAbstract(klass) ||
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
