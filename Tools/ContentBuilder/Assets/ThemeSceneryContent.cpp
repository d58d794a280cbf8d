/*
 * Makes the props, lights, skies, kicker materials and lightmap landmarks that the level's
 * switchers load by path. AddThemeResources drives it: one cube mesh is made and added first, then
 * the helpers run once for each theme or set, with the index choosing the colours, names and
 * resource paths. Each helper adds the textures and materials it makes before the prefab or
 * resource that uses them. The first failure ends the run with false.
 */
#include "Tools/ContentBuilder/Assets/ThemeSceneryContent.h"

#include <iterator>

#include "Game/GameNames.h"
#include "Game/World/Lighting/LightFlicker.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/SceneryResourceContent.h"
#include "Tools/ContentBuilder/Assets/SceneryTextureContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/ManagersResourcesContent.h"
#include "Tools/ContentBuilder/Fixtures/LitFixtureContent.h"

namespace themescenerycontent
{
namespace Scenery = GameNames::Scenery;
namespace Themes = GameNames::Themes;

// The lightmap sets' landmarks and the light their lightmaps carry.
const ColorRGBA32 kSetColors[std::size(Themes::kLightmapObjectPaths)] = {
    {200, 190, 170, 255}, {170, 190, 210, 255}, {210, 180, 160, 255}, {180, 200, 170, 255}};

constexpr int32_t kTextureSize = 64;
constexpr int32_t kLightmapSize = 32;
constexpr int32_t kStripeWidth = 8;
// One every 20 m along the longest course.
constexpr int32_t kPropCount = 23;

ColorRGBAf White()
{
    return ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
}

// Accepts a null texture, so callers can pass the result of a Make call straight in and test only
// the material. The texture is added to the build here, but the material is left to the caller:
// the prefabs' materials go in as plain assets, the kickers' as resources with a path.
Material* LitMaterial(ContentBuild& build, const char* name, Texture2D* texture)
{
    Material* material = texture != nullptr ? MakeSceneryMaterial(name, "Vorna/Lit Texture", *texture, "_Color", White()) : nullptr;
    return material != nullptr && AddSceneryAsset(build, *texture) ? material : nullptr;
}

// Blocks of varied heights in a row along the far side of the course (the chase camera stands on
// the near side: nothing stands between it and the rider), low enough (at most 3.1 m) to stay
// under the chase view's top edge, which keeps to the sky.
bool AddThemeProps(ContentBuild& build, int32_t index, Mesh& cube)
{
    const ThemeLook& look = kThemeLooks[index];
    const core::string name = FormatString("Theme%dProps", index + 1);
    // The last argument is different for every noise texture in the file: it starts at 1 for the
    // props, 100 for the kicker sides, 200 for the landmarks and 300 for the lightmaps. Keep the
    // ranges apart when adding another kind.
    Texture2D* texture = MakeNoiseTexture((name + " Noise").c_str(), kTextureSize, look.propDark, look.propLight, uint32_t(index + 1));
    Material* material = LitMaterial(build, name.c_str(), texture);
    if (material == nullptr || !AddSceneryAsset(build, *material))
        return false;
    GameObject& root = *CreateGameObject(name.c_str());
    for (int32_t i = 0; i < kPropCount; ++i)
    {
        // Five heights from 1.3 to 3.1 m. For index 0 the blocks run 1.3, 2.2, 3.1, 1.75, 2.65 and
        // then repeat, since 7 and 5 share no factor; index * 3 starts each theme at another place
        // in that cycle.
        const float height = 1.3f + float((i * 7 + index * 3) % 5) * 0.45f;
        // Half the height as y puts the block's foot on the ground. x runs from 10 to 450 m, and z
        // steps through 6, 7.5 and 9 so that the row isn't straight.
        const Vector3f position(10.0f + 20.0f * float(i), height * 0.5f, 6.0f + float(i % 3) * 1.5f);
        if (AddSceneryBlock(FormatString("Prop%d", i + 1).c_str(), &root, cube, *material, position, Vector3f(1.5f, height, 1.5f)) == nullptr)
            return false;
    }
    return AddSceneryPrefab(build, Scenery::kThemePrefabPaths[index], root);
}

// Point lights along the course, each flickering a little about its intensity.
bool AddThemeLight(ContentBuild& build, int32_t index)
{
    GameObject& root = *CreateGameObject(FormatString("Theme%dLight", index + 1).c_str());
    for (int32_t i = 0; i < kThemeLightCount; ++i)
    {
        GameObject& glow = *CreateGameObject(FormatString("Glow%d", i + 1).c_str());
        Transform& transform = *glow.QueryComponent<Transform>();
        // Parented before it is placed, so that the position set next counts from the prefab's
        // root.
        transform.SetParent(root.QueryComponent<Transform>(), false);
        // The glows stand at x = 50, 150 and so on to 650. With a range of 60 the first reaches x
        // = 110 and the second starts at 90, so neighbours overlap by 20 m and leave no dark gap
        // along the row.
        transform.SetLocalPosition(kThemeLightPosition + Vector3f(kThemeLightSpacing * float(i), 0.0f, 0.0f));
        auto* light = static_cast<Light*>(AddComponentByClassID(glow, Light::kClassID));
        GameBehaviour* flicker = AddContentScriptComponent(build, glow, &LightFlicker::StaticClass());
        // Both components are checked before either is set up, as the lines below use them without
        // a further test.
        if (light == nullptr || flicker == nullptr)
        {
            ErrorString(FormatString("The light of theme %d could not be made.", index + 1).c_str());
            return false;
        }
        light->GetWritableLightData().m_Type = kLightPoint;
        light->GetWritableLightData().m_Range = kThemeLightRange;
        // Lit per vertex: as a pixel light each glow in reach would draw the ground, the track
        // and the props once more, two extra passes a frame for a glow under the sun.
        light->GetWritableLightData().m_RenderMode = kLightRenderModeNotImportant;
        light->SetColor(kThemeLooks[index].light);
        // A glow under the sun, not a second sun.
        light->SetIntensity(0.3f);
        static_cast<LightFlicker*>(flicker->GetInstance())->flickerAmplitude = 0.1f;
    }
    return AddSceneryPrefab(build, Scenery::kThemeLightPaths[index], root);
}

// The sky has no prefab: its material is itself the resource, and the gradient goes in first as
// the asset it draws from. The chain of tests also guards the dereference, since a material exists
// only when the gradient does.
bool AddThemeSky(ContentBuild& build, int32_t index)
{
    const ThemeLook& look = kThemeLooks[index];
    const core::string name = FormatString("Theme%dSky", index + 1);
    Texture2D* gradient = MakeGradientTexture((name + " Gradient").c_str(), kThemeSkyRows, look.skyBottom, look.skyTop);
    Material* sky = gradient != nullptr ? MakeSceneryMaterial(name.c_str(), Scenery::kSkyShader, *gradient, nullptr, White()) : nullptr;
    return sky != nullptr && AddSceneryAsset(build, *gradient) && AddResource(build, Scenery::kThemeSkyboxPaths[index], *sky);
}

// Both materials are made before either is listed, so a failure in making one leaves neither path
// registered.
bool AddThemeJumpMaterials(ContentBuild& build, int32_t index)
{
    const ThemeLook& look = kThemeLooks[index];
    const core::string sides = FormatString("Theme%dJumpSides", index + 1);
    const core::string face = FormatString("Theme%dJumpFace", index + 1);
    Material* sideMaterial =
        LitMaterial(build, sides.c_str(), MakeNoiseTexture((sides + " Noise").c_str(), kTextureSize, look.propDark, look.propLight, 100u + uint32_t(index)));
    Material* faceMaterial =
        LitMaterial(build, face.c_str(), MakeStripeTexture((face + " Stripes").c_str(), kTextureSize, kStripeWidth, look.stripeFirst, look.stripeSecond));
    return sideMaterial != nullptr && faceMaterial != nullptr && AddResource(build, Scenery::kThemeJumpSidePaths[index], *sideMaterial) &&
           AddResource(build, Scenery::kThemeJumpFacePaths[index], *faceMaterial);
}

// A landmark of three tall blocks, placed far off the course by the lightmap switcher; each block
// stands on the ground (y = 0) below or above where the set's landmark is placed.
bool AddLightmapSet(ContentBuild& build, int32_t index, Mesh& cube)
{
    const core::string name = FormatString("Set%dProps", index + 1);
    const ColorRGBA32 color = kSetColors[index];
    // Half of each channel, with alpha kept at 255: {200, 190, 170} gives {100, 95, 85}. The
    // landmark's noise and the lightmap both run between this shade and the full colour, so they
    // match.
    const ColorRGBA32 shade(uint8_t(color.r / 2), uint8_t(color.g / 2), uint8_t(color.b / 2), 255);
    Material* material = LitMaterial(build, name.c_str(), MakeNoiseTexture((name + " Noise").c_str(), kTextureSize, shade, color, 200u + uint32_t(index)));
    Texture2D* lightmap = MakeNoiseTexture(FormatString("Set%dLightmap", index + 1).c_str(), kLightmapSize, shade, color, 300u + uint32_t(index));
    if (material == nullptr || lightmap == nullptr || !AddSceneryAsset(build, *material) ||
        !AddResource(build, Themes::kLightmapTexturePaths[index], *lightmap))
        return false;
    GameObject& root = *CreateGameObject(name.c_str());
    // Width, height and depth in metres. At 18 m apart along x the widths of 20, 14 and 10 leave
    // gaps of 1 and 6 m between the blocks; check these when changing a size.
    const Vector3f sizes[] = {{20.0f, 60.0f, 20.0f}, {14.0f, 40.0f, 14.0f}, {10.0f, 24.0f, 10.0f}};
    for (int32_t i = 0; i < int32_t(std::size(sizes)); ++i)
    {
        // The switcher will move the root to the set's position, so that height is taken off here.
        // For a set placed at y = 10, the 60 m block gets a local y of 20: its centre ends up at
        // 30 and its foot at 0.
        const Vector3f position(float(i) * 18.0f, sizes[i].y * 0.5f - GameNames::Scenery::kLightmapSetPositions[index].y, float(i % 2) * 10.0f);
        if (AddSceneryBlock(FormatString("Landmark%d", i + 1).c_str(), &root, cube, *material, position, sizes[i]) == nullptr)
            return false;
    }
    return AddSceneryPrefab(build, Themes::kLightmapObjectPaths[index], root);
}
}

bool AddThemeResources(ContentBuild& build)
{
    using namespace themescenerycontent;
    // This prefab is the first resource the loop below adds, so finding it means an earlier call
    // has been here, and no second copies are made.
    if (FindSceneryResource(Scenery::kThemePrefabPaths[0]) != nullptr)
        return true;
    // One mesh serves every prop and landmark. It has to be in the build before the prefabs whose
    // blocks refer to it.
    Mesh& cube = ProduceContentObject<Mesh>();
    BuildLitFixtureCubeMesh(cube);
    cube.SetName("Scenery Block");
    if (!AddSceneryAsset(build, cube))
        return false;
    for (int32_t i = 0; i < Scenery::kThemeCount; ++i)
        if (!AddThemeProps(build, i, cube) || !AddThemeLight(build, i) || !AddThemeSky(build, i) || !AddThemeJumpMaterials(build, i))
            return false;
    for (int32_t i = 0; i < int32_t(std::size(Themes::kLightmapObjectPaths)); ++i)
        if (!AddLightmapSet(build, i, cube))
            return false;
    return true;
}
