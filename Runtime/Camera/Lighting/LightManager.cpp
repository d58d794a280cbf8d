/*
 * Enabled lights sit in a circular doubly linked list threaded through nodes they own, with m_Head
 * as the sentinel that closes the ring. Joining, leaving and shutdown go through one unlink
 * helper, so a node is either fully linked or has both links null. The main-light search walks
 * that ring in insertion order, collects the directional lights and leaves the scoring to a free
 * function that also works on a plain array of light records.
 */
#include "Runtime/Camera/Lighting/LightManager.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace lightmanager
{
LightManager* s_LightManager = nullptr;

// A null next marks a node outside the ring, where linked nodes never hold null, so unlinking
// twice does nothing.
void Unlink(Light::ManagerNode& node)
{
    if (node.next == nullptr)
        return;
    node.previous->next = node.next;
    node.next->previous = node.previous;
    node.previous = nullptr;
    node.next = nullptr;
}
} // namespace lightmanager

LightManager::LightManager()
{
    // Empty means the sentinel points at itself, which lets insertion and removal work without
    // null checks.
    m_Head.previous = &m_Head;
    m_Head.next = &m_Head;
}

void LightManager::AddLight(Light& light)
{
    Light::ManagerNode& node = light.GetManagerNode();
    lightmanager::Unlink(node);
    node.light = &light;
    node.previous = m_Head.previous;
    node.next = &m_Head;
    m_Head.previous->next = &node;
    m_Head.previous = &node;
}

void LightManager::RemoveLight(Light& light)
{
    lightmanager::Unlink(light.GetManagerNode());
}

size_t LightManager::GetLightCount() const
{
    size_t count = 0;
    ForEachLight([&count](const Light&) { ++count; });
    return count;
}

Light* LightManager::FindBrightestDirectionalLight(bool relevantOnly) const
{
    // Both arrays grow together, so an index into the records also selects the light.
    dynamic_array<Light*> lights(kMemTempAlloc);
    dynamic_array<const SharedLightData*> data(kMemTempAlloc);
    ForEachLight([&](const Light& light) {
        const SharedLightData& record = light.GetLightData();
        if (record.m_Type != kLightDirectional || (relevantOnly && !IsLightRelevant(record, 0xFFFFFFFFu)))
            return;
        lights.push_back(const_cast<Light*>(&light));
        data.push_back(&record);
    });
    const int32_t index = FindMainLightIndex(data.data(), int32_t(data.size()));
    return index >= 0 ? lights[size_t(index)] : nullptr;
}

void LightManager::Create()
{
    if (lightmanager::s_LightManager == nullptr)
        lightmanager::s_LightManager = VORNA_NEW(LightManager, kMemRenderer)();
}

void LightManager::Destroy()
{
    LightManager* manager = lightmanager::s_LightManager;
    if (manager == nullptr)
        return;
    // Lights still linked keep no pointer into freed memory.
    while (!manager->IsEmpty())
        lightmanager::Unlink(*manager->m_Head.next);
    lightmanager::s_LightManager = nullptr;
    VORNA_DELETE(manager, kMemRenderer);
}

LightManager* GetLightManager()
{
    return lightmanager::s_LightManager;
}

bool IsLightRelevant(const SharedLightData& light, uint32_t cullingMask)
{
    if (light.m_Type == kLightArea)
        return false;
    if (light.m_BakedIndex >= 0 && light.m_Lightmapping != kLightmappingMixed)
        return false;
    if ((light.m_CullingMask.m_Bits & cullingMask) == 0)
        return false;
    if (light.m_Intensity < 0.001f)
        return false;
    return LightHasExtent(light);
}

int32_t FindMainLightIndex(const SharedLightData* const* lights, int32_t count)
{
    int32_t best = -1;
    float bestScore = -1.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const SharedLightData& light = *lights[i];
        if (light.m_RenderMode == kLightRenderModeNotImportant)
            continue;
        float score = CalculateLightImportance(light);
        // An unshadowed score of 10 loses to a shadowed 1, which becomes 16.
        if (light.CastsShadows())
            score *= 16.0f;
        // Starting from -1 lets a score of 0 win when nothing scores higher.
        if (score > bestScore)
        {
            best = i;
            bestScore = score;
        }
    }
    return best;
}
