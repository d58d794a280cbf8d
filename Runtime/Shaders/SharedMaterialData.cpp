/*
 * Copies a material's built record and keeps its tags sorted by id. SetTag and RemoveTag find
 * their place by binary search and so depend on that order, while GetTag scans from the front.
 */
#include "Runtime/Shaders/SharedMaterialData.h"

#include <algorithm>

SharedMaterialData::SharedMaterialData() : properties(kMemMaterial)
{
}

// The base is default-constructed, not copied, so the source's reference count is not taken over.
// The shader is copied as a bare pointer.
SharedMaterialData::SharedMaterialData(const SharedMaterialData& source)
    : ThreadSharedObject(), shader(source.shader), properties(kMemMaterial, source.properties),
      keywords(source.keywords), shadowCasterHash(source.shadowCasterHash), stateKey(source.stateKey),
      flags(source.flags), material(source.material), tags(source.tags)
{
}

namespace sharedmaterialdata
{
MaterialTag* LowerBound(dynamic_array<MaterialTag>& tags, int32_t tagId)
{
    return std::lower_bound(tags.begin(), tags.end(), tagId,
                            [](const MaterialTag& tag, int32_t id) { return tag.tagId < id; });
}
}

void SharedMaterialData::SetTag(int32_t tagId, int32_t valueId)
{
    MaterialTag* found = sharedmaterialdata::LowerBound(tags, tagId);
    if (found != tags.end() && found->tagId == tagId)
    {
        found->valueId = valueId;
        return;
    }
    // With ids 3 and 7 stored, adding 5 finds the 7 and inserts before it, giving 3, 5, 7.
    tags.insert(found, MaterialTag{tagId, valueId});
}

void SharedMaterialData::RemoveTag(int32_t tagId)
{
    MaterialTag* found = sharedmaterialdata::LowerBound(tags, tagId);
    if (found != tags.end() && found->tagId == tagId)
        tags.erase(found);
}

int32_t SharedMaterialData::GetTag(int32_t tagId) const
{
    for (const MaterialTag& tag : tags)
    {
        if (tag.tagId == tagId)
            return tag.valueId;
    }
    return -1;
}
