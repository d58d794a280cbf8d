/*
 * Serves the script calls that texture types have in common, namely size, sampling settings and
 * texel size, and supplies the two exceptions that the 2D and 3D bindings raise. Each accessor
 * resolves the managed object and hands the value on without a range check of its own. None of
 * them asks for a CPU copy.
 */
#include "Runtime/Graphics/ScriptBindings/TextureScriptBindings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Scripting/ScriptingFacade.h"

void RaiseTextureNotReadable(const Texture& texture)
{
    // The name goes in as an argument, never as part of the format, so a percent sign in it does
    // no harm.
    RaiseVornaException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make the "
                        "texture readable in the Texture Import Settings.",
                        texture.GetName());
}

void RaiseTextureCreationFailed()
{
    RaiseVornaException("Failed to create texture because of invalid parameters.");
}

namespace TextureBindings
{
// Resolving to the base class lets 2D and 3D textures share these functions.
Texture& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<Texture>(self);
}

// The size the texture was made with, not the device's rounded-up one.
int32_t Internal_GetWidth(ScriptingObjectPtr texture)
{
    return Self(texture).GetDataWidth();
}

int32_t Internal_GetHeight(ScriptingObjectPtr texture)
{
    return Self(texture).GetDataHeight();
}

void set_filterMode(ScriptingObjectPtr self, int32_t mode)
{
    Self(self).SetFilterMode(mode);
}

void set_anisoLevel(ScriptingObjectPtr self, int32_t level)
{
    Self(self).SetAnisoLevel(level);
}

void set_wrapMode(ScriptingObjectPtr self, int32_t mode)
{
    Self(self).SetWrapMode(mode);
}

void INTERNAL_get_texelSize(ScriptingObjectPtr self, Vector2f* out)
{
    *out = Self(self).GetScriptTexelSize();
}
}

void RegisterTextureBindings()
{
#define TEXTURE_BINDING(name) RegisterInternalCall("VornaEngine.Texture::" #name, reinterpret_cast<const void*>(&TextureBindings::name))
    TEXTURE_BINDING(Internal_GetWidth);
    TEXTURE_BINDING(Internal_GetHeight);
    TEXTURE_BINDING(set_filterMode);
    TEXTURE_BINDING(set_anisoLevel);
    TEXTURE_BINDING(set_wrapMode);
    TEXTURE_BINDING(INTERNAL_get_texelSize);
#undef TEXTURE_BINDING
}
