/*
 * Registers the camera found on the layer's game object with the flare manager in AddToManager and
 * unregisters it in RemoveFromManager. The camera is looked up anew each time, and without one
 * neither call registers or unregisters anything.
 */
#include "Runtime/Camera/Cameras/FlareLayer.h"

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Lighting/FlareManager.h"
#include "Runtime/Core/GameObject.h"

IMPLEMENT_OBJECT_CLASS(FlareLayer, nullptr, nullptr, nullptr)

namespace flarelayer
{
Camera* CameraOf(const FlareLayer& layer)
{
    GameObject* gameObject = layer.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->QueryComponentByClassID(Camera::kClassID)) : nullptr;
}
} // namespace flarelayer

FlareLayer::FlareLayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

FlareLayer::~FlareLayer() = default;

void FlareLayer::AddToManager()
{
    if (Camera* camera = flarelayer::CameraOf(*this))
        GetFlareManager().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    // Removal is skipped when TryGetFlareManager returns null.
    FlareManager* manager = TryGetFlareManager();
    Camera* camera = flarelayer::CameraOf(*this);
    if (manager != nullptr && camera != nullptr)
        manager->RemoveCamera(*camera);
}
