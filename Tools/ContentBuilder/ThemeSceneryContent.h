// The assets the level's theme and lightmap switchers load: for each of the six themes its props
// prefab (blocks along the course), its light prefab (a flickering point light over the course),
// its sky (the gradient sky on its own gradient) and its pair of kicker materials (noise sides, a
// striped riding face); for each of the four lightmap sets its landmark prefab and its lightmap.
// All are build-wide resources (SceneryResourceContent), made by the first riding scene.
#pragma once

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"

class ContentBuild;

// Where the theme's light hangs over the course, and its reach.
inline constexpr Vector3f kThemeLightPosition{100.0f, 12.0f, -6.0f};
constexpr float kThemeLightRange = 60.0f;

// The themes' and sets' resources, made unless the build lists them already; false (logged) when
// one cannot be made.
bool AddThemeResources(ContentBuild& build);
