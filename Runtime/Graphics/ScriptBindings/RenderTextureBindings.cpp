/*
 * Connects the scripts' render texture class to the native one. Most calls go through Self, which
 * throws for a missing native object, while those where null has a meaning use Unwrapped. Textures
 * come either from Internal_CreateRenderTexture, which attaches a new native object to an existing
 * managed one, or from the temporary pool, to which ReleaseTemporary hands them back. The
 * registration function must run before scripts make these calls.
 */
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScriptRenderTargets.h"
#include "Runtime/Graphics/ScriptBindings/TextureScriptBindings.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

int32_t ScriptDepthBitsToDepthFormat(int32_t bits)
{
    // Only three results exist: 0 or less means no depth, 1 to 16 gives the 16-bit format, and
    // anything above gives the 24-bit one, so 32 also becomes 24.
    if (bits < 1)
        return kDepthFormatNone;
    return bits <= 16 ? kDepthFormat16 : kDepthFormat24;
}

namespace RenderTextureBindings
{
RenderTexture& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<RenderTexture>(self);
}

// Null for a null managed reference or a destroyed texture.
RenderTexture* Unwrapped(ScriptingObjectPtr texture)
{
    // Does not throw, and the downcast is unchecked, so the managed object has to be a render
    // texture.
    return static_cast<RenderTexture*>(static_cast<Object*>(GetCachedPtrFromScriptingObject(texture)));
}

// Surfaces of a script's render texture carry the script-made surface flags once created.
void Internal_CreateRenderTexture(ScriptingObjectPtr managed)
{
    RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Surface creation reads this flag to set the back-end flags, so it has to be in place before
    // the first Create.
    texture->SetCreatedFromScript(true);
    texture->Reset();
    // Ties the native texture to the managed object the script is already constructing, instead of
    // making a second wrapper. It is done before the texture awakes.
    GetOrCreateScriptingWrapperLocked(*texture, managed);
    texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
}

ScriptingObjectPtr GetTemporary(int32_t width, int32_t height, int32_t depthBits, int32_t format, int32_t readWrite,
                                int32_t antiAliasing)
{
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    // The script chooses size, formats and samples; the lazy-discard flag and the pool's default
    // VR usage are added here.
    RenderTexture* texture = pool.Acquire(width, height, ScriptDepthBitsToDepthFormat(depthBits), format, kTempRTFlagLazyDiscard,
                                          readWrite, pool.GetDefaultVRUsage(), antiAliasing);
    // If the pool supplies nothing, the script receives null and no exception.
    return texture != nullptr ? GetOrCreateScriptingWrapper(texture) : nullptr;
}

void ReleaseTemporary(ScriptingObjectPtr texture)
{
    // A null or destroyed texture reaches the pool as null instead of throwing here.
    GetTemporaryRenderTexturePool().Release(Unwrapped(texture));
}

int32_t Internal_GetWidth(ScriptingObjectPtr texture)
{
    return Self(texture).GetWidth();
}

int32_t Internal_GetHeight(ScriptingObjectPtr texture)
{
    return Self(texture).GetHeight();
}

// The setters refuse, with an error, a texture whose surfaces exist.
void Internal_SetWidth(ScriptingObjectPtr texture, int32_t width)
{
    Self(texture).SetWidth(width);
}

void Internal_SetHeight(ScriptingObjectPtr texture, int32_t height)
{
    Self(texture).SetHeight(height);
}

void Internal_SetSRGBReadWrite(ScriptingObjectPtr texture, bool sRGB)
{
    Self(texture).SetSRGBReadWrite(sRGB);
}

void set_depth(ScriptingObjectPtr self, int32_t bits)
{
    // Bits are reduced to a format first, so a script asking for 32 gets the 24-bit format.
    Self(self).SetDepthFormat(ScriptDepthBitsToDepthFormat(bits));
}

int32_t get_format(ScriptingObjectPtr self)
{
    return Self(self).GetColorFormat();
}

void set_format(ScriptingObjectPtr self, int32_t format)
{
    Self(self).SetColorFormat(format);
}

