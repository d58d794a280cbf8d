// The scenery's shaders: the sky drawn on the skybox sphere, which reads its colour from a
// vertical gradient texture by the height of the view direction (the horizon at v = 0.5), and
// the veil, unlit and alpha blended, its texture tinted by _TintColor and its alpha scaled by
// _Fade (1 shows it, 0 hides it).
#pragma once

struct ShaderTemplate;

const ShaderTemplate& GradientSkyShaderTemplate();
const ShaderTemplate& FadingVeilShaderTemplate();
