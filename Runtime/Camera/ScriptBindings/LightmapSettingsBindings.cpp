/*
 * Replaces the scene's lightmap list in two stages: a temporary native list is built from the
 * managed array, then handed to the settings object in one call.
 */
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/ScriptBindings/LightScriptBindings.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Graphics/LightmapData.h"

namespace LightmapSettingsBindings
{
// The scene's lightmaps become the array's slots; a null array empties the list. A null element
// raises before anything changes.
void set_lightmaps(ScriptingArrayPtr lightmaps)
{
    // A null array has to count as 0, so the loop is skipped and an empty list still reaches
    // SetLightmaps.
    const int32_t count = ScriptingArrayLength(lightmaps);
    dynamic_array<LightmapData> list(kMemTempAlloc);
    list.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const auto* element = reinterpret_cast<const VornaEngine::LightmapData*>(ScriptingArrayGetRef(lightmaps, i));
        if (element == nullptr)
            RaiseNullException("Element %d is null", i);
        LightmapData& data = list.emplace_back();
        // Slots refer to their textures by instance ID, not by pointer.
        data.m_Lightmap.SetInstanceID(GetInstanceIDFromScriptingObject(element->m_Light.Get()));
        data.m_IndirectLightmap.SetInstanceID(GetInstanceIDFromScriptingObject(element->m_Dir.Get()));
    }
    // Without a settings object the finished list is simply dropped.
    if (LightmapSettings* settings = GetLightmapSettings())
        settings->SetLightmaps(list.data(), list.size());
}
}

void RegisterLightmapSettingsBindings()
{
    RegisterInternalCall("VornaEngine.LightmapSettings::set_lightmaps",
                         reinterpret_cast<const void*>(&LightmapSettingsBindings::set_lightmaps));
}
