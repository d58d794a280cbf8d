#include "Tools/ContentBuilder/Scenes/RidingCameraContent.h"

#include "Game/GameNames.h"
#include "Game/World/Cameras/CameraRig.h"
#include "Game/World/Cameras/CameraStretch.h"
#include "Game/World/Cameras/ChaseCamera.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Game/World/Cameras/RiderCamera.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseContent.h"
#include "Tools/ContentBuilder/Scenes/RidingCourseLayouts.h"
#include "Tools/ContentBuilder/Scenes/RidingPhotoSpotContent.h"

namespace ridingcameracontent
{
namespace Scene = GameNames::RidingScene;

// The chase view: the rig turned so that the camera stands behind the rider's line and beside
// it, looking along the run ahead; the holder's depth behind the pan and its first height; the
// camera looking down a little, so the horizon and the sky stay in the frame's top part. The
// narrow view keeps the rider large when the rig pulls back with speed (by the average speed in
// metres): at the holder's depth the rider and bike fill about a third of the frame's height,
// pulled back at full speed about a sixth.
constexpr float kTurnDegrees = 55.0f;
constexpr float kDistance = 10.0f;
constexpr float kHolderHeight = 2.5f;
constexpr float kPitchDegrees = 9.0f;
constexpr float kFieldOfView = 26.0f;
constexpr float kDegreesToRadians = 0.017453292f;
// The halt focus stands short of the wall, where a stalled run ends.
constexpr float kHaltFocusBeforeWall = 8.0f;

// The trackside cameras: on a stretch of a course the view cuts from the chase camera to one
// beside the run and back after it. Area2's drop is seen by the rig from the viewer's side a
// little behind, the rider on the left third with the landing ahead of it; Area4's bowl by the
// rider camera broadside from farther off, the whole dip in view. Both come after the first
// pieces, where the chase camera shows the run ahead.
enum class Trackside
{
    kCameraRig,
    kRiderCamera,
};
struct Stretch
{
    int32_t layout;
    int32_t piece;
    Trackside camera;
};
constexpr Stretch kStretches[] = {{1, 3, Trackside::kCameraRig}, {3, 2, Trackside::kRiderCamera}};
static_assert(ridingcourses::kLayouts[1].pieces[3].kind == ridingcourses::PieceKind::kDrop);
static_assert(ridingcourses::kLayouts[3].pieces[2].kind == ridingcourses::PieceKind::kBowl);
// The stretch starts this far before its piece and ends this far past it.
constexpr float kStretchBefore = 3.0f;
constexpr float kStretchAfter = 6.0f;
// The rider camera's place from the rider's start, looking across the run and down: its follow
// keeps the rider at three quarters of the view's height, so the camera stands some metres above
// it and sees over the bowl's near rim into the dip.
const Vector3f kRiderCameraOffset(0.0f, 5.0f, -24.0f);
constexpr float kRiderCameraPitchDegrees = 20.0f;

const Stretch* FindStretch(const ridingcourses::Layout& layout)
{
    for (const Stretch& stretch : kStretches)
        if (&ridingcourses::kLayouts[stretch.layout] == &layout)
            return &stretch;
    return nullptr;
}

// The follow script of the trackside camera: a rig on a kinematic body of its own, or the rider
// camera with its second halt focus.
bool AddTracksideFollow(SceneContent& scene, GameObject& object, Trackside kind, float courseLength)
{
    if (kind == Trackside::kCameraRig)
    {
        auto* body = static_cast<Rigidbody*>(AddComponentByClassID(object, Rigidbody::kClassID));
        if (body == nullptr)
            return false;
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        // Moved in the frame's late pass, drawn from the steps' poses: interpolated, it moves
        // every frame.
        body->SetInterpolation(1);
        return AddContentScriptOf<CameraRig>(scene.GetBuild(), object) != nullptr;
    }
    GameObject& focus = scene.CreateGameObject(GameNames::Cameras::kSecondHaltFocus, nullptr, Vector3f(courseLength - kHaltFocusBeforeWall, 0.0f, 0.0f));
    return scene.AddHierarchy(focus) && AddContentScriptOf<RiderCamera>(scene.GetBuild(), object) != nullptr;
}

// The course's trackside camera, if it has a stretch: tagged as a main camera (it is the main
// camera while it has the view), built switched off, drawing what the chase camera draws but the
// photo's flash before the chase camera's eye.
bool AddTracksideCamera(SceneContent& scene, float courseLength)
{
    const ridingcourses::Layout* layout = RidingCourseOf(scene);
    const Stretch* stretch = layout != nullptr ? FindStretch(*layout) : nullptr;
    if (stretch == nullptr)
        return true;
    const bool rig = stretch->camera == Trackside::kCameraRig;
    const Vector3f start(GameNames::Course::kRiderStartX, GameNames::Course::kRiderStartHeight, 0.0f);
    GameObject& object = scene.CreateGameObject(rig ? GameNames::Cameras::kTracksideCameraRig : GameNames::Cameras::kTracksideRiderCamera, nullptr,
                                                rig ? start : start + kRiderCameraOffset);
    object.SetActive(false);
    object.SetTag(kMainCameraTagValue);
    if (!rig)
        object.GetTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(kRiderCameraPitchDegrees * kDegreesToRadians, 0.0f, 0.0f)));
    auto* camera = static_cast<Camera*>(AddComponentByClassID(object, Camera::kClassID));
    if (camera == nullptr || !AddTracksideFollow(scene, object, stretch->camera, courseLength))
        return false;
    camera->SetEnabled(false);
    camera->SetClearFlags(Camera::kClearSkybox);
    camera->SetCullingMask(~((1u << GameNames::DataFolder::kUILayer) | (1u << ridingphotospot::kFlashLayer)));
    auto* handOver = AddContentScriptOf<CameraStretch>(scene.GetBuild(), object);
    if (handOver == nullptr)
        return false;
    const ridingcourses::Piece& piece = layout->pieces[stretch->piece];
    handOver->fromX = piece.x - kStretchBefore;
    handOver->toX = piece.x + piece.length + kStretchAfter;
    handOver->resetMessage = System::String::New(rig ? GameNames::Cameras::kCameraRigReset : GameNames::Cameras::kRiderCameraReset);
    object.SetActive(true);
    return scene.AddHierarchy(object);
}

