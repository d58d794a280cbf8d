// The class registrations of a test program that draws through cameras: the core, transform,
// graphics, shader, mesh, camera and renderer classes. Each program registers what else it
// needs after these.
#pragma once

#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"

inline void RegisterDrawingClassesForTests()
{
    InvokeCoreClassRegistrations();
    InvokeTransformClassRegistrations();
    InvokeGraphicsClassRegistrations();
    InvokeShadersClassRegistrations();
    InvokeMeshClassRegistrations();
    InvokeCameraClassRegistrations();
    InvokeRendererClassRegistrations();
}
