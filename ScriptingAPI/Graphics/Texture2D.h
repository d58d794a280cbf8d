// VornaEngine.Texture2D: a 2-D texture a script makes, paints and reads. Pixel members need a
// readable texture (VornaException otherwise); by default a new texture is ARGB32 with mipmaps
// and sRGB (gamma) colour.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Rect.h"

namespace VornaEngine
{
class Texture2D : public Texture
{
    VORNA_CLASS(Texture2D, Texture)
public:
    static constexpr int32_t kDefaultFormat = 5;

    void ConstructSized(int32_t width, int32_t height);
    void ConstructWithFormat(int32_t width, int32_t height, int32_t format, bool mipmap);
    void ConstructWithMipmapLinear(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear);
    void ConstructExternal(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear, void* nativeTexture);
    static Managed::Ref<Texture2D> CreateFromNativeTexture(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear,
                                                          void* nativeTexture);
    // VornaException "Failed to create texture because of invalid parameters." when refused.
    static void Internal_Create(Texture2D* texture, int32_t width, int32_t height, int32_t format, bool mipmap, bool linear,
                                void* nativeTexture);
    void UpdateExternalTexture(void* nativeTexture);
    static Managed::Ref<Texture2D> GetWhiteTexture();

    void SetPixel(int32_t x, int32_t y, const Color& color);
    Color GetPixel(int32_t x, int32_t y);
    Color GetPixelBilinear(float u, float v);
    static void INTERNAL_CALL_SetPixel(Texture2D* texture, int32_t x, int32_t y, const Color& color);
    static void INTERNAL_CALL_GetPixel(Texture2D* texture, int32_t x, int32_t y, Color& color);
    static void INTERNAL_CALL_GetPixelBilinear(Texture2D* texture, float u, float v, Color& color);
    // The whole mip level: max(1, size >> mip) in each direction.
    void SetPixelsMip(System::Array* colors, int32_t mip);
    void SetPixelsDefault(System::Array* colors) { SetPixelsMip(colors, 0); }
    void SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, System::Array* colors, int32_t mip);
    Managed::Ref<System::Array> GetPixelsMip(int32_t mip);
    Managed::Ref<System::Array> GetPixelsDefault() { return GetPixelsMip(0); }
    // An empty array for a block the mip level cannot hold.
    Managed::Ref<System::Array> GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t mip);
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    void ApplyDefault() { Apply(true, false); }
    // Always rebuilds the mipmaps.
    void ReadPixels(const Rect& source, int32_t destinationX, int32_t destinationY);
    static void INTERNAL_CALL_ReadPixels(Texture2D* texture, const Rect& source, int32_t destinationX, int32_t destinationY,
                                         bool recalculateMipMaps);
    bool LoadImage(System::Array* bytes, bool markNonReadable);
    bool LoadImageDefault(System::Array* bytes) { return LoadImage(bytes, false); }
    // Null when encoding fails.
    Managed::Ref<System::Array> EncodeToPNG();

private:
    static int32_t MipSize(int32_t size, int32_t mip);
};
}
