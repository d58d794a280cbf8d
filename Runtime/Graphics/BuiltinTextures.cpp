/*
 * Builds each texture on the CPU from a per-texel fill function or a block of bytes, uploads it
 * and publishes its ID to the shader defaults and the current device. CreateBuiltinTextures drives
 * this: a create helper produces the object, allocates and writes its pixels, uploads them and
 * stores the pointer in s_Textures under its slot. The getters, the lookup by name and the device
 * assignment read that table, so they yield null or ID 0 for a slot that is still empty.
 * ForgetBuiltinTextures clears table, random state and created flag together, which lets a later
 * creation start afresh.
 */
#include "Runtime/Graphics/BuiltinTextures.h"

#include <array>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Object.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture2DArray.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Shaders/DefaultTextureTables.h"

namespace builtintextures
{
constexpr uint32_t kHideFlags = 61;
constexpr int32_t kDitherLayerBytes = 16;
constexpr int32_t kDitherLayers = 16;
// Rank at which each cell of the 4 x 4 pattern turns opaque. Ranks 0 to 7 occur once; the eight
// cells holding 9 lie above every threshold used (0 to 7), so they stay clear in the lower eight
// layers.
constexpr uint8_t kDitherOrder[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};

bool s_Created = false;
// xorshift-128 with the state it has before main.
constexpr uint32_t kRandomStart[4] = {0, 1, 1812433254u, 1900727103u};
// Advanced by each NextRandom call and put back by ForgetBuiltinTextures, so textures made again
// get the same noise.
uint32_t s_Random[4] = {kRandomStart[0], kRandomStart[1], kRandomStart[2], kRandomStart[3]};

// The order is shared with kNames and s_Textures, which are indexed by these values: a new slot
// needs its name at the same position.
enum Slot : int32_t
{
    kNormalMap,
    kWhite,
    kBlack,
    kRandomRotation,
    kRed,
    kGrey,
    kGrayscaleRamp,
    kHalo,
    kAttenuation,
    kBlackCube,
    kDefault2D,
    kDefault3D,
    kDefault2DArray,
    kDefaultCube,
    kDitherMask2D,
    kDitherMask3D,
    kNHxRoughness,
    kSlotCount,
};
const char* const kNames[kSlotCount] = {
    "VornaNormalMap", "VornaWhite",     "VornaBlack",       "VornaRandomRotation", "VornaRed",       "VornaGrey",
    "VornaGrayscaleRamp", "VornaHalo",  "VornaAttenuation", "VornaBlackCube",      "VornaDefault2D", "VornaDefault3D",
    "VornaDefault2DArray", "VornaDefaultCube", "VornaDitherMask2D", "VornaDitherMask3D", "VornaNHxRoughness"};
Texture* s_Textures[kSlotCount] = {};

// Shifts the four words down by one and mixes the dropped oldest word into the new last one, which
// is also the result. The state must not be all zero, or it would yield zeros for good.
uint32_t NextRandom()
{
    uint32_t* s = s_Random;
    const uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
    return s[3];
}

// Expects v in 0..1, since converting a float outside the target's range is undefined. Adding one
// half makes the truncation round: 0.5 gives 127.5 + 0.5 = 128.
uint8_t ToByte(float v)
{
    return uint8_t(v * 255.0f + 0.5f);
}

uint16_t ToShort(float v)
{
    return uint16_t(v * 65535.0f + 0.5f);
}

// A normalised power-cosine highlight: x selects the cosine and y the roughness. The result is
// clamped to 0..1 and encoded with the sRGB curve.
float SpecularLookup(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The fourth root spends most columns on cosines near 1: with 256 columns, x = 16 already
    // gives about 0.5.
    const float n = std::pow(float(x) / float(width - 1), 0.25f);
    // Subtracting one half from the height keeps r below 1 in the last row: 63 / 63.5 is about
    // 0.992 for 64 rows.
    const float r = float(y) / (float(height) - 0.5f);
    // The scale and offset keep the logarithm's argument between 0.03 and 0.998. It therefore
    // never reaches 1, where l would be 0 and the division below would fail.
    const float l = std::log2((1.0f - r) * 0.968f + 0.03f);
    const float p = (10.0f / l) * (10.0f / l) * 0.25f;
    float v = (p + 2.0f) / 6.2831855f * std::pow(n, p) / 445.72195f;
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // The curve maps 0 and 1 to themselves, so the clamped ends skip the power function.
    if (v != 0.0f && v != 1.0f)
        v = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 0.41666669f) - 0.055f;
    // Fades the last column, where the cosine is 1, towards 0 at the smoothest rows. With 64 rows,
    // row 0 becomes 0, row 3 is scaled by 0.0472 / 0.05, about 0.94, and row 4 is untouched.
    if (x >= width - 1 && r <= 0.05f)
        v *= r / 0.05f;
    return v;
}

