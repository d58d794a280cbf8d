// A camera's shadow maps of one render, by light: the light passes look a light up before they
// render its map and store what they rendered, so later passes of the same render reuse it.
// After the render the maps go back to the temporary render-texture pool.
#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

class RenderTexture;

struct CachedShadowMap
{
    RenderTexture* shadowMap = nullptr;
    Matrix4x4f worldToShadow[4];
    float splitDistances[5] = {};
    Vector4f splitSpheres[4];
    int32_t cascadeCount = 0;
};

class ShadowMapCache
{
public:
    // Label Shadow; destroying frees the entries without touching their textures.
    static ShadowMapCache* Create();
    static void Destroy(ShadowMapCache* cache);

    // Null when the light has no entry.
    const CachedShadowMap* Find(int32_t lightInstanceID) const;
    // The first entry of a key stays: a second store under it is dropped.
    void Store(const CachedShadowMap& map, int32_t lightInstanceID);
    // Returns every entry's map to the temporary pool and empties the cache.
    void ReleaseTemporaryTexturesInMap();
    bool IsEmpty() const { return m_Entries.empty(); }

private:
    struct Entry
    {
        int32_t key;
        CachedShadowMap map;
    };
    // Ascending keys.
    dynamic_array<Entry> m_Entries;
};
