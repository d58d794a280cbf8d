/*
 * Builds a course's trigger zones: the checkpoint, the finish with its banners and hidden restart
 * object, and a slow-motion zone at the lip of each launch ramp. AddRidingTriggers reads the
 * places from the scene's layout and hands them to AddCourseTriggers, which can also be called
 * with places of the caller's own. Each builder creates its object, puts the box and scripts on
 * it, links them and only then adds the hierarchy to the scene. A failure returns false and stops
 * the builders after it.
 */
#include "Tools/ContentBuilder/Scenes/RidingTriggersContent.h"

#include <cstring>

#include "Game/GameNames.h"
#include "Game/Menus/SlowMotion.h"
#include "Game/Menus/SlowMotionZone.h"
#include "Game/World/Triggers/AutoRestartTrigger.h"
#include "Game/World/Triggers/CheckpointTrigger.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Game/World/Movers/CurveAnimatorRenderer.h"
#include "Game/World/Triggers/DelayedActivator.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/MaterialContent.h"
#include "Tools/ContentBuilder/Fixtures/MeshContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"

namespace ridingtriggerscontent
{
namespace Course = GameNames::Course;

// Triggers stay out of the rider's ground probes.
constexpr int32_t kTriggerLayer = 2;
// Each zone stands across the run, taller than a jump off a kicker.
const Vector3f kZoneSize(1.0f, 12.0f, 4.0f);
// With a height of 12 the zones reach from y -1 to 11, so they begin below ground level and leave
// no gap under the bike.
constexpr float kZoneCentreY = 5.0f;
// Measured from the finish zone's centre: 5.0 less 0.5 puts the banner's middle at 4.5, and with
// its half height it spans 4 to 5.
const Vector3f kBannerOffset(0.0f, -0.5f, 0.0f);
constexpr float kBannerHalfWidth = 2.0f;
constexpr float kBannerHalfHeight = 0.5f;
constexpr float kBannerFadeSeconds = 0.5f;
const ColorRGBAf kBannerColor(1.0f, 0.85f, 0.1f, 1.0f);
// The banners' picture: a chequered flag, two rows of eight squares, tinted by the colour (the
// fade's animator sets its source as the material's texture: without one the banner draws black).
constexpr int32_t kBannerSquarePixels = 4;
// Eight squares of 4 pixels by two rows of 4 make a texture of 32 by 8.
constexpr int32_t kBannerSquaresAcross = 8;
constexpr int32_t kBannerSquaresDown = 2;
constexpr const char* kBannerTextureName = "Finish Banner Checks";

BoxCollider* AddZone(GameObject& zone)
{
    return AddTriggerZone(zone, kZoneSize);
}

// The zone is added to the scene only once it has both its box and its script, so a failed
// checkpoint does not go in half made.
bool AddCheckpoint(SceneContent& scene, float x)
{
    GameObject& zone = scene.CreateGameObject(Course::kCheckpoint, nullptr, Vector3f(x, kZoneCentreY, 0.0f));
    if (AddZone(zone) == nullptr || AddContentScriptOf<CheckpointTrigger>(scene.GetBuild(), zone) == nullptr)
    {
        ErrorString("The course's checkpoint could not be made.");
        return false;
    }
    return scene.AddHierarchy(zone);
}

// Both banners share this one texture. Null comes back if the pixels cannot be allocated or
// written, or if the scene does not take the asset.
Texture2D* AddBannerTexture(SceneContent& scene)
{
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(kBannerTextureName);
    const int32_t width = kBannerSquarePixels * kBannerSquaresAcross;
    const int32_t height = kBannerSquarePixels * kBannerSquaresDown;
    if (!texture.Allocate(width, height, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr))
        return nullptr;
    ImageView level;
    if (!texture.GetWritableImageView(0, 0, level))
        return nullptr;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            // Integer division turns a pixel into its square, and an even sum of column and row is
            // light. Pixel (5, 2) is in square (1, 0) and dark; pixel (5, 6) is in square (1, 1)
            // and light.
            const bool light = ((x / kBannerSquarePixels) + (y / kBannerSquarePixels)) % 2 == 0;
            const ColorRGBA32 color = light ? ColorRGBA32(255, 255, 255, 255) : ColorRGBA32(24, 24, 24, 255);
            // The texture is RGBA32, so a colour's four bytes are one pixel. The row's start comes
            // from the view, so nothing here assumes that rows are packed tightly.
            std::memcpy(level.GetRowPtr(y) + x * 4, &color, 4);
        }
    // The smaller levels are made from the top one, so this must come after the squares are drawn.
    texture.RebuildMipMaps();
    return scene.AddSharedAsset(texture) ? &texture : nullptr;
}