// The 256 mask bytes: 16 layers of a 4 x 4 pattern with 0-7 and 9-16 opaque pixels.
void FillDitherLayers(uint8_t* bytes)
{
    // Each pass writes a layer and its exact complement, mirrored from the other end. For i = 3,
    // layer 3 is opaque at ranks 0, 1 and 2 (3 pixels) and layer 12 at the other 13. Layer 7 has 7
    // opaque pixels and layer 8 has 9, so no layer has exactly 8.
    for (int32_t i = 0; i < 8; ++i)
        for (int32_t j = 0; j < kDitherLayerBytes; ++j)
        {
            bytes[i * kDitherLayerBytes + j] = kDitherOrder[j] < i ? 255 : 0;
            bytes[(15 - i) * kDitherLayerBytes + j] = kDitherOrder[j] >= i ? 255 : 0;
        }
}

using FillFunction = void (*)(uint8_t* pixel, int32_t x, int32_t y, int32_t width, int32_t height);

// Calls fill for level 0 of one image, row by row from y = 0. The pointer only moves by
// bytesPerPixel, so rows must be tightly packed and fill must write exactly that many bytes. The
// fixed visiting order also decides which random number lands in which texel.
void FillTexels(Texture2D& texture, int32_t image, int32_t bytesPerPixel, FillFunction fill)
{
    const SharedTextureData* data = texture.GetTextureData();
    uint8_t* pixel = const_cast<uint8_t*>(data->GetImagePixels(image));
    const int32_t width = data->GetWidth();
    const int32_t height = data->GetHeight();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x, pixel += bytesPerPixel)
            fill(pixel, x, y, width, height);
}

template<uint8_t R, uint8_t G, uint8_t B, uint8_t A>
void FillConstant(uint8_t* pixel, int32_t, int32_t, int32_t, int32_t)
{
    pixel[0] = R;
    pixel[1] = G;
    pixel[2] = B;
    pixel[3] = A;
}

// Stores a random 2 x 2 rotation as cos, -sin, sin, cos, each mapped from -1..1 to 0..1. An angle
// of 0 gives the bytes 255, 128, 128, 255.
void FillRandomRotation(uint8_t* pixel, int32_t, int32_t, int32_t, int32_t)
{
    // 23 random bits times 2^-23 give a fraction in [0, 1), which is then scaled to a full turn.
    const float angle = float(NextRandom() & 0x7FFFFF) * 1.1920930e-7f * 6.2831855f;
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // Rounding may push a mapped value slightly past 0 or 1, which ToByte does not accept.
    auto clamped = [](float v) { return ToByte(v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v)); };
    pixel[0] = clamped(c * 0.5f + 0.5f);
    pixel[1] = clamped(0.5f - s * 0.5f);
    pixel[2] = clamped(s * 0.5f + 0.5f);
    pixel[3] = pixel[0];
}

void FillRamp(uint8_t* pixel, int32_t x, int32_t, int32_t, int32_t)
{
    // memset keeps only the low byte of x, so the ramp needs a width of at most 256; a wider one
    // would start again at 0.
    std::memset(pixel, x, 4);
}

// Falls off with the squared distance from the centre and is 0 outside the inscribed circle.
void FillHalo(uint8_t* pixel, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int32_t hx = width / 2;
    const int32_t hy = height / 2;
    // The half-texel offset samples texel centres and keeps the disc symmetric: at width 64,
    // columns 31 and 32 give -0.5 / 32 and +0.5 / 32.
    const float fx = (float(x - hx) + 0.5f) / float(hx);
    const float fy = (float(y - hy) + 0.5f) / float(hy);
    const float d = fx * fx + fy * fy;
    pixel[0] = d > 1.0f ? 0 : ToByte(1.0f - d);
}

