/*
 * Wraps a single hash map from texture id to an opaque record pointer. Until the map is created,
 * attaching does nothing, detaching returns false and finding returns null. Nothing here frees the
 * records themselves.
 */
#include "Runtime/GfxDevice/NativeTextureMap.h"

#include "Runtime/GfxDevice/IntPointerHashMap.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
IntPointerHashMap* s_NativeTextureMap = nullptr;
}

void CreateNativeTextureMap()
{
    if (s_NativeTextureMap != nullptr)
        return;
    s_NativeTextureMap = VORNA_NEW(IntPointerHashMap, kMemRenderer)();
    // No id takes either value, so the two can mark free and erased slots.
    s_NativeTextureMap->SetEmptyKey(-1);
    s_NativeTextureMap->SetDeletedKey(-2);
}

void DestroyNativeTextureMap()
{
    VORNA_DELETE(s_NativeTextureMap, kMemRenderer);
    s_NativeTextureMap = nullptr;
}

IntPointerHashMap* GetNativeTextureMap()
{
    return s_NativeTextureMap;
}

void AttachNativeTextureToMap(TextureID id, void* nativeTexture)
{
    if (s_NativeTextureMap == nullptr)
        return;
    IntPointerHashMap::iterator it = s_NativeTextureMap->Find(int32_t(id));
    if (it != s_NativeTextureMap->end())
    {
        it->value = nativeTexture;
        return;
    }
    // The insert below does not grow the table, so room for one more entry is made first;
    // replacing a value needs none.
    s_NativeTextureMap->ResizeDelta(1);
    s_NativeTextureMap->InsertNoResize(int32_t(id), nativeTexture);
}

bool DetachNativeTextureFromMap(TextureID id)
{
    return s_NativeTextureMap != nullptr && s_NativeTextureMap->Erase(int32_t(id));
}

void* FindNativeTexture(TextureID id)
{
    if (s_NativeTextureMap == nullptr)
        return nullptr;
    IntPointerHashMap::iterator it = s_NativeTextureMap->Find(int32_t(id));
    return it != s_NativeTextureMap->end() ? it->value : nullptr;
}
