// The toolkit fixture: the smallest build that shows the retained-mode UI. Its one scene holds
// the atlas texture a content function draws (a white square, a panel with 8-pixel borders and a
// white circle, RGBA32, point filtered), its material on "Vorna/UI Colored", and an object whose
// script builds the UI over that material at start (BmxSamples::ToolkitFixture). It is its own
// build ("vorna-content-builder -fixture toolkit"), so the player and its tests can run it alone.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"

class SceneContent;
struct BuildScene;

constexpr const char* kToolkitFixtureObjectName = "Toolkit Fixture";
constexpr const char* kToolkitFixtureTextureName = "Toolkit Fixture Atlas";
constexpr const char* kToolkitFixtureMaterialName = "Toolkit Fixture Atlas";
constexpr int32_t kToolkitFixtureAtlasWidth = 64;
constexpr int32_t kToolkitFixtureAtlasHeight = 32;
inline constexpr ColorRGBA32 kToolkitFixturePanelBorder = ColorRGBA32(40, 60, 160, 255);
inline constexpr ColorRGBA32 kToolkitFixturePanelCentre = ColorRGBA32(120, 160, 230, 255);

// The atlas texel at (x, y) counted from the texture's top left.
ColorRGBA32 ToolkitFixtureAtlasTexel(int32_t x, int32_t y);

// The texture, its material and the fixture object with its script.
bool AddToolkitFixtureUI(SceneContent& scene);

// The fixture build's one scene.
const BuildScene* GetToolkitFixtureScenes(size_t& outCount);
