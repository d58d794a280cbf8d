// The small textures no asset provides, made procedurally once at graphics start: neutral
// defaults for empty texture properties (one per dimension), lighting lookups, shadow noise,
// LOD dither masks and the halo. They fill the default-texture tables and the device's
// built-in texture slots 0-19.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Memory/MemoryLabels.h"

class Cubemap;
class Texture;
class Texture2D;

// Once per run (later calls return at once); nothing without a graphics device.
void CreateBuiltinTextures();
// Engine clean-up destroyed them with every other object: the next start makes them anew.
void ForgetBuiltinTextures();
// Destroys them and forgets them; CreateBuiltinTextures makes them again afterwards.
void DestroyBuiltinTextures();
// Allocates, constructs and registers a Texture2D, then resets and awakes it with the mode.
Texture2D* NewTexture2D(int32_t awakeMode, MemoryLabel label);

Texture2D* GetWhiteTexture();
Texture2D* GetBlackTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetHaloTexture();
Cubemap* GetBlackCubeTexture();
TextureID GetBlackTextureID();
TextureID GetBlackCubeTextureID();
// The engine's light attenuation curve, which the attenuation texture stores at x = i / 1024 and
// the light lists and realtime-GI glue evaluate: x is the squared distance over the squared
// range; 1 / (1 + 25 x), faded linearly to 0 from x = 0.64 to 1, 0 beyond.
float LightAttenuationFalloff(float x);
// By name ("VornaWhite" …); null for a name that was not created.
Texture* FindBuiltinTexture(const char* name);
