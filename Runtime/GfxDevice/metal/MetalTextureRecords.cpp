/*
 * Ties texture ids to pooled records that each hold one reference to a Metal texture. The other
 * functions find records through LookupMetalTextureRecord, which filters out foreign ones by
 * asking the pool. A reference is taken on registering and dropped on replacing or forgetting.
 */
#include "Runtime/GfxDevice/metal/MetalTextureRecords.h"

#include <vector>

#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/IntPointerHashMap.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/Utilities/Logging.h"

MetalTextureRecord* LookupMetalTextureRecord(TextureID id)
{
    // An id can still hold the record of another back end that ran earlier in the process.
    MetalTextureRecord* record = static_cast<MetalTextureRecord*>(FindNativeTexture(id));
    return GetMetalTextureRecordPool().Owns(record) ? record : nullptr;
}

std::shared_ptr<MetalTexture> LookupMetalTexture(TextureID id)
{
    const MetalTextureRecord* record = LookupMetalTextureRecord(id);
    return record && record->texture ? record->texture->shared_from_this() : nullptr;
}

bool RegisterMetalTexture(TextureID id, const std::shared_ptr<MetalTexture>& texture, bool flag)
{
    // Retained before the old texture is released, so registering the same texture again cannot
    // drop its last reference in between. A null texture is allowed and leaves the record empty.
    MetalTexture* retained = texture ? texture->Retain() : nullptr;
    if (MetalTextureRecord* record = LookupMetalTextureRecord(id))
    {
        if (record->texture)
            record->texture->Release();
        record->texture = retained;
        return true;
    }
    // The map is checked first, so no cell is taken that could not be attached.
    MetalTextureRecord* record = GetNativeTextureMap() ? GetMetalTextureRecordPool().Allocate() : nullptr;
    if (!record)
    {
        if (retained)
            retained->Release();
        ErrorStringMsg("Metal: no record for texture %d (no texture map or no memory)", int32_t(id));
        return false;
    }
    *record = MetalTextureRecord{retained, {}};
    record->sampler.flags = flag ? 2 : 0;
    AttachNativeTextureToMap(id, record);
    return true;
}

void ForgetMetalTexture(TextureID id)
{
    if (MetalTextureRecord* record = LookupMetalTextureRecord(id))
    {
        if (record->texture)
            record->texture->Release();
        GetMetalTextureRecordPool().Free(record);
    }
    DetachNativeTextureFromMap(id);
}

void ForgetEveryMetalTexture()
{
    IntPointerHashMap* map = GetNativeTextureMap();
    if (!map)
        return;
    // The ids are gathered first because ForgetMetalTexture removes entries from the map, which
    // must not change while it is iterated.
    std::vector<TextureID> ids;
    for (IntPointerHashMap::iterator it = map->begin(); it != map->end(); ++it)
        if (GetMetalTextureRecordPool().Owns(static_cast<const MetalTextureRecord*>(it->value)))
            ids.push_back(TextureID(it->key));
    for (TextureID id : ids)
        ForgetMetalTexture(id);
}
