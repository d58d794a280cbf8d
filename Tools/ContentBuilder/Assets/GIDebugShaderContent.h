// The realtime GI debug overlay's shaders: "Hidden/GIDebug/TextureUV" shows a GI texture over a
// quad (RGBM decoded with _Decode_HDR when its x is positive, turned to gamma when
// _ConvertToLinearSpace is set), "Unlit/Color" draws _Color, and "Hidden/GIDebug/UV1sAsPositions"
// draws a mesh at its lightmap coordinates in _Color (the baked ones, UV set 1, when _StaticUV1 is
// set; else the realtime ones, UV set 2), placed by the lightmap scale and offset.
#pragma once

struct ShaderTemplate;

const ShaderTemplate& GIDebugTextureUVShaderTemplate();
const ShaderTemplate& UnlitColorShaderTemplate();
const ShaderTemplate& GIDebugUVsAsPositionsShaderTemplate();
