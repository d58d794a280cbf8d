/*
 * Stores halo entries in one array and finds them by a linear search on the handle, so removing
 * one may shift the others without disturbing their owners.
 */
#include "Runtime/Camera/Lighting/HaloManager.h"

#include "Runtime/Memory/Allocation.h"

namespace
{
HaloManager* s_HaloManager = nullptr;

HaloEntry* FindHalo(dynamic_array<HaloEntry>& halos, int32_t handle)
{
    for (HaloEntry& halo : halos)
        if (halo.handle == handle)
            return &halo;
    return nullptr;
}
} // namespace

HaloManager::HaloManager() : m_Halos(kMemRenderer) {}

int32_t HaloManager::AddHalo()
{
    HaloEntry entry;
    // Handles ascend through the array, so last + 1 is unique among live entries: after 1, 2, 3,
    // removing 2 gives 4 next, while removing 3 gives 3 again. Counting from 1 leaves 0 free for
    // Light to mean "no halo".
    entry.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back(entry);
    return entry.handle;
}

void HaloManager::UpdateHalo(int32_t handle, const Vector3f& position, ColorRGBA32 color, uint32_t layerMask, float size)
{
    HaloEntry* halo = FindHalo(m_Halos, handle);
    if (halo == nullptr)
        return;
    halo->position = position;
    halo->color = color;
    halo->layerMask = layerMask;
    halo->size = size;
}

void HaloManager::RemoveHalo(int32_t handle)
{
    if (HaloEntry* halo = FindHalo(m_Halos, handle))
        m_Halos.erase(halo);
}

void CreateHaloManager()
{
    if (s_HaloManager == nullptr)
        s_HaloManager = VORNA_NEW(HaloManager, kMemRenderer)();
}

void DestroyHaloManager()
{
    VORNA_DELETE(s_HaloManager, kMemRenderer);
    s_HaloManager = nullptr;
}

HaloManager* TryGetHaloManager()
{
    return s_HaloManager;
}
