/*
 * Makes the ground sprite by hand as one textured quad and finds it again by name. AddGroundSprite
 * looks up the checker texture among the loaded objects, so that texture must have been made
 * before; the finished sprite then goes to the scene's shared assets.
 */
#include "Tools/ContentBuilder/SpriteContent.h"

#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/ContentBuild.h"
#include "Tools/ContentBuilder/SceneContent.h"
#include "Tools/ContentBuilder/TextureContent.h"

namespace spritecontent
{
// In texture pixels: x from 8 to 40 and y from 16 to 40.
constexpr Rectf kGroundSpriteRect(8.0f, 16.0f, 32.0f, 24.0f);

// The class ID must be T's own, since the cast is unchecked. With several objects of one name the
// first found is returned.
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
    Sprite& sprite = ProduceContentObject<Sprite>();
    sprite.SetName(kGroundSpriteName);
    sprite.m_Rect = spritecontent::kGroundSpriteRect;
    sprite.m_Pivot = Vector2f(0.5f, 0.5f);
    SpriteRenderData& data = sprite.GetRenderData();
    data.texture = checker;
    data.textureRect = spritecontent::kGroundSpriteRect;
    // One quad in world units around the pivot; positions map to texture pixels by uvTransform.
    const float halfWidth = sprite.m_Rect.width * 0.5f / sprite.m_PixelsToUnits;
    const float halfHeight = sprite.m_Rect.height * 0.5f / sprite.m_PixelsToUnits;
    // Scale and offset for each axis. The offsets are the rectangle's centre, 8 + 16 = 24 and 16 +
    // 12 = 28, so the left edge maps to -16 + 24 = 8 and the top to 12 + 28 = 40, whatever the
    // pixels per unit.
    data.uvTransform = Vector4f(sprite.m_PixelsToUnits, sprite.m_Rect.x + sprite.m_Rect.width * 0.5f, sprite.m_PixelsToUnits,
                                sprite.m_Rect.y + sprite.m_Rect.height * 0.5f);
    SharedSpriteRenderData& shared = data.GetWritableSharedData();
    const Vector3f corners[] = {{-halfWidth, -halfHeight, 0.0f}, {halfWidth, -halfHeight, 0.0f}, {halfWidth, halfHeight, 0.0f},
                                {-halfWidth, halfHeight, 0.0f}};
    for (const Vector3f& corner : corners)
        shared.vertices.push_back(SpriteVertex{corner, Vector2f(0.0f, 0.0f)});
    // Two triangles that share the diagonal from corner 0 to corner 2, both wound the same way.
    for (uint16_t index : {0, 1, 2, 0, 2, 3})
        shared.indices.push_back(index);
    return scene.AddSharedAsset(sprite);
}
