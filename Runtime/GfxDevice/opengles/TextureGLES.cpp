/*
 * Keeps texture records in the native texture map and gives them GL names on demand.
 */
#include "Runtime/GfxDevice/opengles/TextureGLES.h"

#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Memory/Allocation.h"

namespace GLES
{
TextureGLES* FindTexture(TextureID id)
{
    return static_cast<TextureGLES*>(FindNativeTexture(id));
}

TextureGLES* GetOrCreateTexture(TextureID id, int32_t dimension)
{
    TextureGLES* texture = FindTexture(id);
    if (texture == nullptr)
    {
        texture = VORNA_NEW(TextureGLES, kMemGfxDevice)();
        AttachNativeTextureToMap(id, texture);
    }
    // An existing texture keeps its old dimension; the argument counts just when a new name is
    // generated.
    if (texture->name == 0 || texture->name == kGLESInvalidName)
    {
        GetCurrentApi()->glGenTextures(1, &texture->name);
        texture->dimension = dimension;
    }
    return texture;
}

void DetachTexture(TextureID id)
{
    TextureGLES* texture = FindTexture(id);
    if (texture == nullptr)
        return;
    // The map entry goes before the record, so the map is not left pointing at freed memory.
    DetachNativeTextureFromMap(id);
    VORNA_DELETE(texture, kMemGfxDevice);
}
}
