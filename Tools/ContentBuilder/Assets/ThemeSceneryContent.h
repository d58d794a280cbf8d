// The assets the level's theme and lightmap switchers load: for each of the six themes its props
// prefab (blocks along the course), its light prefab (a flickering point light over the course),
// its sky (the gradient sky on its own gradient) and its pair of kicker materials (noise sides, a
// striped riding face); for each of the four lightmap sets its landmark prefab and its lightmap.
// All are build-wide resources (SceneryResourceContent), made by the first riding scene.
#pragma once

#include <cstdint>

#include "Game/GameNames.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"

class ContentBuild;

// A theme's colours: its sky's gradient from below the horizon to the zenith, its light, the
// noise of its props and kicker sides, the stripes of its kickers' riding faces, and the riding
// scene's dressing in it: the sun's colour (its brightness in it), the noise of the track's dirt,
// of the field around it and of the hills beyond.
struct ThemeLook
{
    ColorRGBA32 skyBottom, skyTop;
    ColorRGBAf light;
    ColorRGBA32 propDark, propLight;
    ColorRGBA32 stripeFirst, stripeSecond;
    ColorRGBAf sun;
    ColorRGBA32 trackDark, trackLight;
    ColorRGBA32 fieldDark, fieldLight;
    ColorRGBA32 hillDark, hillLight;
};
// Day, dusk, night, desert, snow and neon.
inline constexpr ThemeLook kThemeLooks[GameNames::Scenery::kThemeCount] = {
    {{196, 222, 240, 255}, {70, 130, 220, 255}, {1.0f, 0.95f, 0.8f, 1.0f}, {96, 104, 88, 255}, {150, 160, 130, 255}, {235, 200, 40, 255}, {40, 40, 44, 255},
     {1.0f, 0.96f, 0.88f, 1.0f}, {112, 86, 62, 255}, {158, 126, 92, 255}, {58, 92, 48, 255}, {92, 128, 66, 255}, {70, 96, 70, 255}, {120, 150, 100, 255}},
    {{250, 150, 90, 255}, {60, 50, 120, 255}, {1.0f, 0.6f, 0.3f, 1.0f}, {90, 70, 70, 255}, {150, 120, 110, 255}, {240, 120, 60, 255}, {50, 30, 40, 255},
     {1.0f, 0.72f, 0.48f, 1.0f}, {120, 78, 58, 255}, {168, 112, 82, 255}, {84, 82, 44, 255}, {128, 112, 58, 255}, {96, 64, 72, 255}, {140, 96, 96, 255}},
    {{40, 50, 90, 255}, {8, 12, 36, 255}, {0.6f, 0.7f, 1.0f, 1.0f}, {40, 44, 60, 255}, {80, 90, 120, 255}, {200, 210, 255, 255}, {20, 24, 40, 255},
     {0.42f, 0.48f, 0.72f, 1.0f}, {70, 62, 58, 255}, {100, 88, 78, 255}, {24, 42, 40, 255}, {40, 62, 56, 255}, {22, 28, 48, 255}, {40, 48, 74, 255}},
    {{240, 210, 160, 255}, {110, 160, 215, 255}, {1.0f, 0.85f, 0.6f, 1.0f}, {150, 110, 70, 255}, {210, 170, 120, 255}, {200, 60, 40, 255}, {240, 220, 180, 255},
     {1.0f, 0.92f, 0.76f, 1.0f}, {150, 96, 60, 255}, {190, 130, 84, 255}, {172, 136, 90, 255}, {200, 166, 118, 255}, {178, 112, 70, 255}, {214, 150, 96, 255}},
    {{232, 236, 242, 255}, {140, 165, 195, 255}, {0.85f, 0.9f, 1.0f, 1.0f}, {180, 186, 196, 255}, {240, 244, 250, 255}, {30, 90, 200, 255}, {235, 240, 245, 255},
     {0.9f, 0.94f, 1.0f, 1.0f}, {110, 98, 90, 255}, {150, 138, 126, 255}, {190, 198, 212, 255}, {218, 226, 238, 255}, {170, 184, 204, 255}, {226, 234, 246, 255}},
    {{120, 20, 120, 255}, {24, 0, 44, 255}, {1.0f, 0.3f, 0.9f, 1.0f}, {30, 20, 50, 255}, {70, 40, 110, 255}, {40, 240, 220, 255}, {240, 40, 180, 255},
     {0.7f, 0.5f, 0.9f, 1.0f}, {44, 34, 70, 255}, {72, 54, 108, 255}, {18, 12, 34, 255}, {40, 24, 62, 255}, {50, 16, 70, 255}, {90, 30, 120, 255}},
};
// The rows of each sky's gradient texture.
constexpr int32_t kThemeSkyRows = 64;

// The theme's light: a row of glows over the course, the first at the start's side, one every
// kThemeLightSpacing metres as far as the longest course's end wall, each reaching a little more
// than half the spacing.
inline constexpr Vector3f kThemeLightPosition{50.0f, 12.0f, -6.0f};
constexpr float kThemeLightSpacing = 100.0f;
constexpr int32_t kThemeLightCount = 7;
constexpr float kThemeLightRange = 60.0f;

// The themes' and sets' resources, made unless the build lists them already; false (logged) when
// one cannot be made.
bool AddThemeResources(ContentBuild& build);
