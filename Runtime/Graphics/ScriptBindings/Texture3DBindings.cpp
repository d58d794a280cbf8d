/*
 * Lets scripts create a volume texture, fill a mip level with colours and upload the result.
 * SetPixels and Apply both pass through Readable, so the pixels must be written before an Apply
 * that gives up the CPU copy. Creation allocates first and connects the managed object only when
 * that succeeded.
 */
#include "Runtime/Graphics/ScriptBindings/TextureScriptBindings.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace Texture3DBindings
{
Texture3D& Readable(ScriptingObjectPtr self)
{
    Texture3D& texture = *GetNativeObjectOrThrow<Texture3D>(self);
    if (!texture.IsReadable())
        RaiseTextureNotReadable(texture);
    return texture;
}

// The allocator refuses non-power-of-two, compressed, invalid and oversized volumes with its own
// logs.
void Internal_Create(ScriptingObjectPtr managed, int32_t width, int32_t height, int32_t depth, int32_t format, bool mipmap)
{
    Texture3D* texture = static_cast<Texture3D*>(Object::Produce(Texture3D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    if (!texture->Allocate(width, height, depth, TextureFormat(format), mipmap))
    {
        // Must come before the raise, which does not return; otherwise the native object would
        // leak.
        DestroySingleObject(texture);
        RaiseTextureCreationFailed();
    }
    GetOrCreateScriptingWrapperLocked(*texture, managed);
    texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
}

void SetPixels(ScriptingObjectPtr self, ScriptingArrayPtr colors, int32_t mip)
{
    Texture3D& texture = Readable(self);
    const int32_t count = ScriptingArrayLength(colors);
    // Null stands for an empty array, which has no first element to address.
    const ColorRGBAf* data = count > 0 ? static_cast<const ColorRGBAf*>(ScriptingArrayElementPtr(colors, 0, sizeof(ColorRGBAf))) : nullptr;
    texture.SetPixels(count, data, mip);
}

// Becoming non-readable also lets the CPU copy go once uploaded.
void Apply(ScriptingObjectPtr self, bool updateMipmaps, bool makeNoLongerReadable)
{
    Texture3D& texture = Readable(self);
    if (makeNoLongerReadable)
    {
        // Both flags are set before the upload so that they are in force while it runs. The check
        // in Readable has already passed, so this last upload still goes through, while later
        // SetPixels and Apply calls raise as long as the texture stays non-readable.
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    texture.Apply(updateMipmaps);
}
}

void RegisterTexture3DBindings()
{
#define TEXTURE3D_BINDING(name) \
    RegisterInternalCall("VornaEngine.Texture3D::" #name, reinterpret_cast<const void*>(&Texture3DBindings::name))
    TEXTURE3D_BINDING(Internal_Create);
    TEXTURE3D_BINDING(SetPixels);
    TEXTURE3D_BINDING(Apply);
#undef TEXTURE3D_BINDING
}
