// Textures, materials on named shaders and engine sprites for the sprite widget tests. The engine
// has no sprite asset yet, so a fixture sprite is a managed Sprite bound to a record here that
// the registered sprite and sprite-renderer calls answer from. Everything made is released by
// ReleaseSpriteFixtures.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/SpriteRenderer.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Rect.h"

namespace UIToolkitSpriteFixtures
{
struct SpriteRecord
{
    VornaEngine::Rect rect{};
    VornaEngine::Rect textureRect{};
    VornaEngine::Vector2 offset{};
    Managed::Ref<VornaEngine::Texture2D> texture;
};
// What a fixture sprite renderer was given.
struct RendererRecord
{
    Managed::Ref<VornaEngine::Sprite> sprite;
    int32_t setCount = 0;
};

// Registers the sprite and sprite-renderer calls (once per program).
void RegisterSpriteCalls();
Managed::Ref<VornaEngine::Texture2D> MakeTexture(int32_t width, int32_t height);
// A material on a shader parsed under that name, with the texture as main texture.
Managed::Ref<VornaEngine::Material> MakeMaterial(const char* shaderName, VornaEngine::Texture* texture);
Managed::Ref<VornaEngine::Sprite> MakeSprite(SpriteRecord& record);
Managed::Ref<VornaEngine::SpriteRenderer> MakeRenderer(RendererRecord& record);
void ReleaseSpriteFixtures();
}
