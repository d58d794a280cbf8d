/*
 * Runs three graphics round trips at start and folds the results into one console line: a texel
 * read back through a material's texture, a tint read back through a renderer, and the size of a
 * temporary render texture. Each missing resource ends the description early with its own message,
 * so later parts run only when the earlier ones worked.
 */
#include "Tools/ContentBuilder/SampleScripts/PropLook.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
namespace
{
// Maps a channel from 0..1 to 0..255, rounding to nearest: 0.25 gives 63.75 + 0.5 = 64.25, cut to
// 64. Nothing is clamped, so the input must already be in range.
int32_t PropLookByte(float channel)
{
    return int32_t(channel * 255.0f + 0.5f);
}
}

void PropLook::Start()
{
    PrintConsole("%s\n", Describe().c_str());
}

core::string PropLook::Describe()
{
    using namespace VornaEngine;
    // Four texels, red, green, blue and white, in rows from the bottom.
    Managed::Ref<Texture2D> texture = Managed::New<Texture2D>();
    texture->ConstructWithFormat(2, 2, Texture2D::kDefaultFormat, false);
    // The array needs one colour per texel, 2 x 2 = 4, stored row after row.
    Managed::Ref<System::Array> colors = System::Array::New(Managed::ClassOf<Color>::Get(), 4);
    colors->At<Color>(0) = Color{1.0f, 0.0f, 0.0f, 1.0f};
    colors->At<Color>(1) = Color{0.0f, 1.0f, 0.0f, 1.0f};
    colors->At<Color>(2) = Color{0.0f, 0.0f, 1.0f, 1.0f};
    colors->At<Color>(3) = Color{1.0f, 1.0f, 1.0f, 1.0f};
    texture->SetPixelsDefault(colors.Get());
    texture->ApplyDefault();

    Managed::Ref<Shader> shader = Shader::Find(System::String::New("Vorna/Unlit Texture").Get());
    if (!Object::OperatorBool(shader.Get()))
        return "PropLook: the unlit texture shader is missing";
    Managed::Ref<Material> painted = Managed::New<Material>();
    painted->ConstructWithShader(shader.Get());
    painted->SetMainTexture(texture.Get());
    Managed::Ref<Texture> shown = painted->GetMainTexture();
    // The cast holds because the material was given a Texture2D just above. Texel (1, 0) is index
    // 0 * 2 + 1 = 1, the green one, so the line should show 0 255 0.
    const Color texel = static_cast<Texture2D*>(shown.Get())->GetPixel(1, 0);

    Managed::Ref<GameObject> prop = GameObject::Find(System::String::New("Sphere Prop").Get());
    if (!Object::OperatorBool(prop.Get()))
        return "PropLook: the sphere prop is missing";
    Managed::Ref<Renderer> renderer = prop->GetComponent<Renderer>();
    Managed::Ref<Material> instance = renderer->GetMaterial();
    instance->SetMainColor(Color{0.25f, 0.5f, 1.0f, 1.0f});
    // Asks the renderer again instead of reading the held instance, so the printed tint shows that
    // the change reached the renderer's own material: 0.25 0.50 1.00.
    const Color tint = renderer->GetMaterial()->GetMainColor();

    Managed::Ref<RenderTexture> temporary = RenderTexture::GetTemporarySized(64, 64);
    if (!Object::OperatorBool(temporary.Get()))
        return "PropLook: no temporary render texture";
    // The size is copied out before the release, after which the texture must no longer be used.
    const int32_t width = temporary->GetWidth();
    const int32_t height = temporary->GetHeight();
    RenderTexture::ReleaseTemporary(temporary.Get());

    return FormatString("PropLook: texel (1, 0) %d %d %d, tint %.2f %.2f %.2f on '%s', temporary %d x %d", PropLookByte(texel.r),
                        PropLookByte(texel.g), PropLookByte(texel.b), tint.r, tint.g, tint.b,
                        System::String::ToUTF8(instance->GetName().Get()).c_str(), width, height);
}
}

VORNA_CLASS_BEGIN(BmxSamples::PropLook, "BmxSamples", "PropLook", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
