/*
 * Feeds a canvas renderer directly at start, from a mesh and a colour held in the script's fields.
 */
#include "Tools/ContentBuilder/SampleScripts/CanvasSwatch.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
void CanvasSwatch::Start()
{
    // The result is used without a check, so the object must carry a CanvasRenderer.
    Managed::Ref<VornaEngine::CanvasRenderer> renderer = GetComponent<VornaEngine::CanvasRenderer>();
    renderer->SetMesh(m_Quad.Get());
    Managed::Ref<VornaEngine::Material> material = VornaEngine::Canvas::GetDefaultCanvasMaterial();
    // White is 1 in each channel, so multiplying by it leaves the script's colour unchanged.
    Managed::Ref<VornaEngine::Texture2D> white = VornaEngine::Texture2D::GetWhiteTexture();
    renderer->SetMaterialAndTexture(material.Get(), white.Get());
    renderer->SetColor(m_Color);
}
}

// Both fields are registered so that stored values can reach them before Start reads them.
VORNA_CLASS_BEGIN(BmxSamples::CanvasSwatch, "BmxSamples", "CanvasSwatch", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Quad).Public();
    VORNA_FIELD(m_Color).Public();
    VORNA_METHOD(Start);
VORNA_CLASS_END
