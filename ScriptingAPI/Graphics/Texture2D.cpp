/*
 * Forwards a script's texture calls to the engine through internal calls identified by their
 * managed signatures. Each forwarding function holds its binding in a function-local static, built
 * on the first call and reused afterwards. The constructors differ only in which arguments they
 * fill in before meeting in Internal_Create. Single-pixel access goes through static
 * INTERNAL_CALL_ functions that hand colours over by address, while the whole-level pixel calls
 * work out a block size and then use the block versions. The table at the end publishes the
 * members under their managed names.
 */
#include "ScriptingAPI/Graphics/Texture2D.h"

#include <new>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"

namespace VornaEngine
{
// One dimension of a mip level: halved once per level, rounding down, and never below 1. A size of
// 100 at mip 3 gives 12; a size of 4 at mip 5 shifts down to 0 and is raised to 1.
int32_t Texture2D::MipSize(int32_t size, int32_t mip)
{
    // C++ leaves a shift by a negative count, or by the full width or more, undefined, so the
    // count is held to 0..30. A negative mip is therefore measured as level 0.
    const int32_t shift = mip < 0 ? 0 : (mip > 30 ? 30 : mip);
    const int32_t level = size >> shift;
    return level > 1 ? level : 1;
}

void Texture2D::ConstructSized(int32_t width, int32_t height)
{
    // After the format come mipmap on, linear off and no native texture.
    Internal_Create(this, width, height, kDefaultFormat, true, false, nullptr);
}

void Texture2D::ConstructWithFormat(int32_t width, int32_t height, int32_t format, bool mipmap)
{
    Internal_Create(this, width, height, format, mipmap, false, nullptr);
}

void Texture2D::ConstructWithMipmapLinear(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear)
{
    Internal_Create(this, width, height, format, mipmap, linear, nullptr);
}

// The one constructor that passes a caller's native texture on; the others give Internal_Create a
// null pointer.
void Texture2D::ConstructExternal(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear, void* nativeTexture)
{
    Internal_Create(this, width, height, format, mipmap, linear, nativeTexture);
}

Managed::Ref<Texture2D> Texture2D::CreateFromNativeTexture(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear,
                                                           void* nativeTexture)
{
    // Made without a managed constructor: the external one below is the constructor that runs.
    auto* made = new (Managed::AllocateUnenteredObjectStorage(StaticClass(), sizeof(Texture2D))) Texture2D();
    // Placement new has to finish first, so that a constructed C++ object is what gets entered.
    // Entering in turn comes before ConstructExternal, which hands the object to the engine.
    Managed::EnterBareObject(made);
    Managed::Ref<Texture2D> texture(made);
    texture->ConstructExternal(width, height, format, mipmap, linear, nativeTexture);
    return texture;
}

// Static, so the object being created travels as an explicit first argument. The four constructors
// end here, which makes this the single place where creation arguments cross into the engine.
void Texture2D::Internal_Create(Texture2D* texture, int32_t width, int32_t height, int32_t format, bool mipmap, bool linear,
                                void* nativeTexture)
{
    // The template parameters and the signature text describe the same list and must change
    // together. The TextureFormat enum crosses as int32_t and System.IntPtr as void*.
    static Managed::InternalCall<void(Texture2D*, int32_t, int32_t, int32_t, bool, bool, void*)> s_Call(
        "VornaEngine.Texture2D::Internal_Create(VornaEngine.Texture2D,System.Int32,System.Int32,VornaEngine.TextureFormat,"
        "System.Boolean,System.Boolean,System.IntPtr)");
    s_Call(texture, width, height, format, mipmap, linear, nativeTexture);
}

void Texture2D::UpdateExternalTexture(void* nativeTexture)
{
    // For an instance method the signature text leaves the object out, while the native parameter
    // list still begins with it.
    static Managed::InternalCall<void(Texture2D*, void*)> s_Call("VornaEngine.Texture2D::UpdateExternalTexture(System.IntPtr)");
    s_Call(this, nativeTexture);
}

// Needs no texture to call on; the raw pointer the engine returns becomes a Ref on the way out.
Managed::Ref<Texture2D> Texture2D::GetWhiteTexture()
{
    static Managed::InternalCall<Texture2D*()> s_Call("VornaEngine.Texture2D::get_whiteTexture()");
    return s_Call();
}

void Texture2D::SetPixel(int32_t x, int32_t y, const Color& color)
{
    INTERNAL_CALL_SetPixel(this, x, y, color);
}

Color Texture2D::GetPixel(int32_t x, int32_t y)
{
    // Zeroed first, so the returned colour has a defined value even if the call writes nothing to
    // it.
    Color color{};
    INTERNAL_CALL_GetPixel(this, x, y, color);
    return color;
}

// The coordinates go to the engine unchanged; no wrapping or clamping happens here.
Color Texture2D::GetPixelBilinear(float u, float v)
{
    Color color{};
    INTERNAL_CALL_GetPixelBilinear(this, u, v, color);
    return color;
}

void Texture2D::INTERNAL_CALL_SetPixel(Texture2D* texture, int32_t x, int32_t y, const Color& color)
{
    // Color& in the managed signature is a by-reference argument, so the native side takes a
    // pointer and the colour's address is passed instead of its value.
    static Managed::InternalCall<void(Texture2D*, int32_t, int32_t, const Color*)> s_Call(
        "VornaEngine.Texture2D::INTERNAL_CALL_SetPixel(VornaEngine.Texture2D,System.Int32,System.Int32,VornaEngine.Color&)");
    s_Call(texture, x, y, &color);
}

// The result comes back through the color reference, straight into the caller's variable.
void Texture2D::INTERNAL_CALL_GetPixel(Texture2D* texture, int32_t x, int32_t y, Color& color)
{
    static Managed::InternalCall<void(Texture2D*, int32_t, int32_t, Color*)> s_Call(
        "VornaEngine.Texture2D::INTERNAL_CALL_GetPixel(VornaEngine.Texture2D,System.Int32,System.Int32,VornaEngine.Color&)");
    s_Call(texture, x, y, &color);
}

void Texture2D::INTERNAL_CALL_GetPixelBilinear(Texture2D* texture, float u, float v, Color& color)
{
    static Managed::InternalCall<void(Texture2D*, float, float, Color*)> s_Call(
        "VornaEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear(VornaEngine.Texture2D,System.Single,System.Single,VornaEngine.Color&)");
    s_Call(texture, u, v, &color);
}

void Texture2D::SetPixelsMip(System::Array* colors, int32_t mip)
{
    // A 256 x 64 texture at mip 7 gives a 2 x 1 block at the origin: 256 >> 7 is 2, and 64 >> 7 is
    // 0, raised to 1. The mip itself is passed on as given, not clamped.
    SetPixels(0, 0, MipSize(GetWidth(), mip), MipSize(GetHeight(), mip), colors, mip);
}

// Block, array and mip reach the engine as received; this layer does not compare the array's
// length with the block's size.
void Texture2D::SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, System::Array* colors, int32_t mip)
{
    static Managed::InternalCall<void(Texture2D*, int32_t, int32_t, int32_t, int32_t, System::Array*, int32_t)> s_Call(
        "VornaEngine.Texture2D::SetPixels(System.Int32,System.Int32,System.Int32,System.Int32,VornaEngine.Color[],System.Int32)");
    s_Call(this, x, y, blockWidth, blockHeight, colors, mip);
}

