// Canvas content as scene content functions. The canvas fixture: an overlay canvas with a group
// (alpha 0.5) holding one element, and a nested canvas holding another (no scene lists it; tests
// build it into a scene of their own). And the canvas drawing fixture ("vorna-content-builder
// -fixture canvas"): a camera clearing to black and swatches (filled by the CanvasSwatch script at
// Start) on overlay canvases of two sorting orders, on a camera-space canvas and under a group of
// alpha 0, at fixed pixels of a 64 x 64 screen (its build carries the built-in font, for texts
// tests add at run time). The UI objects of every canvas content.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/UI/Canvas.h"

class GameObject;
class SceneContent;
struct BuildScene;

// A UI game object: a rect transform and the named engine component (null: none), under parent.
GameObject* MakeUIObject(const char* name, const char* component, GameObject* parent);
// A root UI object with a canvas of the render mode and sorting order.
GameObject* MakeCanvas(const char* name, CanvasRenderMode mode, int32_t sortingOrder);

bool AddCanvasFixture(SceneContent& scene);

constexpr const char* kCanvasFixtureRootName = "Fixture Canvas";
constexpr const char* kCanvasFixtureGroupName = "Fixture Group";
constexpr const char* kCanvasFixtureFirstElementName = "Fixture Element A";
constexpr const char* kCanvasFixtureNestedName = "Fixture Nested Canvas";
constexpr const char* kCanvasFixtureSecondElementName = "Fixture Element B";
constexpr float kCanvasFixtureGroupAlpha = 0.5f;

// A swatch of the drawing fixture: a square of 2 x kCanvasSwatchHalfSize pixels whose centre
// sits at (x, y) from the screen's lower left corner.
struct CanvasSwatchPlace
{
    int32_t x;
    int32_t y;
    ColorRGBA32 color;
};
constexpr int32_t kCanvasSwatchHalfSize = 6;
constexpr int32_t kCanvasFixtureScreenSize = 64;
// Overlay, order 0: read back exactly.
inline constexpr CanvasSwatchPlace kCanvasPlainSwatch{8, 8, ColorRGBA32(255, 128, 0, 255)};
// Overlay canvases of orders 5 (listed first in the scene) and -3, the second shifted right.
inline constexpr CanvasSwatchPlace kCanvasFrontSwatch{32, 8, ColorRGBA32(255, 0, 0, 255)};
inline constexpr CanvasSwatchPlace kCanvasBackSwatch{38, 8, ColorRGBA32(0, 0, 255, 255)};
// On a camera-space canvas of the fixture camera.
inline constexpr CanvasSwatchPlace kCanvasCameraSwatch{8, 32, ColorRGBA32(0, 255, 0, 255)};
// Under a canvas group of alpha 0: nothing is drawn.
inline constexpr CanvasSwatchPlace kCanvasHiddenSwatch{48, 48, ColorRGBA32(255, 255, 255, 255)};

// The drawing fixture's one scene.
const BuildScene* GetCanvasDrawingFixtureScenes(size_t& outCount);
