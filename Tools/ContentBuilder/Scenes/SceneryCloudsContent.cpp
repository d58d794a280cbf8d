/*
 * Builds one noise texture and one material, then lays out a row of flattened blocks that share
 * them. The low-end group goes into the scene first; each block then gets its mover and hider
 * scripts before it is added as a hierarchy of its own. Placement comes from the loop index alone,
 * so equal course lengths give equal layouts.
 */
#include "Tools/ContentBuilder/Scenes/SceneryCloudsContent.h"

#include "Game/GameNames.h"
#include "Game/World/Level/LowEndDeviceHider.h"
#include "Game/World/Movers/WorldMovers.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/SceneryResourceContent.h"
#include "Tools/ContentBuilder/Assets/SceneryTextureContent.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"

namespace sceneryclouds
{
constexpr float kCloudSpacing = 40.0f;
constexpr float kCloudsPastTheEnds = 50.0f;
// Metres per second along each cloud's own heading, which only turns about y.
constexpr float kDriftSpeed = 0.6f;
}

bool AddSceneryClouds(SceneContent& scene, Mesh& cube, float courseLength)
{
    using namespace sceneryclouds;
    Texture2D* puff = MakeNoiseTexture("Cloud Puff", 64, ColorRGBA32(235, 240, 250, 60), ColorRGBA32(255, 255, 255, 230), 17u);
    Material* material = puff != nullptr ? MakeSceneryMaterial("Cloud", GameNames::Scenery::kVeilShader, *puff,
                                                               GameNames::Themes::kVariantTintProperty, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f))
                                         : nullptr;
    // The null test comes first: a material exists only if the texture does, so both dereferences
    // after it are valid.
    if (material == nullptr || !scene.AddSharedAsset(*puff) || !scene.AddSharedAsset(*material) ||
        !scene.AddHierarchy(scene.CreateGameObject(GameNames::World::kLowEndGroup, nullptr, Vector3f(0.0f, 0.0f, 0.0f))))
        return false;
    // The cast drops the fraction and the 1 counts the cloud at the near end: a 200 m course gives
    // 300 / 40 = 7.5, so 8 clouds, from x = -50 to 230.
    const int32_t count = int32_t((courseLength + 2.0f * kCloudsPastTheEnds) / kCloudSpacing) + 1;
    for (int32_t i = 0; i < count; ++i)
    {
        // Heights cycle through 40, 58, 52 and 46; sides alternate while the offset steps 30, 50,
        // 70, so z runs 30, -50, 70, -30, 50, -70 before repeating.
        const Vector3f position(-kCloudsPastTheEnds + kCloudSpacing * float(i), 40.0f + float((i * 3) % 4) * 6.0f, (i % 2 == 0 ? 1.0f : -1.0f) * (30.0f + float(i % 3) * 20.0f));
        const Vector3f size(18.0f + float(i % 3) * 6.0f, 2.0f, 10.0f + float(i % 2) * 4.0f);
        GameObject* cloud = AddSceneryBlock(FormatString("Cloud%d", i + 1).c_str(), nullptr, cube, *material, position, size);
        GameBehaviour* drift = cloud != nullptr ? AddContentScriptComponent(scene.GetBuild(), *cloud, &RandomSpinMover::StaticClass()) : nullptr;
        if (drift == nullptr || AddContentScriptComponent(scene.GetBuild(), *cloud, &LowEndDeviceHider::StaticClass()) == nullptr)
        {
            ErrorString("The riding scene's clouds could not be made.");
            return false;
        }
        // The cast holds because the component was made with RandomSpinMover's class above.
        auto& mover = *static_cast<RandomSpinMover*>(drift->GetInstance());
        mover.moveSpeed = kDriftSpeed;
        // Turning about y alone keeps the thin blocks level.
        mover.spinAxes = VornaEngine::Vector3{0.0f, 1.0f, 0.0f};
        mover.moveDirection = VornaEngine::Vector3{1.0f, 0.0f, 0.0f};
        if (!scene.AddHierarchy(*cloud))
            return false;
    }
    return true;
}
