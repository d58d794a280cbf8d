// VornaEngine.Texture3D: a volume texture a script makes and fills; pixel members need a
// readable texture (VornaException otherwise).
#pragma once

#include <cstdint>

#include "ScriptingAPI/Graphics/Texture.h"

namespace VornaEngine
{
class Texture3D : public Texture
{
    VORNA_CLASS(Texture3D, Texture)
public:
    // VornaException "Failed to create texture because of invalid parameters." when refused.
    void Construct(int32_t width, int32_t height, int32_t depth, int32_t format, bool mipmap);
    static void Internal_Create(Texture3D* texture, int32_t width, int32_t height, int32_t depth, int32_t format, bool mipmap);
    void SetPixels(System::Array* colors, int32_t mip);
    void SetPixelsDefault(System::Array* colors) { SetPixels(colors, 0); }
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    void ApplyDefault() { Apply(true, false); }
};
}
