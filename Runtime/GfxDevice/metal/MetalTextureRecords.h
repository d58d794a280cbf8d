// Texture id -> the Metal device's record (its texture and sampler key), kept in the process's
// native texture map with cells from the record pool. Device thread only.
#pragma once

#include <memory>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/metal/MetalTextureRecordPool.h"

// Null when the id has none.
MetalTextureRecord* LookupMetalTextureRecord(TextureID id);
std::shared_ptr<MetalTexture> LookupMetalTexture(TextureID id);
// Replaces the texture of the id's record, else makes a record with a zero sampler key (flags 2
// when flag is set). False (logged) when no record could be made.
bool RegisterMetalTexture(TextureID id, const std::shared_ptr<MetalTexture>& texture, bool flag);
// Releases the id's texture and record and removes the id from the map.
void ForgetMetalTexture(TextureID id);
// Every Metal record in the map (the device's destruction): no texture outlives its device.
void ForgetEveryMetalTexture();
