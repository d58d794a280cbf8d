/*
 * Hands out lens-flare records by index and keeps, for each camera, an array of visibility values
 * with the same length and order as the records. Adding a flare or a camera restores that match,
 * so one handle indexes both. The single manager is built on first request and deleted by a
 * cleanup callback registered during static initialization.
 */
#include "Runtime/Camera/Lighting/FlareManager.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace flaremanager
{
FlareManager* s_Manager = nullptr;

void NoInit(void*) {}

void DestroyFlareManager(void*)
{
    VORNA_DELETE(s_Manager, kMemRenderer);
    s_Manager = nullptr;
}

struct RegisterFlareManagerCleanup
{
    RegisterFlareManagerCleanup() { AddInitCleanupPair(&NoInit, &DestroyFlareManager, 0); }
} s_RegisterFlareManagerCleanup;
} // namespace flaremanager

void FlareManager::AddCamera(Camera& camera)
{
    Visibility& visibility = m_Cameras.try_emplace(&camera, kMemRenderer).first->second;
    // Clearing first makes resize write zero everywhere, so a camera added a second time restarts
    // its values instead of keeping the old ones.
    visibility.clear();
    visibility.resize(m_Flares.size(), 0.0f);
}

void FlareManager::RemoveCamera(Camera& camera)
{
    m_Cameras.erase(&camera);
}

int32_t FlareManager::AddFlare()
{
    // The lowest unused index wins: with records 0 to 2 and 1 deleted, the next handle is 1.
    for (size_t i = 0; i < m_Flares.size(); ++i)
    {
        if (m_Flares[i].used)
            continue;
        m_Flares[i].used = true;
        // A reused slot must not inherit the visibility its previous flare had reached.
        for (auto& entry : m_Cameras)
            entry.second[i] = 0.0f;
        return int32_t(i);
    }
    m_Flares.push_back(FlareRecord());
    for (auto& entry : m_Cameras)
        entry.second.push_back(0.0f);
    return int32_t(m_Flares.size() - 1);
}

void FlareManager::UpdateFlare(int32_t handle, int32_t flare, const Vector3f& position, bool directional,
                               const ColorRGBAf& color, int32_t layer, uint32_t ignoredLayers, float brightness, float fadeSpeed)
{
    if (handle < 0 || size_t(handle) >= m_Flares.size())
        return;
    FlareRecord& record = m_Flares[size_t(handle)];
    record.flare = flare;
    record.position = position;
    record.directional = directional;
    record.color = color;
    record.layer = layer;
    record.ignoredLayers = ignoredLayers;
    record.brightness = brightness;
    record.fadeSpeed = fadeSpeed;
}

void FlareManager::DeleteFlare(int32_t handle)
{
    // Only the flag changes, because erasing would shift later records and invalidate the handles
    // their lights hold.
    if (handle >= 0 && size_t(handle) < m_Flares.size())
        m_Flares[size_t(handle)].used = false;
}

const FlareManager::Visibility* FlareManager::GetVisibility(const Camera& camera) const
{
    auto at = m_Cameras.find(&camera);
    return at != m_Cameras.end() ? &at->second : nullptr;
}

FlareManager& GetFlareManager()
{
    if (flaremanager::s_Manager == nullptr)
        flaremanager::s_Manager = VORNA_NEW(FlareManager, kMemRenderer)();
    return *flaremanager::s_Manager;
}

FlareManager* TryGetFlareManager()
{
    return flaremanager::s_Manager;
}
