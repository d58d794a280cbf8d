/*
 * Registers six camera, lighting and rendering-settings classes, one call each in a fixed
 * sequence; a new class of this group needs its include and its own call added here.
 */
#include "Runtime/Camera/CameraClassRegistrations.h"

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/FlareLayer.h"
#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/Projector.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"

void InvokeCameraClassRegistrations()
{
    Camera::StaticRegisterClassID();
    GraphicsSettings::StaticRegisterClassID();
    FlareLayer::StaticRegisterClassID();
    Light::StaticRegisterClassID();
    RenderSettings::StaticRegisterClassID();
    Projector::StaticRegisterClassID();
}
