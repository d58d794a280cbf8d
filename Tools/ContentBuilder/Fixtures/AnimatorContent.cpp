/*
 * Makes two clips, a controller that refers to them by index, and the objects that play them.
 * Clips come first, because the controller takes pointers to them, and the controller comes before
 * the Animator it is set on. Each step hands back null or false on failure, which ends
 * AddAnimatedMarker before the hierarchy reaches the scene. The controller and Animator helpers at
 * the end are also open to other content.
 */
#include "Tools/ContentBuilder/Fixtures/AnimatorContent.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Animator/GenericClipBaker.h"
#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/LitFixtureContent.h"
#include "Tools/ContentBuilder/Fixtures/MeshContent.h"
#include "Tools/ContentBuilder/SampleScripts/AnimatorSample.h"

namespace
{
constexpr float kMarkerSize = 0.3f;
// Right of the start camera's cube and below its form, where the marker's rise stays clear.
inline constexpr Vector3f kAnimatedMarkerPosition{1.6f, -1.2f, 0.0f};

constexpr int32_t kClipWrapOnce = 0;
constexpr int32_t kClipWrapLoop = 2;

// A generic clip of one second moving "Marker" in a straight line between the two positions.
AnimationClip* MakeMarkerClip(SceneContent& scene, const char* name, float fromY, float toY, int32_t wrapMode)
{
    AnimationClip& clip = ProduceContentObject<AnimationClip>();
    clip.SetName(name);
    clip.m_Legacy = false;
    clip.m_WrapMode = wrapMode;
    clip.m_SampleRate = 30.0f;
    Vector3Curve& position = clip.m_PositionCurves.emplace_back();
    // The path names the child that AddAnimatedMarker creates under the object with the Animator,
    // so the two names have to stay equal.
    position.path = "Marker";
    // The keys lie one second apart, so the difference in height is also the slope per second.
    // Using it on both sides of both keys keeps the curve straight: from 0 to 1 the slope is 1 and
    // the height at 0.5 s is 0.5. The rest clip, from 0 to 0, gets slope 0 and stays flat.
    const Vector3f slope(0.0f, toY - fromY, 0.0f);
    KeyframeTpl<Vector3f> from(0.0f, Vector3f(0.0f, fromY, 0.0f));
    KeyframeTpl<Vector3f> to(1.0f, Vector3f(0.0f, toY, 0.0f));
    from.inSlope = from.outSlope = to.inSlope = to.outSlope = slope;
    position.curve.AddKey(from);
    position.curve.AddKey(to);
    // The bake works on the clip's curves, so both keys must be in by now. A clip that cannot be
    // baked is neither woken nor shared.
    if (!BakeGenericMuscleClip(clip))
        return nullptr;
    clip.AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return scene.AddSharedAsset(clip) ? &clip : nullptr;
}

Kinetra::StateDescription ClipState(const char* name, uint32_t clip)
{
    Kinetra::StateDescription state;
    state.name = name;
    // "Slide" becomes "Base Layer.Slide". The prefix is the layer name that AddBaseLayerController
    // hashes, so a change to one needs the same change in the other.
    state.fullPath = std::string("Base Layer.") + name;
    state.blendTreeIndices = {0};
    // The clip number is a position in the clip list given to the controller, while the index 0
    // above picks this state's one tree.
    state.trees = {Kinetra::SingleClipTree(clip)};
    return state;
}

// The marker shows as a small cube of the first material, so the slide is seen on the frames.
bool MakeMarkerVisible(SceneContent& scene, GameObject& marker)
{
    Mesh& mesh = ProduceContentObject<Mesh>();
    mesh.SetName("Marker Cube");
    BuildLitFixtureCubeMesh(mesh);
    auto* filter = static_cast<MeshFilter*>(AddComponentByClassID(marker, MeshFilter::kClassID));
    auto* renderer = static_cast<MeshRenderer*>(AddComponentByClassID(marker, MeshRenderer::kClassID));
    // The material is looked up, not made here, so one must already exist when this content is
    // added; with none the marker fails.
    Material* material = FindFirstMaterial();
    if (filter == nullptr || renderer == nullptr || material == nullptr)
        return false;
    filter->SetSharedMesh(mesh.GetInstanceID());
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(0, material->GetInstanceID());
    marker.QueryComponent<Transform>()->SetLocalScale(Vector3f(kMarkerSize, kMarkerSize, kMarkerSize));
    return scene.AddSharedAsset(mesh);
}

AnimatorController* MakeMarkerController(SceneContent& scene, AnimationClip& rest, AnimationClip& slide)
{
    // Both lists must keep the same order: state "Rest" uses clip 0, which is rest, and "Slide"
    // uses clip 1, which is slide. Swapping only one list would make each state play the other's
    // clip.
    return AddBaseLayerController(scene, "Marker Controller", {ClipState("Rest", 0), ClipState("Slide", 1)}, {&rest, &slide});
}
}

