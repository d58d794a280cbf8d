#include "Tools/ContentBuilder/Scenes/RidingTriggersContent.h"

#include "Game/GameNames.h"
#include "Game/World/AutoRestartTrigger.h"
#include "Game/World/CheckpointTrigger.h"
#include "Game/World/CurveAnimator.h"
#include "Game/World/CurveAnimatorRenderer.h"
#include "Game/World/DelayedActivator.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/MaterialContent.h"
#include "Tools/ContentBuilder/Fixtures/MeshContent.h"

namespace ridingtriggerscontent
{
namespace Course = GameNames::Course;

// Triggers stay out of the rider's ground probes.
constexpr int32_t kTriggerLayer = 2;
// Each zone stands across the run, taller than a jump off a kicker.
const Vector3f kZoneSize(1.0f, 12.0f, 4.0f);
constexpr float kZoneCentreY = 5.0f;
const Vector3f kBannerOffset(0.0f, -0.5f, 0.0f);
constexpr float kBannerHalfWidth = 2.0f;
constexpr float kBannerHalfHeight = 0.5f;
constexpr float kBannerFadeSeconds = 0.5f;
const ColorRGBAf kBannerColor(1.0f, 0.85f, 0.1f, 1.0f);

BoxCollider* AddZone(GameObject& zone)
{
    zone.SetLayer(kTriggerLayer);
    auto* box = static_cast<BoxCollider*>(AddComponentByClassID(zone, BoxCollider::kClassID));
    if (box == nullptr)
        return nullptr;
    box->SetSize(kZoneSize);
    box->SetIsTrigger(true);
    return box;
}

bool AddCheckpoint(SceneContent& scene)
{
    GameObject& zone = scene.CreateGameObject(Course::kCheckpoint, nullptr, Vector3f(Course::kCheckpointX, kZoneCentreY, 0.0f));
    if (AddZone(zone) == nullptr || AddContentScriptOf<CheckpointTrigger>(scene.GetBuild(), zone) == nullptr)
    {
        ErrorString("The course's checkpoint could not be made.");
        return false;
    }
    return scene.AddHierarchy(zone);
}

Material* MakeBannerMaterial(SceneContent& scene, const char* name)
{
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kFirstMaterialShader) : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material& material = ProduceContentObject<Material>();
    material.SetName(name);
    material.SetShader(shader);
    material.GetSavedProperties().colors[ShaderPropertyName("_Color").id] = MaterialColor{kBannerColor.r, kBannerColor.g, kBannerColor.b, kBannerColor.a};
    return scene.AddSharedAsset(material) ? &material : nullptr;
}

// A straight curve from the value at 0 to its opposite at 1.
Managed::Ref<VornaEngine::AnimationCurve> FadeCurve(float from)
{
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
CurveAnimator* AddBanner(SceneContent& scene, GameObject& finish, const char* name, Mesh& quad, float from)
{
    GameObject& banner = scene.CreateGameObject(name, &finish, kBannerOffset);
    Material* material = MakeBannerMaterial(scene, name);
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
    animator->playOnStart = false;
    animator->curve = FadeCurve(from);
    return animator;
}

bool AddFinish(SceneContent& scene)
{
    GameObject& finish = scene.CreateGameObject(Course::kFinishLine, nullptr, Vector3f(Course::kFinishX, kZoneCentreY, 0.0f));
    // Stored hidden; the finish shows it.
    GameObject& restart = scene.CreateGameObject(Course::kFinishRestart, nullptr, Vector3f(Course::kFinishX, 0.0f, 0.0f));
    auto* restartTrigger = AddContentScriptOf<AutoRestartTrigger>(scene.GetBuild(), restart);
    Mesh* quad = AddQuadMesh(scene, "Finish Banner Quad", kBannerHalfWidth, kBannerHalfHeight);
    auto* activator = AddZone(finish) != nullptr ? AddContentScriptOf<DelayedActivator>(scene.GetBuild(), finish) : nullptr;
    CurveAnimator* fadeIn = quad != nullptr ? AddBanner(scene, finish, Course::kFinishBanners[0], *quad, 0.0f) : nullptr;
    CurveAnimator* fadeOut = quad != nullptr ? AddBanner(scene, finish, Course::kFinishBanners[1], *quad, 1.0f) : nullptr;
    if (restartTrigger == nullptr || activator == nullptr || fadeIn == nullptr || fadeOut == nullptr)
    {
        ErrorString("The course's finish line could not be made.");
        return false;
    }
    restart.SetActive(false);
    activator->Target = restartTrigger;
    activator->AnimatorA = fadeIn;
    activator->AnimatorB = fadeOut;
    return scene.AddHierarchy(finish) && scene.AddHierarchy(restart);
}
}

bool AddRidingTriggers(SceneContent& scene)
{
    return ridingtriggerscontent::AddCheckpoint(scene) && ridingtriggerscontent::AddFinish(scene);
}
