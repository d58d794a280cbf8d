#include "Runtime/Camera/CameraClassRegistrations.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/FlareLayer.h"
#include "Runtime/Camera/GraphicsSettings.h"

void InvokeCameraClassRegistrations()
{
    Camera::StaticRegisterClassID();
    GraphicsSettings::StaticRegisterClassID();
    FlareLayer::StaticRegisterClassID();
}