void FillAttenuation8(uint8_t* pixel, int32_t x, int32_t, int32_t width, int32_t)
{
    pixel[0] = ToByte(LightAttenuationFalloff(float(x) / float(width)));
}

// Two-byte variant, which keeps the faint tail: the last of 1024 texels stores 7 here, while the
// 8-bit fill rounds it to 0.
void FillAttenuation16(uint8_t* pixel, int32_t x, int32_t, int32_t width, int32_t)
{
    const uint16_t value = ToShort(LightAttenuationFalloff(float(x) / float(width)));
    // Copied as bytes because the destination is a byte pointer, which avoids assumptions about
    // alignment and aliasing.
    std::memcpy(pixel, &value, 2);
}

void FillSpecular8(uint8_t* pixel, int32_t x, int32_t y, int32_t width, int32_t height)
{
    pixel[0] = ToByte(SpecularLookup(x, y, width, height));
}

void FillSpecular16(uint8_t* pixel, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const uint16_t value = ToShort(SpecularLookup(x, y, width, height));
    std::memcpy(pixel, &value, 2);
}

void FillDitherMask2D(uint8_t* pixel, int32_t x, int32_t y, int32_t width, int32_t)
{
    // Built on the first call and reused for the remaining texels.
    static const auto s_Layers = [] {
        std::array<uint8_t, kDitherLayerBytes * kDitherLayers> layers;
        FillDitherLayers(layers.data());
        return layers;
    }();
    // The layers are stacked downwards, four rows each: with a width of 4, row 9 is row 1 of layer
    // 2. Another width or more than 64 rows would break the indexing.
    pixel[0] = s_Layers[size_t(y * width + x)];
}

// Resets and awakes the object before applying name, flags and colour space. No pixels exist yet;
// the caller allocates and uploads them.
template<class T>
T* NewBuiltinObject(const char* name, int32_t colorSpace)
{
    T* texture = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    texture->SetHideFlags(kHideFlags);
    texture->SetStoredColorSpaceNoApply(colorSpace);
    texture->SetName(name);
    texture->GetSettings().m_Aniso = 0;
    return texture;
}

void ClampAndPush(Texture& texture)
{
    texture.GetSettings().m_WrapMode = kTexWrapClamp;
    texture.PushSamplingSettings();
}

// Pixels must be written before the upload. With mips, only level 0 is filled here and the rest of
// the chain is derived from it.
Texture2D* Create2D(Slot slot, int32_t width, int32_t height, TextureFormat format, FillFunction fill, int32_t colorSpace,
                    bool mips, bool clamp)
{
    Texture2D* texture = NewBuiltinObject<Texture2D>(kNames[slot], colorSpace);
    texture->Allocate(width, height, format, mips ? kTextureAllocateMipChain : 0, 1, -1, nullptr);
    FillTexels(*texture, 0, GetBytesPerPixel(format), fill);
    if (mips)
        texture->RebuildMipMapsAndUpload();
    else
        texture->UploadImageData();
    if (clamp)
        ClampAndPush(*texture);
    s_Textures[slot] = texture;
    return texture;
}

// Each face is a single four-byte pixel, and value goes into all four of its channels.
void CreateCube(Slot slot, uint8_t value)
{
    Cubemap* cube = NewBuiltinObject<Cubemap>(kNames[slot], 1);
    cube->Allocate(1, 1, kTexFormatRGBA32, 0, Cubemap::kFaceCount, 1, nullptr);
    for (int32_t face = 0; face < Cubemap::kFaceCount; ++face)
        std::memset(const_cast<uint8_t*>(cube->GetTextureData()->GetImagePixels(face)), value, 4);
    cube->UploadImageData();
    ClampAndPush(*cube);
    s_Textures[slot] = cube;
}

