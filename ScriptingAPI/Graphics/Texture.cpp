/*
 * Gives managed textures their size, sampling settings and texel size through engine calls. Width
 * and height are read by static calls that take the texture explicitly, and the virtual getters
 * forward to them. The sampling setters pass a plain integer straight on without checking its
 * range, and the texel size comes back through a reference.
 */
#include "ScriptingAPI/Graphics/Texture.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"

namespace VornaEngine
{
void Texture::SetWidth(int32_t)
{
    // Raises for every value, even the current width. The method is virtual, so a derived class
    // can replace this behaviour.
    Managed::Raise<System::Exception>("A texture's width cannot be set.");
}

void Texture::SetHeight(int32_t)
{
    Managed::Raise<System::Exception>("A texture's height cannot be set.");
}

int32_t Texture::Internal_GetWidth(Texture* texture)
{
    // The texture is a declared parameter of this static managed method, so it is listed in the
    // signature string, unlike the receiver of an instance call.
    static Managed::InternalCall<int32_t(Texture*)> s_Call("VornaEngine.Texture::Internal_GetWidth(VornaEngine.Texture)");
    return s_Call(texture);
}

int32_t Texture::Internal_GetHeight(Texture* texture)
{
    static Managed::InternalCall<int32_t(Texture*)> s_Call("VornaEngine.Texture::Internal_GetHeight(VornaEngine.Texture)");
    return s_Call(texture);
}

void Texture::SetFilterMode(int32_t mode)
{
    // The managed parameter is the enum FilterMode, which crosses the call as a 32-bit integer;
    // the wrap mode below is passed the same way.
    static Managed::InternalCall<void(Texture*, int32_t)> s_Call("VornaEngine.Texture::set_filterMode(VornaEngine.FilterMode)");
    s_Call(this, mode);
}

void Texture::SetAnisoLevel(int32_t level)
{
    static Managed::InternalCall<void(Texture*, int32_t)> s_Call("VornaEngine.Texture::set_anisoLevel(System.Int32)");
    s_Call(this, level);
}

void Texture::SetWrapMode(int32_t mode)
{
    static Managed::InternalCall<void(Texture*, int32_t)> s_Call("VornaEngine.Texture::set_wrapMode(VornaEngine.TextureWrapMode)");
    s_Call(this, mode);
}

Vector2 Texture::GetTexelSize()
{
    Vector2 value{};
    // For a 256 by 128 texture that was not scaled on upload the result is (0.00390625,
    // 0.0078125).
    INTERNAL_get_texelSize(value);
    return value;
}

void Texture::INTERNAL_get_texelSize(Vector2& value)
{
    static Managed::InternalCall<void(Texture*, Vector2*)> s_Call("VornaEngine.Texture::INTERNAL_get_texelSize(VornaEngine.Vector2&)");
    s_Call(this, &value);
}
}

// Registered without the sealed flag, since the managed texture classes derive from this one.
VORNA_CLASS_BEGIN(VornaEngine::Texture, "VornaEngine", "Texture", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("get_width", GetWidth);
    VORNA_NAMED_METHOD("get_height", GetHeight);
    VORNA_NAMED_METHOD("set_width", SetWidth);
    VORNA_NAMED_METHOD("set_height", SetHeight);
    VORNA_METHOD(Internal_GetWidth);
    VORNA_METHOD(Internal_GetHeight);
    VORNA_NAMED_METHOD("set_filterMode", SetFilterMode);
    VORNA_NAMED_METHOD("set_anisoLevel", SetAnisoLevel);
    VORNA_NAMED_METHOD("set_wrapMode", SetWrapMode);
    VORNA_NAMED_METHOD("get_texelSize", GetTexelSize);
    VORNA_METHOD(INTERNAL_get_texelSize);
VORNA_CLASS_END
