/*
 * Gives scripts pixel access to 2D textures, along with creation, screen readback, image decoding
 * and PNG encoding. Calls that touch existing pixels resolve the managed object through Readable,
 * which raises when the CPU copy is gone, and then leave the work to the texture. LoadImage and
 * UpdateExternalTexture skip that check. Array contents cross the boundary as raw element
 * pointers, so empty arrays get separate handling. A process-wide flag decides whether ReadPixels
 * may run.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/ScriptBindings/TextureScriptBindings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace
{
// Shared by the whole process, not kept per texture. INTERNAL_CALL_ReadPixels looks at it on each
// call, so a change counts from the next read on.
bool s_ScriptScreenReadAllowed = true;
}

bool IsScriptScreenReadAllowed()
{
    return s_ScriptScreenReadAllowed;
}

void SetScriptScreenReadAllowed(bool allowed)
{
    s_ScriptScreenReadAllowed = allowed;
}

int32_t TruncateReadPixelsCoordinate(float value)
{
    // NaN fails both range comparisons below and would reach the cast, where converting it to an
    // integer is undefined.
    if (std::isnan(value))
        return 0;
    // The literal rounds to 2147483648 as a float. The largest float below that is 2147483520, so
    // whatever passes this test fits the cast.
    if (value >= 2147483647.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    // Truncation is not flooring: -0.5 becomes 0 and -3.9 becomes -3.
    return int32_t(value);
}

namespace Texture2DBindings
{
Texture2D& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<Texture2D>(self);
}

// Scripts reach the pixels only of a texture that keeps its CPU copy.
Texture2D& Readable(ScriptingObjectPtr self)
{
    Texture2D& texture = Self(self);
    if (!texture.IsReadable())
        RaiseTextureNotReadable(texture);
    return texture;
}

ScriptingArrayPtr NewColorArray(int64_t length)
{
    // The element size is that of the native ColorRGBAf, so the managed Color must keep the same
    // layout for GetPixels to fill the array directly.
    return ScriptingArrayNew(&Managed::ClassOf<VornaEngine::Color>::Get(), sizeof(ColorRGBAf), length);
}

void Internal_Create(ScriptingObjectPtr managed, int32_t width, int32_t height, int32_t format, bool mipmap, bool linear,
                     void* nativeTexture)
{
    Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    if (!texture->Allocate(width, height, TextureFormat(format), mipmap ? kTextureAllocateMipChain : 0, 1, -1, nativeTexture))
    {
        // The raise does not return and nothing else holds this pointer yet, so the native object
        // must be destroyed first or it would leak.
        DestroySingleObject(texture);
        RaiseTextureCreationFailed();
    }
    texture->SetStoredColorSpace(linear ? 0 : 1);
    // The managed object is passed on only after allocation has succeeded, so a refused texture is
    // never connected to it.
    GetOrCreateScriptingWrapperLocked(*texture, managed);
    texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
}

void UpdateExternalTexture(ScriptingObjectPtr self, void* nativeTexture)
{
    Self(self).UpdateExternalTexture(nativeTexture);
}

ScriptingObjectPtr get_whiteTexture()
{
    return GetOrCreateScriptingWrapper(GetWhiteTexture());
}

void INTERNAL_CALL_SetPixel(ScriptingObjectPtr self, int32_t x, int32_t y, const ColorRGBAf* color)
{
    Readable(self).SetPixel(0, x, y, *color);
}

void INTERNAL_CALL_GetPixel(ScriptingObjectPtr self, int32_t x, int32_t y, ColorRGBAf* color)
{
    *color = Readable(self).GetPixel(0, x, y);
}

void INTERNAL_CALL_GetPixelBilinear(ScriptingObjectPtr self, float u, float v, ColorRGBAf* color)
{
    *color = Readable(self).GetPixelBilinear(0, u, v);
}

void SetPixels(ScriptingObjectPtr self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, ScriptingArrayPtr colors,
               int32_t mip)
{
    Texture2D& texture = Readable(self);
    const int32_t count = ScriptingArrayLength(colors);
    // An empty array has no element 0 to point at, so null goes along with a count of 0.
    const ColorRGBAf* data = count > 0 ? static_cast<const ColorRGBAf*>(ScriptingArrayElementPtr(colors, 0, sizeof(ColorRGBAf))) : nullptr;
    texture.SetPixels(x, y, blockWidth, blockHeight, count, data, mip, 0);
}

// The array is made only for a block the mip level can hold, so script values cannot ask for
// a huge allocation; a refused block still reaches the texture for its error text.
ScriptingArrayPtr GetPixels(ScriptingObjectPtr self, int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t mip)
{
    Texture2D& texture = Readable(self);
    // Shifting by a negative amount or by 32 and more is undefined, so the shift stays within 0 to
    // 30. The texture still receives the script's own mip value.
    const int32_t shift = mip < 0 ? 0 : (mip > 30 ? 30 : mip);
    // Each side stops at 1: a 256 by 64 texture at mip 7 has sides 2 and 0, the latter raised to
    // 1, so the level holds 2 pixels.
    const int64_t levelPixels = int64_t(std::max(1, texture.GetDataWidth() >> shift)) * std::max(1, texture.GetDataHeight() >> shift);
    // Multiplied in 64 bits because 65536 by 65536 would wrap to 0 in 32 bits and pass the size
    // test.
    const int64_t blockPixels = int64_t(blockWidth) * int64_t(blockHeight);
    // Negative sides need their own test, since -2 by -2 gives a harmless-looking 4.
    if (blockWidth < 0 || blockHeight < 0 || blockPixels > levelPixels)
    {
        ColorRGBAf unused;
        texture.GetPixels(x, y, blockWidth, blockHeight, mip, &unused, 0);
        // After a refused block the script receives an empty array, not null.
        return NewColorArray(0);
    }
    ScriptingArrayPtr array = NewColorArray(blockPixels);
    // A block of 0 by 5 passes the size test but has no element to write to, so the texture is not
    // asked for it.
    if (blockPixels > 0)
        texture.GetPixels(x, y, blockWidth, blockHeight, mip,
                          static_cast<ColorRGBAf*>(ScriptingArrayElementPtr(array, 0, sizeof(ColorRGBAf))), 0);
    return array;
}

void Apply(ScriptingObjectPtr self, bool updateMipmaps, bool makeNoLongerReadable)
{
    Readable(self).Apply(updateMipmaps, makeNoLongerReadable);
}

// The device reads back in the texture's own row order, so the block is not flipped.
void INTERNAL_CALL_ReadPixels(ScriptingObjectPtr self, const Rectf* source, int32_t destinationX, int32_t destinationY,
                              bool recalculateMipMaps)
{
    // An unreadable texture is reported before the screen permission is looked at.
    Texture2D& texture = Readable(self);
    if (!IsScriptScreenReadAllowed())
        RaiseSecurityException("Reading from the screen is not allowed when you have used a downloaded texture without proper "
                               "crossdomain.xml authorization");
    // Position and size are truncated separately, not as edges: x 0.6 with width 2.6 reads from
    // column 0 for 2 columns, although the right edge lies at 3.2.
    texture.ReadPixels(0, TruncateReadPixelsCoordinate(source->x), TruncateReadPixelsCoordinate(source->y),
                       TruncateReadPixelsCoordinate(source->width), TruncateReadPixelsCoordinate(source->height), destinationX,
                       destinationY, false, recalculateMipMaps);
}

// A texture in one of the compressed formats the decoder can produce keeps its image compressed.
bool LoadImage(ScriptingObjectPtr self, ScriptingArrayPtr bytes, bool markNonReadable)
{
    // Resolved with Self instead of Readable: the old pixels are not read here, so a texture
    // without a CPU copy is accepted too.
    Texture2D& texture = Self(self);
    int32_t format = int32_t(texture.GetTextureFormat());
    if (format == -1)
        format = kTexFormatARGB32;
    const bool compress = format == 10 || format == 11 || format == 12;
    const int32_t length = ScriptingArrayLength(bytes);
    const uint8_t* data = length > 0 ? static_cast<const uint8_t*>(ScriptingArrayElementPtr(bytes, 0, 1)) : nullptr;
    return LoadImageIntoTexture(texture, data, size_t(length), compress, markNonReadable);
}

ScriptingArrayPtr EncodeToPNG(ScriptingObjectPtr self)
{
    Texture2D& texture = Readable(self);
    // The encoded size is known only once encoding is done, so the bytes go to a temporary buffer
    // first and are then copied into a managed array of exactly that length.
    dynamic_array<uint8_t> encoded(kMemTempAlloc);
    // A failed encoding gives the script null, whereas an unreadable texture has already raised
    // above.
    if (!texture.EncodeToPNG(encoded))
        return nullptr;
    ScriptingArrayPtr array = ScriptingArrayNew(&Managed::ClassOf<uint8_t>::Get(), 1, int64_t(encoded.size()));
    if (!encoded.empty())
        std::memcpy(ScriptingArrayElementPtr(array, 0, 1), encoded.data(), encoded.size());
    return array;
}
}

void RegisterTexture2DBindings()
{
#define TEXTURE2D_BINDING(name) \
    RegisterInternalCall("VornaEngine.Texture2D::" #name, reinterpret_cast<const void*>(&Texture2DBindings::name))
    // A function is callable from scripts only when listed here, so a new binding needs its own
    // line.
    TEXTURE2D_BINDING(Internal_Create);
    TEXTURE2D_BINDING(UpdateExternalTexture);
    TEXTURE2D_BINDING(get_whiteTexture);
    TEXTURE2D_BINDING(INTERNAL_CALL_SetPixel);
    TEXTURE2D_BINDING(INTERNAL_CALL_GetPixel);
    TEXTURE2D_BINDING(INTERNAL_CALL_GetPixelBilinear);
    TEXTURE2D_BINDING(SetPixels);
    TEXTURE2D_BINDING(GetPixels);
    TEXTURE2D_BINDING(Apply);
    TEXTURE2D_BINDING(INTERNAL_CALL_ReadPixels);
    TEXTURE2D_BINDING(LoadImage);
    TEXTURE2D_BINDING(EncodeToPNG);
#undef TEXTURE2D_BINDING
}