void set_antiAliasing(ScriptingObjectPtr self, int32_t samples)
{
    Self(self).SetAntiAliasing(samples);
}

void INTERNAL_CALL_Release(ScriptingObjectPtr texture)
{
    // Frees the surfaces only; the texture object stays and can be created again.
    Self(texture).Release();
}

void INTERNAL_CALL_DiscardContents(ScriptingObjectPtr texture)
{
    // Scripts cannot pick one part here: colour and depth are discarded together.
    Self(texture).DiscardContents(true, true);
}

void INTERNAL_CALL_MarkRestoreExpected(ScriptingObjectPtr texture)
{
    Self(texture).MarkRestoreExpected();
}

// A destroyed texture gives an empty buffer instead of an exception; else the surfaces are
// made first, so the handle names a real one.
template<bool kColor>
void GetBuffer(ScriptingObjectPtr self, ScriptRenderBuffer* out)
{
    RenderTexture* texture = Unwrapped(self);
    if (texture == nullptr)
    {
        *out = ScriptRenderBuffer{0, nullptr};
        return;
    }
    // The ID is filled in before creation is attempted, so it is set whatever Create returns.
    out->renderTextureInstanceID = texture->GetInstanceID();
    texture->Create();
    // The template argument selects the surface, letting both exported functions share the null
    // handling and the creation step.
    out->surface = kColor ? texture->GetColorSurface() : texture->GetDepthSurface();
}

void GetColorBuffer(ScriptingObjectPtr self, ScriptRenderBuffer* out)
{
    GetBuffer<true>(self, out);
}

void GetDepthBuffer(ScriptingObjectPtr self, ScriptRenderBuffer* out)
{
    GetBuffer<false>(self, out);
}

// Null binds the back buffer.
void set_active(ScriptingObjectPtr texture)
{
    // A destroyed texture unwraps to null as well, and so also binds the back buffer.
    RenderTexture::SetActive(Unwrapped(texture), 0, -1, 0, 0);
}

// Null while the back buffer is bound.
ScriptingObjectPtr get_active()
{
    RenderTexture* texture = RenderTexture::GetActive();
    // The active texture may have been made by the engine and have no managed object yet, so a
    // wrapper is created when needed.
    return texture != nullptr ? GetOrCreateScriptingWrapper(texture) : nullptr;
}
}

void RegisterRenderTextureBindings()
{
// Builds the name and the function pointer from one token. The accessors therefore keep their get_
// and set_ prefixes, which are part of the name scripts bind to.
#define RENDERTEXTURE_BINDING(name) \
    RegisterInternalCall("VornaEngine.RenderTexture::" #name, reinterpret_cast<const void*>(&RenderTextureBindings::name))
    RENDERTEXTURE_BINDING(Internal_CreateRenderTexture);
    RENDERTEXTURE_BINDING(GetTemporary);
    RENDERTEXTURE_BINDING(ReleaseTemporary);
    RENDERTEXTURE_BINDING(Internal_GetWidth);
    RENDERTEXTURE_BINDING(Internal_SetWidth);
    RENDERTEXTURE_BINDING(Internal_GetHeight);
    RENDERTEXTURE_BINDING(Internal_SetHeight);
    RENDERTEXTURE_BINDING(Internal_SetSRGBReadWrite);
    RENDERTEXTURE_BINDING(set_depth);
    RENDERTEXTURE_BINDING(get_format);
    RENDERTEXTURE_BINDING(set_format);
    RENDERTEXTURE_BINDING(set_antiAliasing);
    RENDERTEXTURE_BINDING(INTERNAL_CALL_Release);
    RENDERTEXTURE_BINDING(INTERNAL_CALL_DiscardContents);
    RENDERTEXTURE_BINDING(INTERNAL_CALL_MarkRestoreExpected);
    RENDERTEXTURE_BINDING(GetColorBuffer);
    RENDERTEXTURE_BINDING(GetDepthBuffer);
    RENDERTEXTURE_BINDING(set_active);
    RENDERTEXTURE_BINDING(get_active);
#undef RENDERTEXTURE_BINDING
}