// Called once for each banner: the two fade in opposite directions, so they cannot share a
// material. Null comes back when the shader is not found or the scene does not take the asset.
Material* MakeBannerMaterial(SceneContent& scene, const char* name, Texture2D& checks)
{
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kFirstMaterialShader) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material& material = ProduceContentObject<Material>();
    material.SetName(name);
    material.SetShader(shader);
    material.GetSavedProperties().colors[ShaderPropertyName("_Color").id] = MaterialColor{kBannerColor.r, kBannerColor.g, kBannerColor.b, kBannerColor.a};
    material.GetSavedProperties().texEnvs[ShaderPropertyName("_MainTex").id].texture = MaterialTextureRef(checks.GetInstanceID());
    return scene.AddSharedAsset(material) ? &material : nullptr;
}

// A straight curve from the value at 0 to its opposite at 1.
Managed::Ref<VornaEngine::AnimationCurve> FadeCurve(float from)
{
    // The rise from the start value to its opposite over a length of 1: from 0 it is 1, from 1 it
    // is -1. Giving this slope to both tangents of both keys is what keeps the curve straight;
    // flat tangents would ease it in and out.
    const float slope = 1.0f - 2.0f * from;
    Managed::Ref<System::Array> keys = System::Array::NewOf<VornaEngine::Keyframe>(2);
    keys->At<VornaEngine::Keyframe>(0) = VornaEngine::Keyframe{0.0f, from, slope, slope};
    keys->At<VornaEngine::Keyframe>(1) = VornaEngine::Keyframe{1.0f, 1.0f - from, slope, slope};
    Managed::Ref<VornaEngine::AnimationCurve> curve = Managed::New<VornaEngine::AnimationCurve>();
    curve->ConstructWithKeys(keys.Get());
    return curve;
}

// A banner above the line: a quad drawn with a material of its own, faded by its curve animator
// from the value at 0 when the finish plays it.
CurveAnimator* AddBanner(SceneContent& scene, GameObject& finish, const char* name, Mesh& quad, Texture2D& checks, float from)
{
    // Both banners hang at the same offset and use the same quad, so they cover the same place;
    // their material and the direction of their curve tell them apart.
    GameObject& banner = scene.CreateGameObject(name, &finish, kBannerOffset);
    Material* material = MakeBannerMaterial(scene, name, checks);
    if (material == nullptr)
        return nullptr;
    auto* filter = static_cast<MeshFilter*>(AddComponentByClassID(banner, MeshFilter::kClassID));
    auto* renderer = static_cast<MeshRenderer*>(AddComponentByClassID(banner, MeshRenderer::kClassID));
    if (filter == nullptr || renderer == nullptr || AddContentScriptOf<CurveAnimatorRenderer>(scene.GetBuild(), banner) == nullptr)
        return nullptr;
    filter->SetSharedMesh(quad.GetInstanceID());
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(0, material->GetInstanceID());
    auto* animator = AddContentScriptOf<CurveAnimator>(scene.GetBuild(), banner);
    if (animator == nullptr)
        return nullptr;
    animator->duration = kBannerFadeSeconds;
    // The fade must wait for the finish to play it and not run when the scene starts.
    animator->playOnStart = false;
    animator->curve = FadeCurve(from);
    // The animator hands its source to the material as it wakes.
    animator->sourceTexture = ScriptingWrapperOf<VornaEngine::Texture>(checks);
    return animator;
}