Camera* AddMainCamera(SceneContent& scene, GameObject& holder, CurveAnimator*& outAnimator)
{
    GameObject& eye = scene.CreateGameObject(kMainCameraName, &holder, Vector3f(0.0f, 0.0f, 0.0f));
    eye.SetTag(kMainCameraTagValue);
    // Switched off before it wakes: it has no image to refresh.
    eye.SetActive(false);
    eye.GetTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(kPitchDegrees * kDegreesToRadians, 0.0f, 0.0f)));
    auto* camera = static_cast<Camera*>(AddComponentByClassID(eye, Camera::kClassID));
    auto* animator = AddComponentByClassID(eye, AudioListener::kClassID) != nullptr
                         ? AddContentScriptOf<CurveAnimator>(scene.GetBuild(), eye)
                         : nullptr;
    if (camera == nullptr || animator == nullptr)
        return nullptr;
    camera->SetFieldOfView(kFieldOfView);
    animator->SetEnabled(false);
    animator->playOnStart = false;
    eye.SetActive(true);
    outAnimator = animator;
    return camera;
}
}

CurveAnimator* AddRidingCamera(SceneContent& scene, float courseLength)
{
    using namespace ridingcameracontent;
    GameObject& focus = scene.CreateGameObject(GameNames::Cameras::kHaltFocus, nullptr, Vector3f(courseLength - kHaltFocusBeforeWall, 1.0f, 0.0f));
    // The rig wakes once its transforms are set (the rider and the focus exist by then).
    GameObject& root = scene.CreateGameObject(GameNames::Bike::kChaseCameraObject, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    root.SetActive(false);
    GameObject& pan = scene.CreateGameObject(Scene::kCameraPan, &root, Vector3f(GameNames::Course::kRiderStartX, 0.0f, 0.0f));
    GameObject& turn = scene.CreateGameObject(Scene::kCameraTurn, &pan, Vector3f(0.0f, 0.0f, 0.0f));
    turn.GetTransform()->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, kTurnDegrees * kDegreesToRadians, 0.0f)));
    GameObject& holder = scene.CreateGameObject(Scene::kCameraHolder, &turn, Vector3f(0.0f, kHolderHeight, -kDistance));
    CurveAnimator* animator = nullptr;
    Camera* camera = AddMainCamera(scene, holder, animator);
    auto* chase = camera != nullptr ? AddContentScriptOf<ChaseCamera>(scene.GetBuild(), root) : nullptr;
    if (chase == nullptr)
    {
        ErrorString("The chase camera rig could not be made.");
        return nullptr;
    }
    chase->pan = ScriptingWrapperOf<VornaEngine::Transform>(*pan.GetTransform());
    chase->rig = ScriptingWrapperOf<VornaEngine::Transform>(*turn.GetTransform());
    chase->holder = ScriptingWrapperOf<VornaEngine::Transform>(*holder.GetTransform());
    chase->viewCamera = ScriptingWrapperOf<VornaEngine::Camera>(*camera);
    chase->distance = kDistance;
    root.SetActive(true);
    if (!scene.AddHierarchy(focus) || !scene.AddHierarchy(root))
        return nullptr;
    if (!AddTracksideCamera(scene, courseLength))
    {
        ErrorString(FormatString("The trackside camera of '%s' could not be made.", scene.GetName().c_str()).c_str());
        return nullptr;
    }
    return animator;
}
