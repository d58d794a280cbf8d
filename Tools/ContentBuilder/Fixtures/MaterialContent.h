// The build's first material: the unlit texture shader with a colour and the ground checker,
// preloaded with the start scene's shared assets.
#pragma once

#include "Runtime/Math/ColorRGBA.h"

class SceneContent;

constexpr const char* kFirstMaterialName = "Ground";
constexpr const char* kFirstMaterialShader = "Vorna/Unlit Texture";
constexpr ColorRGBAf kFirstMaterialColor = ColorRGBAf(0.9f, 0.85f, 0.8f, 1.0f);

// After the ground checker: the material's _MainTex is that texture.
bool AddFirstMaterial(SceneContent& scene);
