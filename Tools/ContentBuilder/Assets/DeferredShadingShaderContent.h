// The deferred shading path in the content's shaders. "Hidden/Internal-DeferredShading" is the
// graphics settings' deferred-shading shader: pass 0 draws each light over its volume (or a quad)
// into the lighting target, albedo (from the first target) x the light pixel the light pre-pass
// shares, added with HDR or multiplied in as exp2(-light) without; pass 1 decodes that target
// into the camera's where the stencil marks a drawn object. A lit shader's Deferred pass writes
// the four targets: albedo (alpha the reflections' occlusion), specular (none: the lit shaders
// are diffuse, so the reflections add nothing to them), the normal, and albedo x ambient in the
// lighting target's encoding, so the path's frame matches the forward one for the same lights.
#pragma once

#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

class Shader;

const ShaderTemplate& DeferredShadingShaderTemplate();

// Adds the Deferred pass to a lit shader with `_MainTex` and `_Color`.
void AddDeferredShadingPass(ShaderTemplate& shader);

// Sets the shader as the graphics settings' deferred-shading shader; false (logged) without them.
bool UseAsDeferredShadingShader(Shader& shader);
