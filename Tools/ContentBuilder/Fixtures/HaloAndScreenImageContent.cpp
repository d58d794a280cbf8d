/*
 * Builds a light halo and a textured screen square as objects of the start scene. Both entry
 * points work the same way: create a root object, give it its component and settings, and pass it
 * to AddHierarchy last, after a failure has been logged and returned. AddScreenSquare leaves that
 * last step and the error message to its caller, so it can dress an object that was created
 * elsewhere.
 */
#include "Tools/ContentBuilder/Fixtures/HaloAndScreenImageContent.h"

#include <cstring>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Text/GUITexture.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"

bool AddHaloLamp(SceneContent& scene)
{
    GameObject& lamp = scene.CreateGameObject(kHaloLampName, nullptr, kHaloLampPosition);
    auto* light = static_cast<Light*>(AddComponentByClassID(lamp, Light::kClassID));
    if (light == nullptr)
    {
        ErrorString("The halo lamp could not be added.");
        return false;
    }
    SharedLightData& data = light->GetWritableLightData();
    data.m_Type = kLightPoint;
    data.m_Range = kHaloLampRange;
    data.m_DrawHalo = true;
    // Only the glow: the lamp lights no renderer.
    data.m_CullingMask.m_Bits = 0;
    light->SetColor(kHaloLampColor);
    light->SetIntensity(1.0f);
    return scene.AddHierarchy(lamp);
}

bool AddScreenSquare(SceneContent& scene, GameObject& object, const char* textureName, const ColorRGBA32* texels, int32_t side, float pixels)
{
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(textureName);
    ImageView level;
    if (!texture.Allocate(side, side, kTexFormatRGBA32, 0, 1, -1, nullptr) || !texture.GetWritableImageView(0, 0, level))
        return false;
    // Copied row by row through GetRowPtr, so the image may lay out its rows as it likes. The
    // source is tightly packed: with side 2, row 1 starts at texels[2] and is 8 bytes long.
    for (int32_t y = 0; y < side; ++y)
        std::memcpy(level.GetRowPtr(y), &texels[y * side], size_t(side) * sizeof(ColorRGBA32));
    texture.GetSettings().m_FilterMode = kTexFilterNearest;
    // Zero scale: the pixel inset alone gives the size, whatever the screen.
    object.QueryComponent<Transform>()->SetLocalScale(Vector3f(0.0f, 0.0f, 1.0f));
    auto* element = static_cast<GUITexture*>(AddComponentByClassID(object, GUITexture::kClassID));
    if (element == nullptr || !scene.AddSharedAsset(texture))
        return false;
    element->m_Texture = PPtr<Texture>(&texture);
    element->SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    // The inset is measured from the object's point, so starting at minus half centres the square:
    // 48 pixels give an inset from -24 that is 48 wide and high.
    const float half = pixels * 0.5f;
    element->m_PixelInset = Rectf(-half, -half, pixels, pixels);
    return true;
}

bool AddScreenImage(SceneContent& scene)
{
    GameObject& image = scene.CreateGameObject(kScreenImageName, nullptr, kScreenImagePosition);
    if (!AddScreenSquare(scene, image, kScreenImageTextureName, kScreenImageTexels, 2, kScreenImagePixels))
    {
        ErrorString("The screen image could not be added.");
        return false;
    }
    return scene.AddHierarchy(image);
}
