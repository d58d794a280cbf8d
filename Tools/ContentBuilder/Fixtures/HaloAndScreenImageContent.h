// The start scene's light halo and screen image: a small point light in the air with its halo on
// (it lights nothing, so only its glow shows), and a GUI texture of a generated four-colour image
// in the lower left of the screen, which the main camera's GUILayer draws; and the helper that
// makes such a screen square, which the on-screen controls use too.
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"

class GameObject;
class SceneContent;

bool AddHaloLamp(SceneContent& scene);
bool AddScreenImage(SceneContent& scene);
// On the object (placed at a viewport point): a GUI texture of a new side × side texture of the
// texels (rows bottom first, drawn nearest), shown as a square of `pixels` centred on that point
// whatever the screen; the texture joins the scene's shared assets. False when it cannot be made.
bool AddScreenSquare(SceneContent& scene, GameObject& object, const char* textureName, const ColorRGBA32* texels, int32_t side, float pixels);

constexpr const char* kHaloLampName = "Halo Lamp";
inline constexpr Vector3f kHaloLampPosition{-1.3f, 0.5f, -0.8f};
// The halo's size is the render settings' strength (0.5) times the range.
constexpr float kHaloLampRange = 0.8f;
inline constexpr ColorRGBAf kHaloLampColor{1.0f, 0.85f, 0.5f, 1.0f};

constexpr const char* kScreenImageName = "Screen Image";
constexpr const char* kScreenImageTextureName = "Screen Image Texels";
// A square of kScreenImagePixels centred on this viewport point (its size from the pixel inset).
inline constexpr Vector3f kScreenImagePosition{0.08f, 0.12f, 0.0f};
constexpr float kScreenImagePixels = 48.0f;
// Texel (x, y) is entry y * 2 + x, rows bottom first.
inline constexpr ColorRGBA32 kScreenImageTexels[4] = {ColorRGBA32(230, 60, 60, 255), ColorRGBA32(60, 200, 80, 255),
                                                      ColorRGBA32(70, 90, 230, 255), ColorRGBA32(240, 220, 70, 255)};
