/*
 * Brings the audio manager's effect list in line with the native plug-ins by mark and sweep.
 * Entries are first marked as gone, those offered again by name are revived, new ones are
 * appended, and the rest are erased. The returned pointer leads into that list, so a later
 * enumeration can invalidate it.
 */
#include "Runtime/Audio/AudioPluginEnumeration.h"

#include <cstring>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioPluginEffect.h"
#include "Runtime/Misc/NativePluginList.h"

AudioPluginEffectRef* EnumerateAudioPluginEffects(int* count)
{
    *count = 0;
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager || manager->m_DisableAudio)
        return nullptr;
    dynamic_array<AudioPluginEffectRef>& list = manager->GetAudioPluginEffectList();
    for (AudioPluginEffectRef& entry : list)
        entry.m_Alive = false;
    const size_t pluginCount = GetNativePluginCount();
    for (size_t plugin = 0; plugin < pluginCount; ++plugin)
    {
        AudioPluginEffectDefinition** definitions = nullptr;
        const int definitionCount = QueryNativePluginAudioEffects(plugin, &definitions);
        for (int d = 0; d < definitionCount && definitions; ++d)
        {
            const AudioPluginEffectDefinition& definition = *definitions[d];
            bool known = false;
            for (AudioPluginEffectRef& entry : list)
                if (const AudioPluginEffectDefinition* kept = entry.GetDefinition();
                    kept && std::strncmp(kept->name, definition.name, sizeof(definition.name)) == 0)
                {
                    entry.m_Alive = true;
                    known = true;
                }
            // New entries start out alive. A second definition of the same name matches the first
            // and is not added.
            if (!known)
                list.emplace_back().Set(definition);
        }
    }
    // Erasing moves the last entry into slot i, so i stays put to test it. With A and B gone, [A,
    // B, C, D] becomes [D, B, C], then [D, C].
    for (size_t i = 0; i < list.size();)
        if (!list[i].m_Alive)
            list.erase_swap_back(list.begin() + i);
        else
            ++i;
    *count = int(list.size());
    return list.empty() ? nullptr : list.data();
}

void EnumerateSpatializerEffects(dynamic_array<AudioPluginEffectRef>& effects)
{
    int count = 0;
    AudioPluginEffectRef* all = EnumerateAudioPluginEffects(&count);
    for (int i = 0; i < count; ++i)
        if (all[i].GetDefinition()->flags & AudioPluginEffectDefinition::kFlagSpatializer)
            effects.push_back(all[i]);
}
