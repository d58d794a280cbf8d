/*
 * Generates rectangle sprites, the material they are drawn with, and a row of renderers that shows
 * one of them. ProduceRectSprite builds the quad for both the ground sprite and the generated
 * tile, and its callers register the result as a shared asset. State passes between the steps
 * through named objects and the graphics settings: the ground sprite looks up its texture by name,
 * and the row expects the material that AddSpritesMaterial put in the settings, so those steps
 * have to run first.
 */
#include "Tools/ContentBuilder/Fixtures/SpriteContent.h"

#include <cstring>

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Renderers/SpriteRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/TextureContent.h"

namespace spritecontent
{
// Given as x, y, width and height in texels. At the 100 pixels per unit used below, the sprite is
// 0.32 by 0.24 units.
constexpr Rectf kGroundSpriteRect(8.0f, 16.0f, 32.0f, 24.0f);
// The tile is one unit wide; the row stands in front of the main camera, above the ground.
constexpr float kSpriteTilePixelsPerUnit = 16.0f;
const Vector3f kSpriteRowPosition(3.0f, 4.5f, -4.0f);
// Centre to centre: tiles one unit wide leave gaps of half a unit, and the four entries stand at x
// 3, 4.5, 6 and 7.5.
constexpr float kSpriteRowSpacing = 1.5f;

// Returns the first object with the name, or null. The cast is unchecked, so T must be the type
// that classID stands for.
template<class T>
T* FindNamed(int32_t classID, const char* name)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(classID, objects, true);
    for (Object* object : objects)
        if (core::string(object->GetName()) == name)
            return static_cast<T*>(object);
    return nullptr;
}
}

Sprite* FindGroundSprite()
{
    return spritecontent::FindNamed<Sprite>(Sprite::kClassID, kGroundSpriteName);
}

bool AddGroundSprite(SceneContent& scene)
{
    Texture2D* checker = spritecontent::FindNamed<Texture2D>(Texture2D::kClassID, kGroundCheckerName);
    if (checker == nullptr)
    {
        ErrorString("The ground checker is missing: the ground sprite cannot be made.");
        return false;
    }
    return scene.AddSharedAsset(ProduceRectSprite(kGroundSpriteName, *checker, spritecontent::kGroundSpriteRect, 100.0f));
}

Sprite& ProduceRectSprite(const char* name, Texture2D& texture, const Rectf& rect, float pixelsPerUnit)
{
    Sprite& sprite = ProduceContentObject<Sprite>();
    sprite.SetName(name);
    sprite.m_Rect = rect;
    sprite.m_Pivot = Vector2f(0.5f, 0.5f);
    sprite.m_PixelsToUnits = pixelsPerUnit;
    SpriteRenderData& data = sprite.GetRenderData();
    data.texture = &texture;
    data.textureRect = rect;
    // One quad in world units around the pivot; positions map to texture pixels by uvTransform.
    const float halfWidth = rect.width * 0.5f / pixelsPerUnit;
    const float halfHeight = rect.height * 0.5f / pixelsPerUnit;
    // Scale and offset for each axis, in texels. For the ground sprite this is (100, 24, 100, 28):
    // its left edge at -0.16 maps to -16 + 24 = 8 and its right edge to 40, while y runs from 16
    // to 40.
    data.uvTransform = Vector4f(pixelsPerUnit, rect.x + rect.width * 0.5f, pixelsPerUnit, rect.y + rect.height * 0.5f);
    SharedSpriteRenderData& shared = data.GetWritableSharedData();
    const Vector3f corners[] = {{-halfWidth, -halfHeight, 0.0f}, {halfWidth, -halfHeight, 0.0f}, {halfWidth, halfHeight, 0.0f},
                                {-halfWidth, halfHeight, 0.0f}};
    // The corners run counter-clockwise from the lower left. Their second member stays zero, since
    // uvTransform already gives the texture position.
    for (const Vector3f& corner : corners)
        shared.vertices.push_back(SpriteVertex{corner, Vector2f(0.0f, 0.0f)});
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    for (uint16_t index : {0, 1, 2, 0, 2, 3})
        shared.indices.push_back(index);
    return sprite;
}

