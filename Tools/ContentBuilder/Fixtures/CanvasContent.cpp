/*
 * Builds UI object trees for two separate fixtures and hands their root objects to a scene. Both
 * rest on MakeUIObject, which makes one object and hangs it under a parent; MakeCanvas adds the
 * canvas settings on top. The drawing fixture makes its camera, mesh and canvases first, checks
 * them together, then fills the canvases with swatches and adds the roots to the scene. It is
 * reached through the scene table at the end, while AddCanvasFixture is called directly with a
 * scene. Failures are logged and returned as false, without undoing what was already made.
 */
#include "Tools/ContentBuilder/Fixtures/CanvasContent.h"

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"
#include "Tools/ContentBuilder/Fixtures/MeshContent.h"
#include "Tools/ContentBuilder/SampleScripts/CanvasSwatch.h"

GameObject* MakeUIObject(const char* name, const char* component, GameObject* parent)
{
    // The list ends at its first null, so a null component simply ends it early and the object
    // gets the rect transform alone.
    const char* const components[] = {"RectTransform", component, nullptr};
    GameObject* gameObject = CreateGameObjectWithComponents(name, components);
    // With a null parent the object stays a root. A caller that passes on a parent whose creation
    // failed therefore gets a detached root and not a null, and has to test the parent itself.
    if (gameObject != nullptr && parent != nullptr)
        gameObject->GetTransform()->SetParent(parent->GetTransform(), false);
    return gameObject;
}

GameObject* MakeCanvas(const char* name, CanvasRenderMode mode, int32_t sortingOrder)
{
    GameObject* root = MakeUIObject(name, "Canvas", nullptr);
    if (root == nullptr)
        return nullptr;
    UI::Canvas& canvas = *root->QueryComponent<UI::Canvas>();
    // Mode and order are set before the canvas is returned, so callers only add what is special to
    // theirs, such as the camera of a camera-space canvas.
    canvas.SetRenderMode(mode);
    canvas.SetSortingOrder(sortingOrder);
    return root;
}

