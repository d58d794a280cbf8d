/*
 * Puts the camera object together at the scene's root with its tag, GUI layer and pointer script.
 * The scene is given the hierarchy only once every component is in place.
 */
#include "Tools/ContentBuilder/CameraContent.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Text/GUILayer.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/ContentScripts.h"
#include "Tools/ContentBuilder/SampleScripts/CameraPointer.h"
#include "Tools/ContentBuilder/SceneContent.h"

bool AddMainCamera(SceneContent& scene)
{
    GameObject& gameObject = scene.CreateGameObject(kMainCameraName, nullptr, kMainCameraPosition);
    gameObject.SetTag(kMainCameraTagValue);
    auto* camera = static_cast<Camera*>(AddComponentByClassID(gameObject, Camera::kClassID));
    // The checks stop at the first failure, so later components are not tried, and the camera
    // pointer is used only after them.
    if (camera == nullptr || AddComponentByClassID(gameObject, GUILayer::kClassID) == nullptr ||
        AddContentScriptComponent(scene.GetBuild(), gameObject, &BmxSamples::CameraPointer::StaticClass()) == nullptr)
    {
        ErrorString("The main camera could not be added.");
        return false;
    }
    camera->SetFarClipPlane(kMainCameraFarPlane);
    return scene.AddHierarchy(gameObject);
}
