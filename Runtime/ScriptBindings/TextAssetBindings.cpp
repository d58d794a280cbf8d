// Engine side of VornaEngine.TextAsset's internal calls: the asset's text and its bytes.
#include <cstring>

#include "Runtime/GameScripts/TextAsset.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace TextAssetBindings
{
// As a C string: the text ends at the first zero byte.
ScriptingStringPtr get_text(ScriptingObjectPtr self)
{
    return ScriptingStringNew(GetNativeObjectOrThrow<TextAsset>(self)->GetScript().c_str());
}

ScriptingArrayPtr get_bytes(ScriptingObjectPtr self)
{
    const core::string& script = GetNativeObjectOrThrow<TextAsset>(self)->GetScript();
    ScriptingArrayPtr bytes = ScriptingArrayNew(&Managed::ClassOf<uint8_t>::Get(), 1, static_cast<int64_t>(script.size()));
    if (!script.empty())
        std::memcpy(ScriptingArrayElementPtr(bytes, 0, 1), script.data(), script.size());
    return bytes;
}
}

void RegisterTextAssetBindings()
{
    using namespace TextAssetBindings;
    RegisterInternalCall("VornaEngine.TextAsset::get_text", reinterpret_cast<const void*>(&get_text));
    RegisterInternalCall("VornaEngine.TextAsset::get_bytes", reinterpret_cast<const void*>(&get_bytes));
}
