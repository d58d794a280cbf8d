/*
 * Creates and releases the record of one atlas's output textures, and makes the textures
 * themselves. The record refers to its textures by object ID, so release looks each one up before
 * destroying it. The user count decides whether the textures may go, while the record itself is
 * freed either way.
 */
#include "Runtime/GI/GIAtlasTextures.h"

#include <cstring>

#include "Runtime/Core/ObjectDefines.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/GLTextureSettings.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace giatlastextures
{
constexpr uint32_t kHiddenGIObject = 61;
}

GIAtlasTextures::GIAtlasTextures()
{
    // Made referenced and handed over at once: no one else holds the record yet.
    std::atomic_ref<int32_t>(referenceCount).store(1, std::memory_order_relaxed);
    std::atomic_ref<int32_t>(referenceCount).fetch_sub(1, std::memory_order_acq_rel);
}

GIAtlasTextures* CreateGIAtlasTextures()
{
    return VORNA_NEW(GIAtlasTextures, kMemGI)();
}

void ReleaseGIAtlasTextures(GIAtlasTextures* atlas)
{
    if (atlas == nullptr)
        return;
    // The count is read once, so output bindings must be dropped before release and none added
    // during it. An ID that no longer resolves to an object is skipped.
    if (atlas->GetUserCount() > 0)
        ErrorString("Attempting to release atlas texture that is in use. Cannot release texture.");
    else
        for (int32_t id : atlas->textureIDs)
            if (Object* texture = Object::IDToPointer(id))
                DestroySingleObject(texture);
    VORNA_DELETE(atlas, kMemGI);
}

Texture2D* CreateGITexture(int32_t width, int32_t height, int32_t kind, const char* name)
{
    Texture2D* texture = NewTexture2D(kAwakeFromLoadCreatedByCode, kMemBaseObject);
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(giatlastextures::kHiddenGIObject);
    texture->Allocate(width, height, kTexFormatRGBA32, 0, 1, 1, nullptr);
    texture->SetName(name);
    const bool rgbm = kind == 2 || kind == 3;
    texture->SetLightmapFormat(rgbm ? 2 : 0);
    texture->SetStoredColorSpaceNoApply(rgbm ? 0 : 1);
    if (texture->MakeTextureDataUnique())
    {
        ImageView view;
        // Clearing by row bytes times height also covers padding at the row ends. It has to come
        // before the upload, which sends these pixels on.
        if (texture->GetWritableImageView(0, 0, view) && view.GetImageData() != nullptr)
            std::memset(view.GetImageData(), 0, size_t(view.GetRowBytes()) * size_t(view.GetHeight()));
    }
    texture->UploadImageData();
    // Kind 3 is the RGBM kind left out here, so it keeps the filter mode it already has.
    if (kind == 0 || kind == 1 || kind == 2 || kind == 7)
        texture->SetFilterMode(kTexFilterNearest);
    return texture;
}