// For the texture kinds with a depth. bytes must hold width * height * depth pixels: 4 bytes for
// the grey texel, 4 * 4 * 16 = 256 for the dither mask.
template<class T>
void CreateVolume(Slot slot, int32_t width, int32_t height, int32_t depth, TextureFormat format, int32_t colorSpace,
                  const uint8_t* bytes)
{
    T* texture = NewBuiltinObject<T>(kNames[slot], colorSpace);
    texture->Allocate(width, height, depth, format, false);
    std::memcpy(texture->GetPixelMemory(), bytes, size_t(width * height * depth * GetBytesPerPixel(format)));
    texture->Apply(false);
    s_Textures[slot] = texture;
}

TextureID IdOf(Slot slot)
{
    return s_Textures[slot] != nullptr ? s_Textures[slot]->GetMainTextureID() : 0;
}

void AssignDeviceSlots()
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    // The position in this list is the device slot k. Textures may repeat: black fills slots 1 and
    // 9 to 14.
    const Slot slots[20] = {kWhite,         kBlack,         kRed,          kGrey,         kGrey,
                            kGrayscaleRamp, kGrayscaleRamp, kNormalMap,    kBlackCube,    kBlack,
                            kBlack,         kBlack,         kBlack,        kBlack,        kBlack,
                            kDitherMask3D,  kDitherMask2D,  kRandomRotation, kNHxRoughness, kBlackCube};
    TextureProperty* properties = device->GetBuiltinParamValues().textures;
    for (int32_t k = 0; k < 20; ++k)
    {
        const Texture* texture = s_Textures[slots[k]];
        // An empty slot, such as the 3D dither mask on a device without 3D textures, is still
        // assigned, with ID 0 and dimension 0.
        properties[k].AssignChecked(IdOf(slots[k]), texture != nullptr ? texture->GetDimension() : 0,
                                    int32_t(kShaderPropBuiltinTextureBits | uint32_t(k)));
    }
}
} // namespace builtintextures

Texture2D* NewTexture2D(int32_t awakeMode, MemoryLabel label)
{
    auto* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, label, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->AwakeFromLoad(awakeMode);
    return texture;
}

void CreateBuiltinTextures()
{
    using namespace builtintextures;
    // Returning before the flag is set lets a call made without a device be repeated once there is
    // one.
    if (s_Created || !HasGfxDevice())
        return;
    s_Created = true;
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    const bool r16 = caps.IsTextureFormatSupported(kTexFormatR16);
    // Format and fill function must be chosen by the same test: a 16-bit fill on one-byte texels
    // would write past the end of the pixels.
    const TextureFormat lookupFormat = r16 ? kTexFormatR16 : kTexFormatAlpha8;
    Create2D(kNormalMap, 4, 4, kTexFormatRGBA32, &FillConstant<127, 127, 255, 127>, 0, false, false);
    Create2D(kWhite, 4, 4, kTexFormatRGBA32, &FillConstant<255, 255, 255, 255>, 1, false, false);
    Create2D(kBlack, 4, 4, kTexFormatRGBA32, &FillConstant<0, 0, 0, 0>, 1, false, false);
    Create2D(kRandomRotation, 16, 16, kTexFormatRGBA32, &FillRandomRotation, 0, false, false);
    Create2D(kRed, 4, 4, kTexFormatRGBA32, &FillConstant<255, 0, 0, 0>, 1, true, false);
    Create2D(kGrey, 4, 4, kTexFormatRGBA32, &FillConstant<127, 127, 127, 127>, 1, false, false);
    Create2D(kGrayscaleRamp, 256, 2, kTexFormatRGBA32, &FillRamp, 0, false, true);
    Create2D(kHalo, 64, 64, kTexFormatAlpha8, &FillHalo, 0, false, true);
    Create2D(kAttenuation, 1024, 1, lookupFormat, r16 ? &FillAttenuation16 : &FillAttenuation8, 0, false, true);
    CreateCube(kBlackCube, 0);
    Create2D(kDefault2D, 16, 16, kTexFormatRGBA32, &FillConstant<128, 128, 128, 128>, 1, false, false);
    const uint8_t grey[4] = {128, 128, 128, 128};
    if (caps.supports3DTextures)
        CreateVolume<Texture3D>(kDefault3D, 1, 1, 1, kTexFormatRGBA32, 1, grey);
    if (caps.supports2DArrayTextures)
        CreateVolume<Texture2DArray>(kDefault2DArray, 1, 1, 1, kTexFormatRGBA32, 1, grey);
    CreateCube(kDefaultCube, 128);
    Texture2D* dither = Create2D(kDitherMask2D, 4, 4 * kDitherLayers, kTexFormatAlpha8, &FillDitherMask2D, 0, false, false);
    // Nearest filtering keeps mask samples at 0 or 255 instead of blending neighbouring cells.
    dither->SetFilterMode(kTexFilterNearest);
    if (caps.supports3DTextures)
    {
        uint8_t layers[kDitherLayerBytes * kDitherLayers];
        FillDitherLayers(layers);
        CreateVolume<Texture3D>(kDitherMask3D, 4, 4, kDitherLayers, kTexFormatAlpha8, 0, layers);
        s_Textures[kDitherMask3D]->SetFilterMode(kTexFilterNearest);
    }
    Create2D(kNHxRoughness, 256, 64, lookupFormat, r16 ? &FillSpecular16 : &FillSpecular8, 0, false, true);

    // Runs after creation because IdOf reads the slots; a dimension the device does not support
    // gets ID 0.
    SetBuiltinDefaultTexture(kTexDim2D, IdOf(kDefault2D));
    SetBuiltinDefaultTexture(kTexDim3D, IdOf(kDefault3D));
    SetBuiltinDefaultTexture(kTexDimCUBE, IdOf(kDefaultCube));
    SetBuiltinDefaultTexture(kTexDim2DArray, IdOf(kDefault2DArray));
    AssignDeviceSlots();
}

