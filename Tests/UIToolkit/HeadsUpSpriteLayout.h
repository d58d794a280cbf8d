// The heads-up frame's sprites, as its tests and its benchmark lay them out: 20 x 20 sprites of
// the atlas's "s", on three depths, in rows of twenty 24 units apart.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/UI/UIAtlas.h"

// Lays out and starts a sprite just added under its panel; index is its place among the sprites.
template<class Sprite>
void PlaceHeadsUpSprite(Sprite& sprite, UIAtlas* atlas, int32_t index)
{
    sprite.SetAtlas(atlas);
    sprite.SetSpriteName(System::String::New("s").Get());
    sprite.SetDimensions(20, 20);
    sprite.SetDepth(index % 3);
    sprite.GetTransform()->SetLocalPosition(VornaEngine::Vector3{float(index % 20) * 24.0f - 240.0f, float(index / 20) * 24.0f, 0.0f});
    sprite.Start();
}
