// Texture id -> the back end's texture record, consulted on every texture bind. Created when
// the device starts and destroyed at its release.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class IntPointerHashMap;

// Empty key -1, deleted key -2 (ids never take these values).
void CreateNativeTextureMap();
void DestroyNativeTextureMap();
IntPointerHashMap* GetNativeTextureMap();

// Inserts or replaces.
void AttachNativeTextureToMap(TextureID id, void* nativeTexture);
// Whether it was present.
bool DetachNativeTextureFromMap(TextureID id);
// Null when absent or without a map.
void* FindNativeTexture(TextureID id);
