#include "Runtime/Camera/RendererClassRegistrations.h"

#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/MeshRenderer.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/SkinnedMeshRenderer.h"

void InvokeRendererClassRegistrations()
{
    Renderer::StaticRegisterClassID();
    LightmapSettings::StaticRegisterClassID();
    MeshRenderer::StaticRegisterClassID();
    SkinnedMeshRenderer::StaticRegisterClassID();
}
