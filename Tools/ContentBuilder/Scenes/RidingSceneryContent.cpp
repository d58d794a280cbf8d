#include "Tools/ContentBuilder/Scenes/RidingSceneryContent.h"

#include <iterator>

#include "Game/GameNames.h"
#include "Game/World/Level/DeviceQualityScaler.h"
#include "Game/World/Lighting/LevelLighting.h"
#include "Game/World/Level/LevelThemeSwitcher.h"
#include "Game/World/Level/LevelVariantSwitcher.h"
#include "Game/World/Lighting/LightmapSwitcher.h"
#include "Game/World/Level/MusicRefresher.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "Tools/ContentBuilder/Assets/SceneryResourceContent.h"
#include "Tools/ContentBuilder/Assets/SceneryTextureContent.h"
#include "Tools/ContentBuilder/Assets/ThemeSceneryContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"
#include "Tools/ContentBuilder/Fixtures/LitFixtureContent.h"
#include "Tools/ContentBuilder/Scenes/GameScenesContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseFixturesContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"
#include "Tools/ContentBuilder/Scenes/RidingSceneryMoversContent.h"
#include "Tools/ContentBuilder/Scenes/SceneryCloudsContent.h"

namespace ridingscenerycontent
{
namespace Scenery = GameNames::Scenery;
using ridingcourses::Layout;
constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
// The sun's pitch and yaw in degrees: low enough to shade the kickers' faces and sides apart, and
// from behind the chase camera, so the faces it sees are lit.
constexpr float kSunPitch = 50.0f;
constexpr float kSunYaw = 35.0f;
// The shade's sky, horizon and ground colours.
const ColorRGBAf kAmbientSky(0.80f, 0.84f, 0.92f, 1.0f);
const ColorRGBAf kAmbientEquator(0.70f, 0.72f, 0.70f, 1.0f);
const ColorRGBAf kAmbientGround(0.52f, 0.54f, 0.46f, 1.0f);
// The backdrop stands about mid-course with its hills: one row on either side, far and low enough
// that the chase camera's narrow view keeps the sky above them.
constexpr int32_t kHillsPerSide = 8;
constexpr float kHillSpacing = 60.0f;
constexpr float kHillDistance = 170.0f;
// The grass field's side (far past the hills on every side: the chase camera rises with speed, and
// the field's edge stays below the sky in its view) and how far its top lies below the track's.
constexpr float kFieldSize = 2400.0f;
constexpr float kFieldDrop = 0.06f;
// One past the opaque queue the rest of the scene draws in.
constexpr int32_t kFieldRenderQueue = 2001;
// The veil in front of the far row (about mid-course), and the variant's haze tint.
constexpr float kVeilHeight = 5.0f;
constexpr float kVeilDistance = 150.0f;
inline constexpr Vector3f kVeilSize{480.0f, 10.0f, 0.2f};
inline constexpr VornaEngine::Color kVariantTint{0.9f, 0.85f, 0.8f, 0.8f};
// How much of a level's colour its track and its field take on.
constexpr float kLevelTrackShare = 0.45f;
constexpr float kLevelFieldShare = 0.3f;

template<class Wrapper>
Wrapper* Managed(Object& native)
{
    return static_cast<Wrapper*>(GetOrCreateScriptingWrapper(&native));
}

Light* AddSun(SceneContent& scene, const ThemeLook& look)
{
    Light* sun = MakeLitFixtureSun(scene, Scenery::kSun);
    if (sun == nullptr || !scene.AddHierarchy(sun->GetGameObject()))
    {
        ErrorString("The riding scene's sun could not be added.");
        return nullptr;
    }
    sun->SetColor(look.sun);
    sun->GetGameObject().QueryComponent<Transform>()->SetRotation(
        EulerToQuaternion(Vector3f(kSunPitch * kDegreesToRadians, kSunYaw * kDegreesToRadians, 0.0f)));
    return sun;
}

// The course's theme's sky and the sun in the scene's render settings. Cameras clear to the sky
// unless told otherwise; the scenes' shared black camera is, so in a riding scene it clears to the
// sky instead.
bool SetSceneSky(SceneContent& scene, Light& sun, int32_t theme)
{
    auto* settings = static_cast<RenderSettings*>(scene.GetLevelManager(kRenderSettingsSlot));
    Object* sky = FindSceneryResource(Scenery::kThemeSkyboxPaths[theme - 1]);
    if (settings == nullptr || sky == nullptr)
    {
        ErrorString("The riding scene's sky needs its render settings and its theme's sky.");
        return false;
    }
    settings->SetSkyboxMaterial(sky->GetInstanceID());
    settings->SetSunInstanceID(sun.GetInstanceID());
    // No probe is baked from the sky, so the shade comes from three colours: faces turned from
    // the sun are dim, never black.
    settings->SetAmbientMode(RenderSettings::kAmbientTrilight);
    settings->SetAmbientEquatorColor(kAmbientEquator);
    settings->SetAmbientGroundColor(kAmbientGround);
    settings->SetAmbientLight(kAmbientSky);
    GameObject* black = scene.FindRoot(kMainCameraName);
    if (Camera* camera = black != nullptr ? black->QueryComponent<Camera>() : nullptr)
        camera->SetClearFlags(Camera::kClearSkybox);
    return true;
}

// Hills on either side of the course under a root the device scaler scales about mid-course.
bool AddBackdrop(SceneContent& scene, Mesh& cube, const Layout& layout, const ThemeLook& look)
{
    Texture2D* texture = MakeNoiseTexture("Backdrop Noise", 64, look.hillDark, look.hillLight, 7u);
    Material* material = texture != nullptr ? MakeSceneryMaterial("Backdrop", "Vorna/Lit Texture", *texture, "_Color",
                                                                  ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f))
                                            : nullptr;
    if (material == nullptr || !scene.AddSharedAsset(*texture) || !scene.AddSharedAsset(*material))
        return false;
    GameObject& root = scene.CreateGameObject(Scenery::kBackdrop, nullptr, Vector3f(layout.length * 0.5f, 0.0f, 0.0f));
    if (AddContentScriptOf<DeviceQualityScaler>(scene.GetBuild(), root) == nullptr)
        return false;
    for (int32_t i = 0; i < kHillsPerSide * 2; ++i)
    {
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        const float height = 5.0f + float((i * 5) % 4) * 2.0f;
        const Vector3f position(float(i / 2 - kHillsPerSide / 2) * kHillSpacing, height * 0.5f, side * (kHillDistance + float(i % 3) * 12.0f));
        if (AddSceneryBlock(FormatString("Hill%d", i + 1).c_str(), &root, cube, *material, position, Vector3f(56.0f, height, 30.0f)) == nullptr)
            return false;
    }
    return scene.AddHierarchy(root);
}

