/*
 * Runs the class-ID registration of Renderer first, then of the trail, line, mesh, skinned mesh
 * and sprite renderers, with LightmapSettings among them; a further class needs its own line here
 * to be registered by this call.
 */
#include "Runtime/Camera/RendererClassRegistrations.h"

#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Camera/Renderers/SpriteRenderer.h"
#include "Runtime/Camera/Renderers/TrailRenderer.h"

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
