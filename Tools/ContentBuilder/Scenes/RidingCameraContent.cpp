#include "Tools/ContentBuilder/Scenes/RidingCameraContent.h"

#include "Game/GameNames.h"
#include "Game/World/ChaseCamera.h"
#include "Game/World/CurveAnimator.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"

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
    return scene.AddHierarchy(focus) && scene.AddHierarchy(root) ? animator : nullptr;
}