// A material of the courses' lit shader over a noise texture repeated the given times across it.
Material* MakeTiledGroundMaterial(SceneContent& scene, const char* name, ColorRGBA32 dark, ColorRGBA32 light, uint32_t seed, float tilesX,
                                  float tilesZ)
{
    Texture2D* texture = MakeNoiseTexture(FormatString("%s Noise", name).c_str(), 64, dark, light, seed);
    Material* material =
        texture != nullptr ? MakeSceneryMaterial(name, "Vorna/Lit Texture", *texture, "_Color", ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f)) : nullptr;
    if (material == nullptr || !scene.AddSharedAsset(*texture) || !scene.AddSharedAsset(*material))
        return nullptr;
    material->GetSavedProperties().texEnvs[ShaderPropertyName("_MainTex").id].scale = MaterialVector2{tilesX, tilesZ};
    return material;
}

// What the rider rides on, seen: the track's dirt over the run-out and the end wall (where the
// course's colliders are), and the grass that runs under the whole scene out to the hills, its top
// just below the track's so that the two never fight for the same depth.
// A share of the level's colour in the theme's colour.
ColorRGBA32 Toward(const ColorRGBA32& from, const ColorRGBA32& to, float share)
{
    auto mix = [share](uint8_t a, uint8_t b) { return uint8_t(float(a) + (float(b) - float(a)) * share + 0.5f); };
    return ColorRGBA32(mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), from.a);
}