namespace canvascontent
{
constexpr const char* kCanvasSwatchQuadName = "Canvas Swatch Quad";

// An element under the canvas at the anchored position, filled by the swatch script at Start.
bool AddSwatch(SceneContent& scene, GameObject& canvas, Mesh& quad, const Vector2f& anchor, const Vector2f& position,
               const ColorRGBA32& color)
{
    GameObject* element = MakeUIObject("Swatch", "CanvasRenderer", &canvas);
    GameBehaviour* behaviour =
        element != nullptr ? AddContentScriptComponent(scene.GetBuild(), *element, &BmxSamples::CanvasSwatch::StaticClass()) : nullptr;
    // The script object is needed as well as the component, because its fields are written
    // directly below.
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
    {
        ErrorString("A canvas swatch could not be made.");
        return false;
    }
    // The cast holds because MakeUIObject creates the element with a RectTransform as its
    // transform.
    auto& rect = static_cast<UI::RectTransform&>(*element->GetTransform());
    // Equal minimum and maximum anchors pin the element to a single point of the canvas, which
    // makes the anchored position a plain offset from that point.
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetAnchoredPosition(position);
    auto& script = *static_cast<BmxSamples::CanvasSwatch*>(behaviour->GetInstance());
    // The script field holds a scripting object, not an engine mesh, so the mesh goes in through
    // its wrapper. The five fixture swatches share this one quad and differ in place and colour.
    script.m_Quad = static_cast<VornaEngine::Mesh*>(GetOrCreateScriptingWrapper(&quad));
    // Bytes 0 to 255 become floats 0 to 1: the plain swatch's green of 128 turns into about 0.502.
    script.m_Color = VornaEngine::Color{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
    return true;
}

// A fixture swatch: its centre from the screen's lower left corner.
bool AddFixtureSwatch(SceneContent& scene, GameObject& canvas, Mesh& quad, const CanvasSwatchPlace& place)
{
    // Places count from the lower left corner but the anchor is the canvas centre, so half the
    // screen is taken off. With a 64 pixel screen half is 32, and the plain swatch at (8, 8) gets
    // the anchored position (-24, -24). The result is in pixels only while the screen really has
    // that size.
    const float half = kCanvasFixtureScreenSize * 0.5f;
    return AddSwatch(scene, canvas, quad, Vector2f(0.5f, 0.5f), Vector2f(float(place.x) - half, float(place.y) - half), place.color);
}

// The main camera, clearing to opaque black.
Camera* AddFixtureCamera(SceneContent& scene)
{
    GameObject& gameObject = scene.CreateGameObject("Canvas Fixture Camera", nullptr, Vector3f(0.0f, 0.0f, -10.0f));
    gameObject.SetTag(kMainCameraTagValue);
    auto* camera = static_cast<Camera*>(AddComponentByClassID(gameObject, Camera::kClassID));
    if (camera == nullptr || !scene.AddHierarchy(gameObject))
        return nullptr;
    // These settings go to the camera after its object joined the scene; the returned pointer is
    // that same camera, which the camera-space canvas refers to later.
    camera->SetBackgroundColor(ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    camera->SetClearFlags(Camera::kClearSolidColor);
    return camera;
}

bool AddCanvasDrawingFixture(SceneContent& scene)
{
    Camera* camera = AddFixtureCamera(scene);
    // The sizes are half extents: 6 each way gives a 12 x 12 quad around its own centre, matching
    // swatch places that name centres.
    Mesh* quad = AddQuadMesh(scene, kCanvasSwatchQuadName, float(kCanvasSwatchHalfSize), float(kCanvasSwatchHalfSize));
    GameObject* plain = MakeCanvas("Plain Canvas", kCanvasRenderOverlay, 0);
    GameObject* front = MakeCanvas("Front Canvas", kCanvasRenderOverlay, 5);
    GameObject* back = MakeCanvas("Back Canvas", kCanvasRenderOverlay, -3);
    GameObject* onCamera = MakeCanvas("Camera Canvas", kCanvasRenderCamera, 0);
    GameObject* hidden = MakeCanvas("Hidden Canvas", kCanvasRenderOverlay, 0);
    // Made only when its canvas exists, as a null parent would turn the group into a root. This
    // also lets the check below leave out the hidden canvas: if that is null, so is the group.
    GameObject* group = hidden != nullptr ? MakeUIObject("Hidden Group", "CanvasGroup", hidden) : nullptr;
    if (camera == nullptr || quad == nullptr || plain == nullptr || front == nullptr || back == nullptr || onCamera == nullptr ||
        group == nullptr)
    {
        ErrorString("The canvas drawing fixture could not be made.");
        return false;
    }
    // A camera-space canvas is drawn through a camera, so it needs one assigned, and a distance in
    // front of it that lies within its clip range.
    UI::Canvas& cameraCanvas = *onCamera->QueryComponent<UI::Canvas>();
    cameraCanvas.SetCamera(camera);
    cameraCanvas.SetPlaneDistance(5.0f);
    group->QueryComponent<UI::CanvasGroup>()->SetAlpha(0.0f);
    // Swatches are attached before the canvases join the scene, and the first failure ends the
    // chain. The hidden swatch hangs under the group, not directly under its canvas, or the zero
    // alpha would not reach it. The front canvas is added before the back one although it sorts
    // higher. Their swatches span x 26 to 38 and 32 to 44, so in the shared strip from 32 to 38
    // the sorting order, not the order of adding, must decide which colour shows.
    return AddFixtureSwatch(scene, *plain, *quad, kCanvasPlainSwatch) && AddFixtureSwatch(scene, *front, *quad, kCanvasFrontSwatch) &&
           AddFixtureSwatch(scene, *back, *quad, kCanvasBackSwatch) && AddFixtureSwatch(scene, *onCamera, *quad, kCanvasCameraSwatch) &&
           AddFixtureSwatch(scene, *group, *quad, kCanvasHiddenSwatch) && scene.AddHierarchy(*plain) && scene.AddHierarchy(*front) &&
           scene.AddHierarchy(*back) && scene.AddHierarchy(*onCamera) && scene.AddHierarchy(*hidden);
}

// The builder gets the fixture as a list of content functions per scene; the length is computed,
// so a further function needs no other change.
const SceneContentFunction kFixtureContents[] = {&AddCanvasDrawingFixture};
const BuildScene kFixtureScenes[] = {
    {"Assets/Scenes/CanvasFixture.scene", kFixtureContents, sizeof(kFixtureContents) / sizeof(kFixtureContents[0])},
};
}

bool AddCanvasFixture(SceneContent& scene)
{
    using namespace canvascontent;
    GameObject* root = MakeUIObject(kCanvasFixtureRootName, "Canvas", nullptr);
    GameObject* group = MakeUIObject(kCanvasFixtureGroupName, "CanvasGroup", root);
    GameObject* first = MakeUIObject(kCanvasFixtureFirstElementName, "CanvasRenderer", group);
    GameObject* nested = MakeUIObject(kCanvasFixtureNestedName, "Canvas", root);
    GameObject* second = MakeUIObject(kCanvasFixtureSecondElementName, "CanvasRenderer", nested);
    // Each pointer is tested, not just the leaves: a child of a failed parent is still created, as
    // a root of its own.
    if (root == nullptr || group == nullptr || first == nullptr || nested == nullptr || second == nullptr)
    {
        ErrorString("The canvas fixture could not be made.");
        return false;
    }
    root->QueryComponent<UI::Canvas>()->SetRenderMode(kCanvasRenderOverlay);
    group->QueryComponent<UI::CanvasGroup>()->SetAlpha(kCanvasFixtureGroupAlpha);
    // Only the root is handed over; the group, the nested canvas and both elements hang below it.
    return scene.AddHierarchy(*root);
}

const BuildScene* GetCanvasDrawingFixtureScenes(size_t& outCount)
{
    // The table is static, so the returned pointer stays valid and the caller must not free it.
    // The count is in scenes, not bytes.
    outCount = sizeof(canvascontent::kFixtureScenes) / sizeof(canvascontent::kFixtureScenes[0]);
    return canvascontent::kFixtureScenes;
}