// Sized exactly as in SetPixelsMip, so reading a level and writing it back address the same block.
Managed::Ref<System::Array> Texture2D::GetPixelsMip(int32_t mip)
{
    return GetPixels(0, 0, MipSize(GetWidth(), mip), MipSize(GetHeight(), mip), mip);
}

Managed::Ref<System::Array> Texture2D::GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t mip)
{
    static Managed::InternalCall<System::Array*(Texture2D*, int32_t, int32_t, int32_t, int32_t, int32_t)> s_Call(
        "VornaEngine.Texture2D::GetPixels(System.Int32,System.Int32,System.Int32,System.Int32,System.Int32)");
    return s_Call(this, x, y, blockWidth, blockHeight, mip);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    static Managed::InternalCall<void(Texture2D*, bool, bool)> s_Call("VornaEngine.Texture2D::Apply(System.Boolean,System.Boolean)");
    s_Call(this, updateMipmaps, makeNoLongerReadable);
}

void Texture2D::ReadPixels(const Rect& source, int32_t destinationX, int32_t destinationY)
{
    INTERNAL_CALL_ReadPixels(this, source, destinationX, destinationY, true);
}

// ReadPixels fixes recalculateMipMaps to true; a caller of this function chooses it.
void Texture2D::INTERNAL_CALL_ReadPixels(Texture2D* texture, const Rect& source, int32_t destinationX, int32_t destinationY,
                                         bool recalculateMipMaps)
{
    static Managed::InternalCall<void(Texture2D*, const Rect*, int32_t, int32_t, bool)> s_Call(
        "VornaEngine.Texture2D::INTERNAL_CALL_ReadPixels(VornaEngine.Texture2D,VornaEngine.Rect&,System.Int32,System.Int32,"
        "System.Boolean)");
    s_Call(texture, &source, destinationX, destinationY, recalculateMipMaps);
}

