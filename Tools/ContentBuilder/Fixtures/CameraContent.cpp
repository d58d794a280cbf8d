/*
 * Extends the lit fixture's camera object with a GUILayer, two sample scripts and a raycaster,
 * then hands it to the scene.
 */
#include "Tools/ContentBuilder/Fixtures/CameraContent.h"

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Text/GUILayer.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/UI/Events/PhysicsRaycaster.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/LitFixtureContent.h"
#include "Tools/ContentBuilder/SampleScripts/CameraPointer.h"
#include "Tools/ContentBuilder/SampleScripts/ScreenTint.h"

bool AddMainCamera(SceneContent& scene)
{
    Camera* camera = MakeLitFixtureCamera(scene, kMainCameraName);
    // The operands run left to right and stop at the first null. The camera is tested first
    // because the later ones dereference it, and a failure at any step keeps the object from
    // reaching AddHierarchy.
    if (camera == nullptr || AddComponentByClassID(camera->GetGameObject(), GUILayer::kClassID) == nullptr ||
        AddContentScriptComponent(scene.GetBuild(), camera->GetGameObject(), &BmxSamples::CameraPointer::StaticClass()) == nullptr ||
        AddContentScriptComponent(scene.GetBuild(), camera->GetGameObject(), &BmxSamples::ScreenTint::StaticClass()) == nullptr ||
        AddContentScriptOf<VornaEngine::UI::PhysicsRaycaster>(scene.GetBuild(), camera->GetGameObject()) == nullptr)
    {
        ErrorString("The main camera could not be added.");
        return false;
    }
    // Reached only with the four added components in place, so the result now depends on the scene
    // alone.
    return scene.AddHierarchy(camera->GetGameObject());
}
