// The realtime lightmap in a lit shader's base pass: every variant gains a DYNAMICLIGHTMAP_ON twin
// that reads the GI atlas at the mesh's third UV set, placed by the renderer's realtime scale and
// offset ("vorna_DynamicLightmapST"), decodes it (RGBM with "vorna_DynamicLightmap_HDR") and adds
// albedo x that light to the fogged colour the pass wrote. The Meta pass draws the surface at its
// realtime lightmap coordinates for realtime GI: its albedo (texture x colour) when the albedo is
// asked for, nothing as emission (GI takes emission from the renderer's emissive colour).
#pragma once

#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

// The pass's vertex stage must declare `world` and the fragment stage `albedo` and `vs_FOG`.
void AddRealtimeLightmapVariants(ShaderTemplatePass& base);

// For a shader with the `_MainTex` and `_Color` properties.
ShaderTemplatePass RealtimeLightmapMetaPass();