ColorRGBA32 SpriteTileTexel(int32_t x, int32_t y)
{
    static const ColorRGBA32 kQuadrants[4] = {ColorRGBA32(230, 70, 60, 255), ColorRGBA32(60, 200, 90, 255),
                                              ColorRGBA32(70, 90, 230, 255), ColorRGBA32(240, 220, 80, 255)};
    const int32_t half = kSpriteTileSize / 2;
    // The upper half in y adds 2 and the upper half in x adds 1. With a half of 8, texel (12, 3)
    // gives 0 + 1, the green quadrant.
    return kQuadrants[(y >= half ? 2 : 0) + (x >= half ? 1 : 0)];
}

bool AddSpritesMaterial(ContentBuild& build)
{
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Vorna/Sprite") : nullptr;
    GraphicsSettings* settings = TryGetGraphicsSettings();
    if (shader == nullptr || settings == nullptr)
    {
        ErrorString("The shader 'Vorna/Sprite' or the graphics settings are missing: the sprites material cannot be made.");
        return false;
    }
    Material& material = ProduceContentObject<Material>();
    material.SetName(kSpritesMaterialName);
    material.SetShader(shader);
    // AddSpriteRow relies on this assignment: its renderers are never given a material explicitly.
    settings->m_SpritesDefaultMaterial = PPtr<Object>(material.GetInstanceID());
    return build.AddPreloadedAsset(kShaderAssetsFile, material);
}

namespace spritecontent
{
Sprite* AddSpriteTile(SceneContent& scene)
{
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(kSpriteTileName);
    ImageView level;
    if (!texture.Allocate(kSpriteTileSize, kSpriteTileSize, kTexFormatRGBA32, 0, 1, -1, nullptr) ||
        !texture.GetWritableImageView(0, 0, level))
        return nullptr;
    for (int32_t y = 0; y < kSpriteTileSize; ++y)
        for (int32_t x = 0; x < kSpriteTileSize; ++x)
        {
            const ColorRGBA32 texel = SpriteTileTexel(x, y);
            // Each RGBA32 texel is four bytes. The row start comes from the view, so no row pitch
            // is assumed here.
            std::memcpy(level.GetRowPtr(y) + x * 4, &texel, 4);
        }
    const float size = float(kSpriteTileSize);
    Sprite& sprite = ProduceRectSprite(kSpriteTileName, texture, Rectf(0.0f, 0.0f, size, size), kSpriteTilePixelsPerUnit);
    // The sprite refers to the texture, so both go into the scene's shared assets.
    if (!scene.AddSharedAsset(texture) || !scene.AddSharedAsset(sprite))
        return nullptr;
    return &sprite;
}
} // namespace spritecontent

bool AddSpriteRow(SceneContent& scene)
{
    using namespace spritecontent;
    Sprite* sprite = AddSpriteTile(scene);
    if (sprite == nullptr)
    {
        ErrorString("The sprite tile could not be made.");
        return false;
    }
    // The path constant starts with a slash, and the + 1 skips it to leave the bare object name.
    GameObject& root = scene.CreateGameObject(kSpriteRowPath + 1, nullptr, kSpriteRowPosition);
    int32_t index = 0;
    for (const SpriteRowEntry& entry : kSpriteRow)
    {
        GameObject& object = scene.CreateGameObject("Sprite", &root, Vector3f(kSpriteRowSpacing * float(index++), 0.0f, 0.0f));
        // Added at run time, the renderer takes the graphics settings' sprites material.
        auto* renderer = static_cast<SpriteRenderer*>(AddComponentByClassID(object, SpriteRenderer::kClassID));
        // A missing default material shows up here as a wrong count or a zero ID, which stops the
        // build instead of storing a row without its material.
        if (renderer == nullptr || renderer->GetMaterialCount() != 1 || renderer->GetMaterialID(0) == 0)
        {
            ErrorString("A sprite renderer of the row could not be made with the sprites material.");
            return false;
        }
        renderer->SetSprite(sprite->GetInstanceID());
        renderer->SetColor(entry.tint);
        renderer->SetFlip(entry.flipX, entry.flipY);
    }
    return scene.AddHierarchy(root);
}
