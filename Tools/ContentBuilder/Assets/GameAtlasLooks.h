// The looks of the game's UI atlas sprites: each sprite's name, size, border width and the shape
// drawn into it. Most shapes are white so that widgets tint them; the area looks and the start
// notices carry colours of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"

enum class GameSpriteShape : uint8_t
{
    Solid,
    Panel,
    Button,
    Tile,
    Bar,
    Frame,
    Disc,
    Ring,
    Padlock,
    Check,
    Pause,
    Arrow,
    NoticeGo,
    NoticeReady,
    AreaTile,
    RiderIcon,
    BikeIcon,
};

struct GameSpriteLook
{
    const char* name;
    int32_t width;
    int32_t height;
    // The border kept unstretched on all four sides when the sprite is sliced; 0 for none.
    int32_t inset;
    GameSpriteShape shape;
    ColorRGBA32 colour;
};

// Every sprite of the atlas, in no particular order.
const std::vector<GameSpriteLook>& GetGameSpriteLooks();

// The sprite's texel at (x, y), counted from its top left; anti-aliased at the shapes' edges, in
// straight (not premultiplied) alpha.
ColorRGBA32 PaintGameSprite(const GameSpriteLook& look, int32_t x, int32_t y);
