#include "Tools/ContentBuilder/Scenes/TitleGarageContent.h"

#include <cstring>

#include "Game/Controls/RigidbodyTouchDrag.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/GameNames.h"
#include "Game/UI/PointerTilt.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Scenes/GameRiderContent.h"
#include "Tools/ContentBuilder/Scenes/GameUIContent.h"
#include "Tools/ContentBuilder/Fixtures/LineTrailContent.h"
#include "Tools/ContentBuilder/Builder/ManagersResourcesContent.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Assets/SceneryTextureContent.h"
#include "UIToolkit/Tween/TweenTransform.h"

namespace titlegaragecontent
{
namespace Menu = GameNames::FrontMenu;
namespace Title = GameNames::TitleScene;

// A layer's index by its name (0 when the data folder has no such layer).
int32_t LayerNamed(const char* name)
{
    for (const GameNames::DataFolder::Layer& layer : GameNames::DataFolder::kLayers)
        if (std::strcmp(layer.name, name) == 0)
            return layer.index;
    return 0;
}

// The layers the preview camera draws: the rider's, which the customisation takes away, and the
// bike's, which stays.
int32_t PreviewLayer()
{
    return LayerNamed(Menu::kPreviewLayer);
}
int32_t PreviewBikeLayer()
{
    return LayerNamed(Menu::kPreviewBikeLayer);
}

// The preview stands this far ahead of the menu's camera.
const Vector3f kTurntablePosition(0.0f, 0.0f, 6.0f);
// The liveries' textures: stripes in a team's colours.
constexpr int32_t kLiveryTextureSize = 64;
constexpr int32_t kLiveryStripeWidth = 8;

// The rig with its transform tween (idle until the menu moves it) and pointer tilt, and the
// preview camera under it: drawing the preview layer above the scene, off until a view needs it.
bool AddCameraRig(SceneContent& scene)
{
    GameObject& rig = scene.CreateGameObject(Menu::kCameraRig, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    GameBehaviour* tween = AddContentScriptComponent(scene.GetBuild(), rig, &TweenTransform::StaticClass());
    auto* tilt = AddContentScriptOf<PointerTilt>(scene.GetBuild(), rig);
    GameObject& eye = scene.CreateGameObject(Menu::kPreviewCamera, &rig, Vector3f(0.0f, 0.8f, 0.0f));
    auto* camera = static_cast<Camera*>(AddComponentByClassID(eye, Camera::kClassID));
    if (tween == nullptr || tilt == nullptr || camera == nullptr)
        return false;
    tween->SetEnabled(false);
    tilt->maximumAngles = VornaEngine::Vector2{3.0f, 2.0f};
    tilt->range = 0.01f;
    camera->SetClearFlags(Camera::kClearDepthOnly);
    camera->SetCullingMask((1u << PreviewLayer()) | (1u << PreviewBikeLayer()));
    // Over the menu's UI camera, which draws the garage's backdrop.
    camera->SetDepth(2.0f);
    camera->SetEnabled(false);
    return scene.AddHierarchy(rig);
}

bool AddAnchors(SceneContent& scene, TitleGarageWorld& world)
{
    const struct
    {
        const char* name;
        Vector3f position;
    } anchors[] = {{Menu::kMainAnchor, Vector3f(0.0f, 0.0f, 0.0f)},           {Menu::kCustomiseAnchor, Vector3f(-1.7f, 0.5f, 2.0f)},
                   {Menu::kCustomiseAnchorReduced, Vector3f(-1.5f, 0.5f, 1.5f)}, {Menu::kCustomiseAnchorWide, Vector3f(-2.2f, 0.5f, 2.0f)},
                   {Menu::kSecondaryAnchor1, Vector3f(-1.0f, 0.5f, 2.0f)},      {Menu::kSecondaryAnchor2, Vector3f(-1.0f, 0.5f, 2.0f)},
                   {Title::kGarageAnchor, Vector3f(0.0f, 0.2f, 1.0f)},          {Title::kHeightReference, Vector3f(0.0f, 0.0f, 6.0f)}};
    for (const auto& anchor : anchors)
    {
        GameObject& object = scene.CreateGameObject(anchor.name, nullptr, anchor.position);
        if (!scene.AddHierarchy(object))
            return false;
        if (anchor.name == Title::kGarageAnchor)
            world.garageAnchor = &object;
        else if (anchor.name == Title::kHeightReference)
            world.heightReference = &object;
    }
    return true;
}

// Puts the object and everything under it on the layer.
void SetLayerBelow(GameObject& object, int32_t layer)
{
    object.SetLayer(layer);
    Transform& transform = *object.QueryComponent<Transform>();
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        SetLayerBelow(transform.GetChild(i).GetGameObject(), layer);
}

// The first object of the name at or under the object, or null.
GameObject* FindObjectBelow(GameObject& object, const char* name)
{
    if (std::strcmp(object.GetName(), name) == 0)
        return &object;
    Transform& transform = *object.QueryComponent<Transform>();
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        if (GameObject* found = FindObjectBelow(transform.GetChild(i).GetGameObject(), name))
            return found;
    return nullptr;
}

// The first script of the class on the object or under it, or null.
template<class Script>
Script* FindScriptBelow(GameObject& object)
{
    if (Script* own = FindContentScriptOf<Script>(object))
        return own;
    Transform& transform = *object.QueryComponent<Transform>();
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        if (Script* found = FindScriptBelow<Script>(transform.GetChild(i).GetGameObject()))
            return found;
    return nullptr;
}

// The preview the menu dresses per item: the garage rider's own skinned renderer (its look per
// item comes by the item's keys from the garage's folders) and the items' clips on a legacy
// Animation beside it.
bool AddPreviewRider(SceneContent& scene, GameObject& turntable, GameObject& garageRider, TitleGarageWorld& world)
{
    GameObject* riderMesh = FindDescendant(garageRider, GameNames::Appearance::kRiderMeshObject);
    auto* renderer = riderMesh != nullptr ? riderMesh->QueryComponent<SkinnedMeshRenderer>() : nullptr;
    GameObject& rider = scene.CreateGameObject(Menu::kPreviewAnimation, &turntable, Vector3f(0.0f, 0.0f, 0.0f));
    auto* animation = static_cast<Animation*>(AddComponentByClassID(rider, Animation::kClassID));
    if (renderer == nullptr || animation == nullptr)
        return false;
    animation->SetPlayAutomatically(false);
    for (const char* name : {GameNames::GameDataSetup::kRiderPreviewClip, GameNames::GameDataSetup::kBikePreviewClip})
    {
        AnimationClip& clip = ProduceContentObject<AnimationClip>();
        clip.SetName(name);
        clip.m_Legacy = true;
        FloatCurve& curve = clip.m_FloatCurves.emplace_back();
        curve.attribute = "m_Value";
        curve.curve.AddKey(Keyframe(0.0f, 0.0f));
        curve.curve.AddKey(Keyframe(1.0f, 1.0f));
        if (!scene.AddSharedAsset(clip))
            return false;
        animation->AddClip(&clip);
    }
    world.previewRenderer = static_cast<VornaEngine::SkinnedMeshRenderer*>(GetOrCreateScriptingWrapper(renderer));
    return true;
}

// What the preview loads by path besides the items' looks: the locked item's grey look and the two
// localized liveries' textures.
bool AddGarageResources(SceneContent& scene)
{
    Material* locked = AddTrailMaterial(scene);
    if (locked == nullptr)
        return false;
    locked->SetName(Menu::kLockedMaterial);
    locked->GetSavedProperties().colors[ShaderPropertyName("_Color").id] = MaterialColor{0.35f, 0.35f, 0.35f, 1.0f};
    if (!ListResource(Menu::kLockedMaterial, *locked))
        return false;
    for (const GameNames::Garage::Livery& livery : GameNames::Garage::kLiveries)
    {
        Texture2D* texture = MakeStripeTexture(livery.texturePath, kLiveryTextureSize, kLiveryStripeWidth, ColorRGBA32(230, 60, 40, 255),
                                               ColorRGBA32(250, 250, 250, 255));
        if (texture == nullptr || !AddResource(scene.GetBuild(), livery.texturePath, *texture))
            return false;
    }
    return true;
}

// The turntable with the preview and the pivot a touch turns it by (its collider is on only
// while the customisation lets the player drag).
bool AddTurntable(SceneContent& scene, TitleGarageWorld& world)
{
    GameObject& turntable = scene.CreateGameObject(Menu::kTurntable, nullptr, kTurntablePosition);
    GameObject& pivot = scene.CreateGameObject(GameNames::Controls::kPreviewPivot, &turntable, Vector3f(0.0f, 0.5f, 0.0f));
    auto* box = static_cast<BoxCollider*>(AddComponentByClassID(pivot, BoxCollider::kClassID));
    world.previewDrag = AddContentScriptOf<RigidbodyTouchDrag>(scene.GetBuild(), pivot);
    GameObject* rider = AddGarageRider(scene, &turntable, Vector3f(0.0f, 0.0f, 0.0f));
    world.appearance = rider != nullptr ? FindScriptBelow<BikeAppearance>(*rider) : nullptr;
    if (box == nullptr || world.previewDrag == nullptr || world.appearance == nullptr || !AddPreviewRider(scene, turntable, *rider, world))
        return false;
    box->SetSize(Vector3f(1.0f, 1.0f, 1.0f));
    world.previewDrag->target = ManagedObject(turntable);
    SetLayerBelow(turntable, PreviewLayer());
    if (GameObject* bike = FindObjectBelow(turntable, GameNames::GameRider::kBikeMesh))
        SetLayerBelow(*bike, PreviewBikeLayer());
    return scene.AddHierarchy(turntable);
}
}

bool AddTitleGarageWorld(SceneContent& scene, TitleGarageWorld& world)
{
    using namespace titlegaragecontent;
    if (AddCameraRig(scene) && AddAnchors(scene, world) && AddTurntable(scene, world) && AddGarageResources(scene))
        return true;
    ErrorString("The title's garage world could not be built.");
    return false;
}