AnimatorController* AddBaseLayerController(SceneContent& scene, const char* name, std::vector<Kinetra::StateDescription> states,
                                           const std::vector<AnimationClip*>& clips)
{
    Kinetra::ControllerDescription description;
    Kinetra::LayerDescription layer;
    // An index into description.stateMachines, which gets exactly one entry below.
    layer.stateMachine = 0;
    layer.nameID = Kinetra::ControllerNameHash("Base Layer");
    description.layers = {layer};
    Kinetra::StateMachineDescription machine;
    machine.states = std::move(states);
    description.stateMachines = {machine};
    // The constant is built with this allocator, which ends with the function, so the pointer to
    // it must not be kept beyond the return.
    Kinetra::memory::ChainedAllocator memory;
    const Kinetra::ControllerConstant* constant = Kinetra::BuildControllerConstant(description, memory);
    AnimatorController& controller = ProduceContentObject<AnimatorController>();
    controller.SetName(name);
    if (constant == nullptr || !controller.SetControllerConstant(*constant))
        return nullptr;
    controller.SetClips(clips);
    controller.AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return scene.AddSharedAsset(controller) ? &controller : nullptr;
}

bool AddAnimatedMarker(SceneContent& scene)
{
    AnimationClip* rest = MakeMarkerClip(scene, "Marker Rest", 0.0f, 0.0f, kClipWrapOnce);
    AnimationClip* slide = MakeMarkerClip(scene, "Marker Slide", 0.0f, 1.0f, kClipWrapLoop);
    // When either clip is null the controller is not tried, so the one null check below covers all
    // three.
    AnimatorController* controller = rest != nullptr && slide != nullptr ? MakeMarkerController(scene, *rest, *slide) : nullptr;
    if (controller == nullptr)
    {
        ErrorString("The animated marker's clips or controller could not be made.");
        return false;
    }
    GameObject& animated = scene.CreateGameObject("Animated Marker", nullptr, kAnimatedMarkerPosition);
    GameObject& marker = scene.CreateGameObject("Marker", &animated, Vector3f(0.0f, 0.0f, 0.0f));
    if (!MakeMarkerVisible(scene, marker))
    {
        ErrorString("The animated marker's cube could not be made.");
        return false;
    }
    Animator* animator = AddAnimatorWithScript(scene, animated, &BmxSamples::AnimatorSample::StaticClass(), "animated marker");
    // AddAnimatorWithScript has already logged the reason, so no second error is written here.
    if (animator == nullptr)
        return false;
    animator->SetRuntimeAnimatorController(controller);
    return scene.AddHierarchy(animated);
}

Animator* AddAnimatorWithScript(SceneContent& scene, GameObject& object, ScriptingClassPtr script, const char* what)
{
    core::string error;
    auto* animator = static_cast<Animator*>(AddComponentByClassID(object, Animator::kClassID, nullptr, &error));
    // Only the Animator's call fills the error text; a script that cannot be added logs its own
    // reason in AddContentScriptComponent.
    if (animator == nullptr || AddContentScriptComponent(scene.GetBuild(), object, script) == nullptr)
    {
        ErrorString(FormatString("The %s's Animator or script could not be added: %s", what, error.c_str()).c_str());
        return nullptr;
    }
    return animator;
}
