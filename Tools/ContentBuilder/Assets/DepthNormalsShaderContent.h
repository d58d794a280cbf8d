// The camera's depth-and-normals texture in the content's shaders: each pixel's view-space normal
// (z towards the camera) stereographically in red and green, its linear depth over the far
// distance in blue and alpha (blue + alpha / 255), as the image effects read it.
// "Hidden/Internal-DepthNormalsTexture" is the graphics settings' depth-normals shader, drawn in
// place of an opaque object's own (its sub-shader's "RenderType" is "Opaque") by a forward camera
// asking for the texture; "Hidden/Internal-CombineDepthNormals" makes the same texture on the
// deferred paths from their depth and normals textures, leaving the background as cleared.
#pragma once

#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

class Shader;

const ShaderTemplate& DepthNormalsShaderTemplate();
const ShaderTemplate& CombineDepthNormalsShaderTemplate();

// Sets the shader as the graphics settings' depth-normals shader; false (logged) without them.
bool UseAsDepthNormalsShader(Shader& shader);
