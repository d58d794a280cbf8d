// The list of every light that is enabled on an active game object, in insertion order: a
// circular doubly-linked list through the lights' own nodes, so joining and leaving never
// allocate. The render settings' class start-up creates it and their clean-up destroys it.
// Also the rules that pick which lights matter to a camera and which one is the main light.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Lighting/Light.h"

class LightManager
{
public:
    LightManager();
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    // Appends at the tail, first unlinking the light when it is linked.
    void AddLight(Light& light);
    // Unlinks it when linked (both links cleared).
    void RemoveLight(Light& light);
    bool IsEmpty() const { return m_Head.next == &m_Head; }
    size_t GetLightCount() const;

    // Walks the lights in list order; the callback must not change the list.
    template<class Function>
    void ForEachLight(Function&& function) const
    {
        for (const Light::ManagerNode* node = m_Head.next; node != &m_Head; node = node->next)
            function(*node->light);
    }

    // The directional light chosen by FindMainLightIndex among all directional lights (or only
    // the relevant ones), or null.
    Light* FindBrightestDirectionalLight(bool relevantOnly) const;

    static void Create();
    static void Destroy();

private:
    Light::ManagerNode m_Head;
};

// Null before Create and after Destroy.
LightManager* GetLightManager();

// Whether the light can reach a camera with the culling mask: not an area light, not baked
// unless mixed, a shared layer, some intensity, and an extent.
bool IsLightRelevant(const SharedLightData& light, uint32_t cullingMask);
// Score = importance, × 16 with shadows; render mode "not important" never wins; the first of
// the strictly highest scores above -1 wins. -1 when none qualifies.
int32_t FindMainLightIndex(const SharedLightData* const* lights, int32_t count);
