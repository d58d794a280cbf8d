// Engine side of VornaEngine.LayerMask's internal call: layer names through the tag manager.
#include "Runtime/Core/TagManager.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace LayerMaskBindings
{
// Exact, case-sensitive; -1 for a name that is no layer (or when no tag manager is loaded).
int32_t NameToLayer(ScriptingStringPtr name)
{
    const TagManager* tagManager = GetTagManager();
    return tagManager != nullptr ? tagManager->LayerNameToIndex(ICallString::ToUTF8(name)) : -1;
}
}

void RegisterLayerMaskBindings()
{
    RegisterInternalCall("VornaEngine.LayerMask::NameToLayer", reinterpret_cast<const void*>(&LayerMaskBindings::NameToLayer));
}
