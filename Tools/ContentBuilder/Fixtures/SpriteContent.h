// The build's sprites: "Ground Sign", a 32 x 24 pixel rectangle of the ground checker texture at
// (8, 16), stored with the start scene's shared assets; the sprites material on "Vorna/Sprite"
// that the graphics settings hand to sprite renderers added at run time; and the start scene's
// row of sprite renderers drawing "Sprite Tile", a generated 16 x 16 texture, with tints and flips.
#pragma once

#include "Runtime/Math/ColorRGBA.h"

class ContentBuild;
class SceneContent;
class Sprite;
class Texture2D;
struct Rectf;

constexpr const char* kGroundSpriteName = "Ground Sign";

// After the ground checker texture.
bool AddGroundSprite(SceneContent& scene);
// The sprite made by AddGroundSprite, or null.
Sprite* FindGroundSprite();
// A content sprite of the texture's rectangle (its whole texture rectangle, pivot in the
// middle) with its quad; the caller places it.
Sprite& ProduceRectSprite(const char* name, Texture2D& texture, const Rectf& rect, float pixelsPerUnit);

constexpr const char* kSpritesMaterialName = "Sprites Default";
constexpr const char* kSpriteTileName = "Sprite Tile";
constexpr const char* kSpriteRowPath = "/Sprite Row";
constexpr int32_t kSpriteTileSize = 16;

struct SpriteRowEntry
{
    ColorRGBAf tint;
    bool flipX;
    bool flipY;
};
inline constexpr SpriteRowEntry kSpriteRow[] = {
    {ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), false, false},
    {ColorRGBAf(1.0f, 0.6f, 0.6f, 1.0f), true, false},
    {ColorRGBAf(0.6f, 1.0f, 0.6f, 1.0f), false, true},
    {ColorRGBAf(0.6f, 0.6f, 1.0f, 0.8f), true, true},
};
// The tile's texel: four quadrants of their own colour (a flip shows in any of them).
ColorRGBA32 SpriteTileTexel(int32_t x, int32_t y);

// After the shader assets: the material in the global managers' assets, set in the graphics settings.
bool AddSpritesMaterial(ContentBuild& build);
// The tile texture, its sprite and the row of renderers under one root.
bool AddSpriteRow(SceneContent& scene);

