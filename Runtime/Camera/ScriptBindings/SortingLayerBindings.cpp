#include "Runtime/Camera/ScriptBindings/LightScriptBindings.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace SortingLayerBindings
{
// Without a tag manager only the default layer exists, whose value is 0.
int32_t GetLayerValueFromID(int32_t id)
{
    const TagManager* tags = GetTagManager();
    return tags != nullptr ? tags->GetSortingLayerIndexFromUniqueID(uint32_t(id)) : 0;
}
}

void RegisterSortingLayerBindings()
{
    RegisterInternalCall("VornaEngine.SortingLayer::GetLayerValueFromID",
                         reinterpret_cast<const void*>(&SortingLayerBindings::GetLayerValueFromID));
}
