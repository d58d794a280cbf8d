// The glowing discs drawn around lights that ask for one: one entry per light, kept in the order
// they were added, under handles that count up from the last entry's.
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

struct HaloEntry
{
    Vector3f position{0.0f, 0.0f, 0.0f};
    ColorRGBA32 color{0, 0, 0, 255};
    float size = 1.0f;
    int32_t handle = 0;
    uint32_t layerMask = 1;
};

class HaloManager
{
public:
    HaloManager();
    virtual ~HaloManager() = default;
    HaloManager(const HaloManager&) = delete;
    HaloManager& operator=(const HaloManager&) = delete;

    // 1 for an empty array, else the last entry's handle + 1.
    int32_t AddHalo();
    // The first entry with the handle; an unknown handle changes nothing.
    void UpdateHalo(int32_t handle, const Vector3f& position, ColorRGBA32 color, uint32_t layerMask, float size);
    void RemoveHalo(int32_t handle);
    const dynamic_array<HaloEntry>& GetHalos() const { return m_Halos; }

private:
    dynamic_array<HaloEntry> m_Halos;
};

// Made and dropped with the graphics settings' class, beside the render manager.
void CreateHaloManager();
void DestroyHaloManager();
// Null outside those.
HaloManager* TryGetHaloManager();
