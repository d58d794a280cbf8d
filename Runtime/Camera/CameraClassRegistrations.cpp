#include "Runtime/Camera/CameraClassRegistrations.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/FlareLayer.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"

void InvokeCameraClassRegistrations()
{
    Camera::StaticRegisterClassID();
    GraphicsSettings::StaticRegisterClassID();
    FlareLayer::StaticRegisterClassID();
    Light::StaticRegisterClassID();
    RenderSettings::StaticRegisterClassID();
}
