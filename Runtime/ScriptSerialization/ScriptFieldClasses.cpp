#include "Runtime/ScriptSerialization/ScriptFieldClasses.h"

#include "Runtime/ScriptSerialization/SerializationCommand.h"

#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"

ScriptFieldClasses FindScriptFieldClasses()
{
    // The script manager's core-library record has the delegate base once the manager is
    // awake; tools and tests without one ask the core library.
    GameScriptManager* manager = GetScriptingManager();
    ScriptingClassPtr multicastDelegate = manager != nullptr ? manager->GetCoreClasses().multicastDelegate : nullptr;
    if (multicastDelegate == nullptr)
        multicastDelegate = ScriptingClassFromName(ScriptingGetCorlibImage(), "System", "MulticastDelegate");
    IIMGUI* gui = GetIMGUIModule();
    return ScriptFieldClasses{GetCommonScriptingClasses(), multicastDelegate, gui != nullptr ? gui->GetGUIStyleClass() : nullptr};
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
