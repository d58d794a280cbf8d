#include "Runtime/Camera/CameraClassRegistrations.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/MeshRenderer.h"
#include "Runtime/Camera/Renderer.h"

void InvokeCameraClassRegistrations()
{
    Camera::StaticRegisterClassID();
    GraphicsSettings::StaticRegisterClassID();
    Renderer::StaticRegisterClassID();
    MeshRenderer::StaticRegisterClassID();
}