// Makes two roots at the same x: the finish zone, with the banners as its children, and the
// restart object. The restart is kept apart so that it can be hidden while the zone stays active.
bool AddFinish(SceneContent& scene, float x)
{
    GameObject& finish = scene.CreateGameObject(Course::kFinishLine, nullptr, Vector3f(x, kZoneCentreY, 0.0f));
    // Stored hidden; the finish shows it.
    GameObject& restart = scene.CreateGameObject(Course::kFinishRestart, nullptr, Vector3f(x, 0.0f, 0.0f));
    auto* restartTrigger = AddContentScriptOf<AutoRestartTrigger>(scene.GetBuild(), restart);
    Mesh* quad = AddQuadMesh(scene, "Finish Banner Quad", kBannerHalfWidth, kBannerHalfHeight);
    auto* activator = AddZone(finish) != nullptr ? AddContentScriptOf<DelayedActivator>(scene.GetBuild(), finish) : nullptr;
    Texture2D* checks = AddBannerTexture(scene);
    // The first banner starts at 0 and fades in to 1, the second starts at 1 and fades out to 0.
    CurveAnimator* fadeIn = quad != nullptr && checks != nullptr ? AddBanner(scene, finish, Course::kFinishBanners[0], *quad, *checks, 0.0f) : nullptr;
    CurveAnimator* fadeOut = quad != nullptr && checks != nullptr ? AddBanner(scene, finish, Course::kFinishBanners[1], *quad, *checks, 1.0f) : nullptr;
    // The quad and the texture need no test here, because both animators stay null when either is
    // missing.
    if (restartTrigger == nullptr || activator == nullptr || fadeIn == nullptr || fadeOut == nullptr)
    {
        ErrorString("The course's finish line could not be made.");
        return false;
    }
    restart.SetActive(false);
    // The activator holds the components themselves, so the hidden restart object need not be
    // searched for by name.
    activator->Target = restartTrigger;
    activator->AnimatorA = fadeIn;
    activator->AnimatorB = fadeOut;
    return scene.AddHierarchy(finish) && scene.AddHierarchy(restart);
}

// The slow motion across the launch ramp's lip: the bike's frame leaving the ramp slows time for
// the air (when the settings' switch is on) and speeds it up again.
bool AddSlowMotion(SceneContent& scene, const ridingcourses::Piece& launch)
{
    // The lip is the ramp's far end. A ramp at x 40 with a length of 6 puts the zone's centre at
    // 46, and its 1.0 depth covers 45.5 to 46.5.
    GameObject& zone = scene.CreateGameObject(GameNames::Settings::kSlowMotionZone, nullptr, Vector3f(launch.x + launch.length, kZoneCentreY, 0.0f));
    if (AddZone(zone) == nullptr || AddContentScriptOf<SlowMotion>(scene.GetBuild(), zone) == nullptr ||
        AddContentScriptOf<SlowMotionZone>(scene.GetBuild(), zone) == nullptr)
    {
        ErrorString("The launch ramp's slow motion could not be made.");
        return false;
    }
    return scene.AddHierarchy(zone);
}
}

// Gives any object a trigger box of the caller's size, centred on the object. The layer is set
// first and stays set even when the box cannot be added and null is returned.
BoxCollider* AddTriggerZone(GameObject& zone, const Vector3f& size)
{
    zone.SetLayer(ridingtriggerscontent::kTriggerLayer);
    auto* box = static_cast<BoxCollider*>(AddComponentByClassID(zone, BoxCollider::kClassID));
    if (box == nullptr)
        return nullptr;
    box->SetSize(size);
    box->SetIsTrigger(true);
    return box;
}

// A scene without a course is a failure here. A course without launch ramps is not: it gets no
// slow motion and still succeeds.
bool AddRidingTriggers(SceneContent& scene)
{
    const ridingcourses::Layout* layout = RidingCourseOf(scene);
    if (layout == nullptr || !AddCourseTriggers(scene, layout->checkpointX, layout->finishX))
        return false;
    for (int32_t i = 0; i < layout->pieceCount; ++i)
        if (layout->pieces[i].kind == ridingcourses::PieceKind::kLaunch && !ridingtriggerscontent::AddSlowMotion(scene, layout->pieces[i]))
            return false;
    return true;
}

// The finish is not attempted once the checkpoint has failed. No slow motion is added on this
// path, since that needs the layout's pieces.
bool AddCourseTriggers(SceneContent& scene, float checkpointX, float finishX)
{
    return ridingtriggerscontent::AddCheckpoint(scene, checkpointX) && ridingtriggerscontent::AddFinish(scene, finishX);
}
