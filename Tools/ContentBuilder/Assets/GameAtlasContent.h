// The game's UI atlas texture: every sprite look (GameAtlasLooks) shelf-packed, tallest first, into
// one RGBA32 texture of GameNames::Atlas::kTextureSize pixels square, drawn on the CPU, and its
// material on the toolkit's coloured UI shader; both kept with the global managers' assets, so
// every scene's atlas object draws from the same texture.
#pragma once

#include <cstdint>
#include <vector>

class ContentBuild;
class Material;
struct GameSpriteLook;

constexpr const char* kGameAtlasTextureName = "GameAtlas";
constexpr const char* kGameAtlasMaterialName = "GameAtlas";
// Transparent pixels kept between packed sprites, so filtering never bleeds one into another.
constexpr int32_t kGameAtlasPadding = 2;

// A sprite's place in the texture, y counted down from the texture's top.
struct GameAtlasSprite
{
    const GameSpriteLook* look;
    int32_t x;
    int32_t y;
};

// Every look packed in shelves, tallest first; empty after a logged error when they do not fit.
std::vector<GameAtlasSprite> LayOutGameAtlas();

// Draws the packed sprites into the texture and makes its material, both placed with the global
// managers' assets; the material, or null after a logged error.
Material* AddGameAtlasTexture(ContentBuild& build, const std::vector<GameAtlasSprite>& layout);
