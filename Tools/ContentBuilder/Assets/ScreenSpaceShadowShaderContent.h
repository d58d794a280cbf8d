// "Hidden/Internal-ScreenSpaceShadows", the graphics settings' screen-space shadow shader: over
// the screen, each pixel's world position from the camera's depth texture and the quad's view
// ray, looked up in the directional light's shadow map (lifted to 1 - strength and faded as the
// forward lit pass does), into the mask the deferred paths' sun reads. The game's tiers have no
// cascades, so only the deferred paths collect with it.
#pragma once

#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

class Shader;

const ShaderTemplate& ScreenSpaceShadowShaderTemplate();

// Sets the shader as the graphics settings' screen-space shadow shader; false (logged) without them.
bool UseAsScreenSpaceShadowShader(Shader& shader);
