#include "Runtime/Camera/RendererClassRegistrations.h"

#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/LineRenderer.h"
#include "Runtime/Camera/MeshRenderer.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/SkinnedMeshRenderer.h"
#include "Runtime/Camera/SpriteRenderer.h"
#include "Runtime/Camera/TrailRenderer.h"

void InvokeRendererClassRegistrations()
{
    Renderer::StaticRegisterClassID();
    TrailRenderer::StaticRegisterClassID();
    LineRenderer::StaticRegisterClassID();
    LightmapSettings::StaticRegisterClassID();
    MeshRenderer::StaticRegisterClassID();
    SkinnedMeshRenderer::StaticRegisterClassID();
    SpriteRenderer::StaticRegisterClassID();
}
