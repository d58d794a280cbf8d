#include "Runtime/Camera/CameraClassRegistrations.h"

#include "Runtime/Camera/GraphicsSettings.h"

void InvokeCameraClassRegistrations()
{
    GraphicsSettings::StaticRegisterClassID();
}