bool AddGround(SceneContent& scene, Mesh& cube, const Layout& layout, const ThemeLook& look)
{
    const float length = layout.length;
    // A level's own course wears its level's colour in its track and a little in its field, so
    // that an area's ten levels, which share the theme's sky and hills, tell apart at a glance.
    ColorRGBA32 trackDark = look.trackDark, trackLight = look.trackLight, fieldDark = look.fieldDark, fieldLight = look.fieldLight;
    if (ColorRGBA32 level; FindRidingLevelColour(layout, level))
    {
        trackDark = Toward(trackDark, level, kLevelTrackShare);
        trackLight = Toward(trackLight, level, kLevelTrackShare);
        fieldDark = Toward(fieldDark, level, kLevelFieldShare);
        fieldLight = Toward(fieldLight, level, kLevelFieldShare);
    }
    Material* dirt = MakeTiledGroundMaterial(scene, "Track Dirt", trackDark, trackLight, 17u, length / 4.0f, 1.0f);
    Material* grass = MakeTiledGroundMaterial(scene, "Field Grass", fieldDark, fieldLight, 23u, kFieldSize / 8.0f, kFieldSize / 8.0f);
    if (dirt == nullptr || grass == nullptr)
        return false;
    // The grass is drawn after every other opaque object of the course and scenery: what stands
    // on it (the track above all) has filled the depth by then, so the covered grass fails the
    // depth test before it is shaded, and it is the frame's costliest surface to shade.
    grass->SetRenderQueue(kFieldRenderQueue);
    GameObject& root = scene.CreateGameObject(Scenery::kGround, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    GameObject* track =
        AddSceneryBlock(Scenery::kTrackSurface, &root, cube, *dirt, Vector3f(length * 0.5f, -0.5f, 0.0f), Vector3f(length, 1.0f, 4.0f));
    GameObject* endWall =
        AddSceneryBlock(Scenery::kEndWallSurface, &root, cube, *dirt, Vector3f(length + 0.5f, 1.5f, 0.0f), Vector3f(1.0f, 3.0f, 4.0f));
    GameObject* field = AddSceneryBlock(Scenery::kField, &root, cube, *grass, Vector3f(length * 0.5f, -0.5f - kFieldDrop, 0.0f),
                                        Vector3f(kFieldSize, 1.0f, kFieldSize));
    const bool made = track != nullptr && endWall != nullptr && field != nullptr;
    // The flat ground only receives the sun's shadows: drawn into its map it would fill every texel.
    for (GameObject* ground : {track, field})
        if (ground != nullptr)
            ground->QueryComponent<MeshRenderer>()->SetShadowCastingMode(0);
    return made && scene.AddHierarchy(root);
}

// The veil (found by name by the variant switcher) and the switcher that tints and fades it.
bool AddVariant(SceneContent& scene, Mesh& cube, const Layout& layout)
{
    Texture2D* mist = MakeNoiseTexture("Veil Mist", 64, ColorRGBA32(210, 214, 224, 90), ColorRGBA32(255, 255, 255, 200), 11u);
    Material* material = mist != nullptr ? MakeSceneryMaterial("Veil", Scenery::kVeilShader, *mist, GameNames::Themes::kVariantTintProperty,
                                                               ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f))
                                         : nullptr;
    if (material == nullptr || !scene.AddSharedAsset(*mist) || !scene.AddSharedAsset(*material))
        return false;
    material->GetSavedProperties().floats[ShaderPropertyName(GameNames::Themes::kVariantFadeProperty).id] = 1.0f;
    GameObject* veil = AddSceneryBlock(GameNames::Themes::kVariantFadeObject, nullptr, cube, *material,
                                       Vector3f(layout.length * 0.5f, kVeilHeight, kVeilDistance), kVeilSize);
    if (veil == nullptr || !scene.AddHierarchy(*veil))
        return false;
    GameObject& object = scene.CreateGameObject(Scenery::kVariantSwitcher, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    auto* switcher = AddContentScriptOf<LevelVariantSwitcher>(scene.GetBuild(), object);
    if (switcher == nullptr)
        return false;
    switcher->tintRenderer = Managed<VornaEngine::MeshRenderer>(*veil->QueryComponent<MeshRenderer>());
    switcher->tint = kVariantTint;
    return scene.AddHierarchy(object);
}

// The six themes' resources in the switcher's groups, the course's theme as its choice and the
// course's first two kickers as its renderers.
bool AddThemeSwitcher(SceneContent& scene, int32_t theme)
{
    namespace Groups = themeswitcher;
    GameObject* kickers[] = {scene.FindRoot(GameNames::Course::kKickers[0]), scene.FindRoot(GameNames::Course::kKickers[1])};
    MeshRenderer* renderers[] = {kickers[0] != nullptr ? kickers[0]->QueryComponent<MeshRenderer>() : nullptr,
                                 kickers[1] != nullptr ? kickers[1]->QueryComponent<MeshRenderer>() : nullptr};
    GameObject& object = scene.CreateGameObject(Scenery::kThemeSwitcher, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    auto* switcher = AddContentScriptOf<LevelThemeSwitcher>(scene.GetBuild(), object);
    if (renderers[0] == nullptr || renderers[1] == nullptr || switcher == nullptr)
    {
        ErrorString("The theme switcher needs the course's two kickers.");
        return false;
    }
    switcher->theme = theme;
    switcher->rendererA = Managed<VornaEngine::MeshRenderer>(*renderers[0]);
    switcher->rendererB = Managed<VornaEngine::MeshRenderer>(*renderers[1]);
    for (int32_t i = 0; i < Scenery::kThemeCount; ++i)
    {
        Object* light = FindSceneryResource(Scenery::kThemeLightPaths[i]);
        Object* sky = FindSceneryResource(Scenery::kThemeSkyboxPaths[i]);
        Object* sides = FindSceneryResource(Scenery::kThemeJumpSidePaths[i]);
        Object* face = FindSceneryResource(Scenery::kThemeJumpFacePaths[i]);
        if (light == nullptr || sky == nullptr || sides == nullptr || face == nullptr)
        {
            ErrorString(FormatString("The resources of theme %d are missing.", i + 1).c_str());
            return false;
        }
        switcher->*Groups::kPrefabPaths[i] = System::String::New(Scenery::kThemePrefabPaths[i]);
        switcher->*Groups::kLightObjects[i] = Managed<VornaEngine::GameObject>(*light);
        switcher->*Groups::kSkyboxes[i] = Managed<VornaEngine::Material>(*sky);
        switcher->*Groups::kJumpMaterialsA[i] = Managed<VornaEngine::Material>(*sides);
        switcher->*Groups::kJumpMaterialsB[i] = Managed<VornaEngine::Material>(*face);
    }
    return scene.AddHierarchy(object);
}
}

bool AddRidingScenery(SceneContent& scene)
{
    using namespace ridingscenerycontent;
    const Layout* layout = RidingCourseOf(scene);
    if (layout == nullptr || !AddThemeResources(scene.GetBuild()))
        return false;
    const ThemeLook& look = kThemeLooks[layout->theme - 1];
    Light* sun = AddSun(scene, look);
    Mesh& cube = ProduceContentObject<Mesh>();
    BuildLitFixtureCubeMesh(cube);
    cube.SetName("Backdrop Block");
    return sun != nullptr && SetSceneSky(scene, *sun, layout->theme) && scene.AddSharedAsset(cube) &&
           AddScriptObject(scene, Scenery::kLevelLighting, &LevelLighting::StaticClass()) && AddGround(scene, cube, *layout, look) &&
           AddBackdrop(scene, cube, *layout, look) && AddSceneryClouds(scene, cube, layout->length) && AddRidingSceneryMovers(scene, cube) && AddVariant(scene, cube, *layout) &&
           AddThemeSwitcher(scene, layout->theme) &&
           AddScriptObject(scene, Scenery::kLightmapSwitcher, &LightmapSwitcher::StaticClass()) &&
           AddScriptObject(scene, Scenery::kMusicRefresher, &MusicRefresher::StaticClass());
}
