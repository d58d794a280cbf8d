/*
 * Forwards the creation, filling and applying of a volume texture to the engine. Each call goes
 * through a function-local static binding, built on first use from the managed signature.
 * Construct passes the object itself to the static Internal_Create, and the table at the end
 * registers the members with their shorter overloads.
 */
#include "ScriptingAPI/Graphics/Texture3D.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemArray.h"

namespace VornaEngine
{
void Texture3D::Construct(int32_t width, int32_t height, int32_t depth, int32_t format, bool mipmap)
{
    Internal_Create(this, width, height, depth, format, mipmap);
}

void Texture3D::Internal_Create(Texture3D* texture, int32_t width, int32_t height, int32_t depth, int32_t format, bool mipmap)
{
    // The enum TextureFormat crosses as a plain int32_t; the parameter list and this text have to
    // stay in step.
    static Managed::InternalCall<void(Texture3D*, int32_t, int32_t, int32_t, int32_t, bool)> s_Call(
        "VornaEngine.Texture3D::Internal_Create(VornaEngine.Texture3D,System.Int32,System.Int32,System.Int32,"
        "VornaEngine.TextureFormat,System.Boolean)");
    s_Call(texture, width, height, depth, format, mipmap);
}

// Takes no block position or size, unlike the 2-D version: the array and the mip level are all the
// engine receives.
void Texture3D::SetPixels(System::Array* colors, int32_t mip)
{
    static Managed::InternalCall<void(Texture3D*, System::Array*, int32_t)> s_Call(
        "VornaEngine.Texture3D::SetPixels(VornaEngine.Color[],System.Int32)");
    s_Call(this, colors, mip);
}

void Texture3D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    static Managed::InternalCall<void(Texture3D*, bool, bool)> s_Call("VornaEngine.Texture3D::Apply(System.Boolean,System.Boolean)");
    s_Call(this, updateMipmaps, makeNoLongerReadable);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Texture3D, "VornaEngine", "Texture3D", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Internal_Create);
    VORNA_METHOD(SetPixels);
    // The one-argument overload, which writes mip 0.
    VORNA_NAMED_METHOD("SetPixels", SetPixelsDefault);
    VORNA_METHOD(Apply);
    VORNA_NAMED_METHOD("Apply", ApplyDefault);
VORNA_CLASS_END
