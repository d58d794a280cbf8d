// The default UI shaders the canvas materials are made from: "UI/Default" (texture plus the
// sample-add value, times vertex colour and tint, cut to the clip rectangle when clipping is on)
// and "UI/DefaultETC1" (the same with its alpha from a separate alpha texture). Alpha blended,
// no depth writes, both faces, and the depth test of "vorna_GUIZTestMode".
#pragma once

struct ShaderTemplate;

const ShaderTemplate& UIDefaultShaderTemplate();
const ShaderTemplate& UIDefaultETC1ShaderTemplate();
