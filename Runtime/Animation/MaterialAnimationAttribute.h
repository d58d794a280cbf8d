// The attribute texts of material curves: an optional material index ("[1]."), a shader
// property name and an optional component (".a", ".offset.y", ".scale.x"), packed into the one
// word a bound curve keeps as its value kind.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

struct MaterialAnimationAttribute
{
    int32_t materialIndex = 0;
    core::string_view propertyName;
    int32_t kind = 0;      // kBindMaterialFloat, kBindMaterialVector or kBindMaterialScaleAndOffset
    int32_t component = 0; // 0..3
};

// False for texts that name no property or component; a negative material index names none.
bool ParseMaterialAnimationAttribute(core::string_view text, MaterialAnimationAttribute& out);

// kind | propertyID << 4 | component << 28; the id must fit the 24 bits between them.
inline int32_t PackMaterialBinding(int32_t kind, int32_t propertyID, int32_t component)
{
    return int32_t(uint32_t(kind) | uint32_t(propertyID) << 4 | uint32_t(component) << 28);
}
inline int32_t MaterialBindingKind(int32_t packed)
{
    return packed & 0xF;
}
inline int32_t MaterialBindingPropertyID(int32_t packed)
{
    return int32_t((uint32_t(packed) >> 4) & 0xFFFFFFu);
}
inline int32_t MaterialBindingComponent(int32_t packed)
{
    return int32_t(uint32_t(packed) >> 28);
}