bool Texture2D::LoadImage(System::Array* bytes, bool markNonReadable)
{
    static Managed::InternalCall<bool(Texture2D*, System::Array*, bool)> s_Call(
        "VornaEngine.Texture2D::LoadImage(System.Byte[],System.Boolean)");
    return s_Call(this, bytes, markNonReadable);
}

Managed::Ref<System::Array> Texture2D::EncodeToPNG()
{
    static Managed::InternalCall<System::Array*(Texture2D*)> s_Call("VornaEngine.Texture2D::EncodeToPNG()");
    return s_Call(this);
}
}

// Binds C++ members to managed names. A member whose C++ name differs from its managed one is
// registered with the name spelled out.
VORNA_CLASS_BEGIN(VornaEngine::Texture2D, "VornaEngine", "Texture2D", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_CONSTRUCTOR(ConstructSized);
    VORNA_CONSTRUCTOR(ConstructWithFormat);
    VORNA_CONSTRUCTOR(ConstructWithMipmapLinear);
    VORNA_CONSTRUCTOR(ConstructExternal);
    VORNA_METHOD(CreateFromNativeTexture);
    VORNA_METHOD(Internal_Create);
    VORNA_METHOD(UpdateExternalTexture);
    VORNA_NAMED_METHOD("get_whiteTexture", GetWhiteTexture);
    VORNA_METHOD(SetPixel);
    VORNA_METHOD(GetPixel);
    VORNA_METHOD(GetPixelBilinear);
    VORNA_METHOD(INTERNAL_CALL_SetPixel);
    VORNA_METHOD(INTERNAL_CALL_GetPixel);
    VORNA_METHOD(INTERNAL_CALL_GetPixelBilinear);
    // Three C++ functions share the managed name SetPixels and are told apart by their parameters:
    // (colors, mip), (colors) and the full block form. GetPixels below follows the same pattern.
    VORNA_NAMED_METHOD("SetPixels", SetPixelsMip);
    VORNA_NAMED_METHOD("SetPixels", SetPixelsDefault);
    VORNA_METHOD(SetPixels);
    VORNA_NAMED_METHOD("GetPixels", GetPixelsMip);
    VORNA_NAMED_METHOD("GetPixels", GetPixelsDefault);
    VORNA_METHOD(GetPixels);
    VORNA_METHOD(Apply);
    VORNA_NAMED_METHOD("Apply", ApplyDefault);
    VORNA_METHOD(ReadPixels);
    VORNA_METHOD(INTERNAL_CALL_ReadPixels);
    VORNA_METHOD(LoadImage);
    VORNA_NAMED_METHOD("LoadImage", LoadImageDefault);
    VORNA_METHOD(EncodeToPNG);
VORNA_CLASS_END