// Only drops the pointers, without touching the objects they named.
void ForgetBuiltinTextures()
{
    using namespace builtintextures;
    for (Texture*& texture : s_Textures)
        texture = nullptr;
    std::memcpy(s_Random, kRandomStart, sizeof(s_Random));
    s_Created = false;
}

void DestroyBuiltinTextures()
{
    // The objects go first, since forgetting clears the pointers needed to destroy them.
    for (Texture* texture : builtintextures::s_Textures)
        if (texture != nullptr)
            DestroySingleObject(texture);
    ForgetBuiltinTextures();
}

Texture2D* GetWhiteTexture()
{
    return static_cast<Texture2D*>(builtintextures::s_Textures[builtintextures::kWhite]);
}

Texture2D* GetBlackTexture()
{
    return static_cast<Texture2D*>(builtintextures::s_Textures[builtintextures::kBlack]);
}

Texture2D* GetAttenuationTexture()
{
    return static_cast<Texture2D*>(builtintextures::s_Textures[builtintextures::kAttenuation]);
}

Texture2D* GetHaloTexture()
{
    return static_cast<Texture2D*>(builtintextures::s_Textures[builtintextures::kHalo]);
}

Cubemap* GetBlackCubeTexture()
{
    return static_cast<Cubemap*>(builtintextures::s_Textures[builtintextures::kBlackCube]);
}

TextureID GetBlackTextureID()
{
    return builtintextures::IdOf(builtintextures::kBlack);
}

TextureID GetBlackCubeTextureID()
{
    return builtintextures::IdOf(builtintextures::kBlackCube);
}

// A known name still gives null while its slot is empty, for example the 3D default on a device
// without 3D textures.
Texture* FindBuiltinTexture(const char* name)
{
    for (int32_t slot = 0; slot < builtintextures::kSlotCount; ++slot)
        if (std::strcmp(builtintextures::kNames[slot], name) == 0)
            return builtintextures::s_Textures[slot];
    return nullptr;
}

// Expects x of at least 0, since the denominator reaches zero at x = -0.04. At x = 0.82 the value
// 1 / 21.5 is halved by the fade, giving about 0.023.
float LightAttenuationFalloff(float x)
{
    // The float nearest 0.64 and one minus it.
    constexpr float kFalloffStart = 0.64000005f;
    constexpr float kFalloffSpan = 0.35999995f;
    const float value = 1.0f / (1.0f + 25.0f * x);
    if (x < kFalloffStart)
        return value;
    if (x <= 1.0f)
        return value * (1.0f - (x - kFalloffStart) / kFalloffSpan);
    return 0.0f;
}
