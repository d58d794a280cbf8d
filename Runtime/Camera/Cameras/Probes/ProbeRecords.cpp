/*
 * Gives the probe records neutral contents, with built-in textures in place of ID 0, and compares
 * two blends field by field.
 */
#include "Runtime/Camera/Cameras/Probes/ProbeRecords.h"

#include <limits>

#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Shaders/DefaultTextureTables.h"

void ProbeVolumeRecord::SetDefaults()
{
    texture = GetBuiltinTextureIdByIndex(kTexDim3D);
    value = 1.0f;
    centre = Vector3f(0.0f, 0.0f, 0.0f);
    // Infinite extents give the default volume no border.
    const float infinity = std::numeric_limits<float>::infinity();
    extents = Vector3f(infinity, infinity, infinity);
    worldToObject = Matrix4x4f();
    flag = true;
}

ReflectionProbeBlend ReflectionProbeBlend::MakeEmpty()
{
    ReflectionProbeBlend blend;
    const TextureID blackCube = GetBlackCubeTextureID();
    blend.probes[0].texture = blackCube;
    blend.probes[1].texture = blackCube;
    return blend;
}

bool ReflectionProbeBlend::operator==(const ReflectionProbeBlend& other) const
{
    for (int32_t i = 0; i < 2; ++i)
    {
        const ReflectionProbeSlot& a = probes[i];
        const ReflectionProbeSlot& b = other.probes[i];
        if (!(a.boxCentre == b.boxCentre) || !(a.boxExtents == b.boxExtents) || a.texture != b.texture ||
            !(a.hdrDecode == b.hdrDecode) || !(a.position == b.position))
            return false;
    }
    // Slot order counts: two different probes swapped, with weight 0.3 against 0.7, compare
    // unequal.
    return blend == other.blend;
}

