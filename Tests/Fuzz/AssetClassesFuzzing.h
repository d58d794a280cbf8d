// The classes the fuzz targets that read shader and procedural assets register before they bring
// the stored-object classes up (StoredObjectFuzzing.h).
#pragma once

#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/Procedural/ProceduralClassRegistrations.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"

// A shader's source is a text asset's.
inline void InvokeShaderAssetRegistrations()
{
    TextAsset::StaticRegisterClassID();
    InvokeShadersClassRegistrations();
}

// Procedural materials and textures over the shaders and textures of the graphics module.
inline void InvokeProceduralAssetRegistrations()
{
    InvokeShaderAssetRegistrations();
    InvokeGraphicsClassRegistrations();
    InvokeProceduralClassRegistrations();
}
