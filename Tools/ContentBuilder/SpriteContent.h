// The build's sprite: "Ground Sign", a 32 x 24 pixel rectangle of the ground checker texture at
// (8, 16), stored with the start scene's shared assets.
#pragma once

class SceneContent;
class Sprite;

constexpr const char* kGroundSpriteName = "Ground Sign";

// After the ground checker texture.
bool AddGroundSprite(SceneContent& scene);
// The sprite made by AddGroundSprite, or null.
Sprite* FindGroundSprite();
