#include "Classes/Registrations/ModuleConnections.h"

#include "Classes/Input/MotionSensors.h"
#include "Classes/Input/TouchInput.h"
#include "Platform/Video/MediaPlayer.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Camera/ScriptBindings/CameraBindings.h"
#include "Runtime/CloudServices/ConnectDeviceSources.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"

namespace
{
void SetBuiltinMesh(Vorna::Component& meshFilter, const char* fileName)
{
    Object* mesh = GetBuiltinResourceManager().GetResource(Mesh::kClassID, fileName);
    static_cast<MeshFilter&>(meshFilter).SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
}

void SetCapsuleHeight(Vorna::Component& capsuleCollider, float height)
{
    static_cast<CapsuleCollider&>(capsuleCollider).SetHeight(height);
}

void SetDefaultMaterial(Vorna::Component& renderer)
{
    Material* material = Material::GetDefaultStandardMaterial();
    auto& target = static_cast<Renderer&>(renderer);
    target.SetMaterialCount(1);
    target.SetMaterial(0, material != nullptr ? material->GetInstanceID() : 0);
}

const PrimitiveCallbacks kCallbacks = {&SetBuiltinMesh, &SetCapsuleHeight, &SetDefaultMaterial};

bool IsRendererVisible(Object& renderer)
{
    return static_cast<Renderer&>(renderer).IsVisible();
}

// The analytics device details ask the shell about its sensors; it has no compass to answer for.
VornaEngine::Connect::ConnectSensorQueries MakeSensorQueries()
{
    VornaEngine::Connect::ConnectSensorQueries queries;
    queries.gyroscope = &IsGyroAvailable;
    queries.multipleTouch = &IsMultipleTouchEnabled;
    queries.touchPressure = &IsTouchPressureSupported;
    return queries;
}
const VornaEngine::Connect::ConnectSensorQueries kSensorQueries = MakeSensorQueries();
}

void InstallModuleConnections()
{
    SetPrimitiveCallbacks(&kCallbacks);
    Animation::SetRendererVisibilityQuery(&IsRendererVisible);
    // Movies play their sound through the audio manager's sound system.
    MediaPlayer::SetSoundSystemSource(&GetFMODSystem);
    VornaEngine::Connect::SetConnectSensorQueries(&kSensorQueries);
    // Cameras fire their managed frame events, and scripts with an image method join their
    // camera's image effects.
    InstallManagedCameraCallbacks();
}
