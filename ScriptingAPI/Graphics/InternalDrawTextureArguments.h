// VornaEngine.InternalDrawTextureArguments: a screen-space texture draw as the managed GUI
// code fills it for Graphics.DrawTexture (texture and material may be null).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Math/Rect.h"

namespace VornaEngine
{
class Material;
class Texture;

struct InternalDrawTextureArguments
{
    Rect screenRect;
    Managed::Ref<Texture> texture;
    // In texture coordinates.
    Rect sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    Color32 color;
    Managed::Ref<Material> mat;
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::InternalDrawTextureArguments)
