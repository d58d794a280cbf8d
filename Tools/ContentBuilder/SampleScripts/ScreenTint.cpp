/*
 * Filters the camera's image through one material that is built on first use and kept in
 * m_Material for the images after it.
 */
#include "Tools/ContentBuilder/SampleScripts/ScreenTint.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
void ScreenTint::OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination)
{
    using namespace VornaEngine;
    // Later images skip this block, so the shader lookup and the colour setting are not repeated
    // each frame.
    if (!Object::OperatorBool(m_Material.Get()))
    {
        Managed::Ref<Shader> shader = Shader::Find(System::String::New("Vorna/Image Tint").Get());
        m_Material = Managed::New<Material>();
        m_Material->ConstructWithShader(shader.Get());
        m_Material->SetMainColor(kScreenTintColor);
    }
    // With the tint's blue of 0.75, a source blue of 0.8 comes out as 0.6.
    Graphics::BlitWithMaterial(source, destination, m_Material.Get());
}
}

VORNA_CLASS_BEGIN(BmxSamples::ScreenTint, "BmxSamples", "ScreenTint", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Material);
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END
