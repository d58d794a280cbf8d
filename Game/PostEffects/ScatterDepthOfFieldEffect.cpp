/*
 * Blurs the parts of the image that are out of focus, by a disc blur or by sprites scattered from
 * a buffer of points. OnRenderImage limits the settings, turns the focus into a depth for the main
 * material and then takes one path: focus view, scatter at full or half size, or disc blur.
 * WriteCoc prepares the source in place before the passes that read it, so the source does not
 * survive unchanged. The steps share blurWidth, set anew each frame, and the material's offsets,
 * which hold until the next SetOffsets; the order of calls therefore matters.
 */
#include "Game/PostEffects/ScatterDepthOfFieldEffect.h"

#include <algorithm>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/PostEffects/FrameTemporaries.h"
#include "Game/PostEffects/DepthOfFieldSteps.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Vector4.h"

using VornaEngine::Camera;
using VornaEngine::Graphics;
using VornaEngine::Material;
using VornaEngine::RenderTexture;
using VornaEngine::Vector4;

namespace PostEffects
{
namespace scatterdof
{
namespace Texts = GameNames::PostEffects;

constexpr int32_t kBilinearFilter = 1;
constexpr int32_t kIndirectArguments = 256;
constexpr int32_t kPointsTopology = 5;
// The slot the point buffer is bound to while the append pass runs; that pass's shader has to
// write to the same one.
constexpr int32_t kPointTarget = 1;

// Indexes into the passes of dofMaterial's shader, so the values have to follow the order of the
// passes there. Numbers left out are passes this code does not draw with.
enum MainPass : int32_t
{
    kCocPass = 0,
    kDilatePass = 2,
    kForegroundMergePass = 3,
    kForegroundCocPass = 4,
    kCocBlurPass = 5,
    kDownsamplePass = 6,
    kScatterCompositePass = 9,
    kDiscBlurPass = 11,
    kDiscCompositePass = 12,
    kDilatedCocPass = 13,
    kBrightPass = 15,
    kVisualizePass = 16,
    kWideDiscBlurPass = 17,
    kWideDiscCompositePass = 18,
    kSmallBlurPass = 19,
    kPrepareHighPass = 20,
    kSecondBlurPass = 21,
};

// The same for bokehMaterial: the first pass fills the point buffer, the other two draw sprites
// from it for the half-size and the full-size path.
enum BokehPass : int32_t
{
    kAppendPass = 0,
    kLowSpritePass = 1,
    kHighSpritePass = 2,
};

} // namespace scatterdof

void ScatterDepthOfFieldEffect::Construct()
{
    PostEffectBase::Construct();
    visualizeFocus = false;
    focalLength = 10.0f;
    focalSize = 0.05f;
    aperture = 11.5f;
    maxBlurSize = 2.0f;
    highResolution = false;
    // Only 1 selects the scattered sprites, and only where compute shaders are available; other
    // values give the disc blur.
    blurType = 0;
    blurSampleCount = 2;
    nearBlur = false;
    foregroundOverlap = 1.0f;
    bokehThreshold = 0.5f;
    bokehSpawnHeuristic = 0.0875f;
    bokehScale = 1.2f;
    bokehIntensity = 2.5f;
    focalDistance01 = 10.0f;
    blurWidth = 1.0f;
}

bool ScatterDepthOfFieldEffect::PrepareResources()
{
    // Asks for depth, which also adds the depth bit to the camera. It refreshes computeSupported
    // as well, so it has to precede the test below.
    VerifySupport(true);
    dofMaterial = EnsureMaterial(dofShader.Get(), dofMaterial.Get());
    if (computeSupported && blurType == 1)
    {
        // A missing bokeh shader does not stop the frame under way: ReadyToDraw asks only for
        // dofMaterial, and OnRenderImage falls back to the disc blur when this one is empty.
        bokehMaterial = EnsureMaterial(bokehShader.Get(), bokehMaterial.Get());
        CreateComputeResources();
    }
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

void ScatterDepthOfFieldEffect::OnEnable()
{
    // The base's reset of effectSupported is not repeated here, because VerifySupport does it at
    // the start of each preparation.
    RequestCameraDepth(*this);
}

void ScatterDepthOfFieldEffect::OnDisable()
{
    ReleaseComputeResources();
    // The materials' flags keep the engine from unloading them as unused, so they are destroyed by
    // hand. Emptying the fields makes the next preparation build new ones.
    for (Managed::Ref<Material>* material : {&dofMaterial, &bokehMaterial})
    {
        if (VornaEngine::Object::OperatorBool(material->Get()))
            VornaEngine::Object::DestroyImmediateDefault(material->Get());
        *material = nullptr;
    }
}

void ScatterDepthOfFieldEffect::ReleaseComputeResources()
{
    for (Managed::Ref<VornaEngine::ComputeBuffer>* buffer : {&drawArgsBuffer, &pointBuffer})
    {
        // Release gives up the buffer's device memory at once instead of leaving that to the end
        // of the object. The emptied field lets a second call pass without effect and tells
        // CreateComputeResources to build the buffer again.
        if (*buffer)
            (*buffer)->Release();
        *buffer = nullptr;
    }
}

void ScatterDepthOfFieldEffect::CreateComputeResources()
{
    // Runs with every preparation in scatter mode, so each buffer is made only while its field is
    // empty.
    if (!drawArgsBuffer)
    {
        drawArgsBuffer = Managed::New<VornaEngine::ComputeBuffer>();
        // One element of 16 bytes, which is the four 32-bit integers written below.
        drawArgsBuffer->ConstructChecked(1, 16, scatterdof::kIndirectArguments);
        // Vertex count (the copied point count), one instance, first vertex and instance 0.
        Managed::Ref<System::Array> arguments = System::Array::NewOf<int32_t>(4);
        arguments->At<int32_t>(0) = 0;
        arguments->At<int32_t>(1) = 1;
        arguments->At<int32_t>(2) = 0;
        arguments->At<int32_t>(3) = 0;
        drawArgsBuffer->SetDataFromArray(arguments.Get());
    }
    if (!pointBuffer)
    {
        pointBuffer = Managed::New<VornaEngine::ComputeBuffer>();
        // The append type comes with a counter of the points written, which DrawSprites copies
        // out. The stride has to match the point structure in the shader.
        pointBuffer->ConstructChecked(kMaxPoints, kPointStride, VornaEngine::ComputeBuffer::kTypeAppend);
    }
}

float ScatterDepthOfFieldEffect::FocalDistance01(float worldDistance)
{
    return FocalDepth01(*this, worldDistance);
}

void ScatterDepthOfFieldEffect::SetOffsets(float x, float y, float z, float w)
{
    SetMaterialVector(dofMaterial.Get(), scatterdof::Texts::kOffsets, Vector4{x, y, z, w});
}

// Writes the blur amounts into the texture. When near blur is on and dilate is asked for, the
// foreground is first drawn at half size, widened along y and then along x, and handed to the last
// pass as a texture; otherwise a single pass does the work.
void ScatterDepthOfFieldEffect::WriteCoc(RenderTexture* texture, bool dilate)
{
    using namespace scatterdof;
    Material& main = gamerequire::Require(dofMaterial);
    // Clears what an earlier step may have left: the dilated path below leaves a temporary set
    // here that it has given back.
    SetMaterialTexture(&main, Texts::kForegroundTexture, nullptr);
    if (!nearBlur || !dilate)
    {
        WriteIntoItself(texture, &main, kCocPass);
        return;
    }
    RenderTexture& target = gamerequire::Require(texture);
    const int32_t w = target.GetWidth() / 2;
    const int32_t h = target.GetHeight() / 2;
    FrameTemporaries temporaries;
    RenderTexture* a = temporaries.Take(w, h, target.GetFormat());
    Graphics::BlitWithMaterialPass(texture, a, &main, kForegroundCocPass);
    // With the default overlap of 1 the foreground widens by the blur width itself; an overlap of
    // 0.5 would halve that.
    const float f = blurWidth * foregroundOverlap;
    SetOffsets(0.0f, f, 0.0f, f);
    RenderTexture* b = temporaries.Take(w, h, target.GetFormat());
    Graphics::BlitWithMaterialPass(a, b, &main, kDilatePass);
    // Given back early so that the Take below can be served with the same texture instead of a
    // third one.
    temporaries.Release(a);
    SetOffsets(f, 0.0f, 0.0f, f);
    a = temporaries.Take(w, h, target.GetFormat());
    Graphics::BlitWithMaterialPass(b, a, &main, kDilatePass);
    temporaries.Release(b);
    SetMaterialTexture(&main, Texts::kForegroundTexture, a);
    // The contents are wanted when the texture becomes the target again, as the pass below adds to
    // the image it already holds.
    target.MarkRestoreExpected();
    WriteIntoItself(texture, &main, kDilatedCocPass);
    // Held until here because the pass above still reads it as the foreground texture.
    temporaries.Release(a);
}

void ScatterDepthOfFieldEffect::SetBokehParameters(RenderTexture* blurred, RenderTexture* foregroundMask)
{
    using namespace scatterdof;
    // Used without a test because OnRenderImage enters the scatter paths only with a valid
    // bokehMaterial.
    Material& bokeh = *bokehMaterial;
    SetMaterialTexture(&bokeh, Texts::kBlurredColor, blurred);
    SetMaterialFloat(&bokeh, Texts::kSpawnHeuristic, bokehSpawnHeuristic);
    // The threshold is limited on its way to the shader and the field stays as set: 0 is sent as
    // 0.005, while the default 0.5 goes through unchanged.
    SetMaterialVector(&bokeh, Texts::kBokehParams, Vector4{bokehScale, bokehIntensity, std::clamp(bokehThreshold, 0.005f, 4.0f), blurWidth});
    // Null when near blur is off, which also removes a mask set in an earlier frame.
    SetMaterialTexture(&bokeh, Texts::kForegroundMask, foregroundMask);
}

// Widens the mask along y into spare and along x back into mask, then draws the result onto
// target. The former contents of spare are lost, so the caller has to be done with them.
void ScatterDepthOfFieldEffect::MergeDilatedForeground(RenderTexture* mask, RenderTexture* spare, RenderTexture* target)
{
    using namespace scatterdof;
    Material* main = dofMaterial.Get();
    const float f = blurWidth * foregroundOverlap;
    SetOffsets(0.0f, f, 0.0f, f);
    Graphics::BlitWithMaterialPass(mask, spare, main, kDilatePass);
    SetOffsets(f, 0.0f, 0.0f, f);
    Graphics::BlitWithMaterialPass(spare, mask, main, kDilatePass);
    Graphics::BlitWithMaterialPass(mask, target, main, kForegroundMergePass);
}

void ScatterDepthOfFieldEffect::DrawSprites(RenderTexture* target, int32_t pass)
{
    using namespace scatterdof;
    RenderTexture& sprites = gamerequire::Require(target);
    Graphics::SetRenderTarget(target);
    // Copies the number of appended points over the first argument, at offset 0, so the draw gets
    // one vertex per point without the count being read back.
    VornaEngine::ComputeBuffer::CopyCount(pointBuffer.Get(), drawArgsBuffer.Get(), 0);
    Material& bokeh = *bokehMaterial;
    bokeh.SetBufferByName(System::String::New(Texts::kPointBuffer).Get(), pointBuffer.Get());
    SetMaterialTexture(&bokeh, Texts::kMainTexture, bokehTexture.Get());
    // On a 960 by 540 target the first two values are 1 / 960 and 1 / 540, the size of one texel.
    SetMaterialVector(&bokeh, Texts::kScreenVector, Vector4{1.0f / float(sprites.GetWidth()), 1.0f / float(sprites.GetHeight()), blurWidth, 0.0f});
    // Bound after the properties are set, because the draw below is given no material and uses the
    // pass that is current.
    bokeh.SetPass(pass);
    Graphics::DrawProceduralIndirect(kPointsTopology, drawArgsBuffer.Get(), 0);
}

void ScatterDepthOfFieldEffect::ScatterHighResolution(RenderTexture* source, RenderTexture* destination)
{
    using namespace scatterdof;
    RenderTexture& image = gamerequire::Require(source);
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    const int32_t format = image.GetFormat();
    Material* main = dofMaterial.Get();
    blurWidth = std::max(blurWidth, 0.1f);
    FrameTemporaries temporaries;
    RenderTexture* d2 = temporaries.Take(width, height, format);
    RenderTexture* d3 = temporaries.Take(width, height, format);
    // The foreground is not widened here: MergeDilatedForeground does that later on the separate
    // mask.
    WriteCoc(source, false);
    RenderTexture* lo = temporaries.Take(width >> 1, height >> 1, format);
    RenderTexture* lo2 = temporaries.Take(width >> 1, height >> 1, format);
    // The bright parts are blurred along y into lo2 and along x back into lo. Ending in lo leaves
    // lo2 free for the foreground mask.
    Graphics::BlitWithMaterialPass(source, lo, main, kBrightPass);
    SetOffsets(0.0f, 1.5f, 0.0f, 1.5f);
    Graphics::BlitWithMaterialPass(lo, lo2, main, kSmallBlurPass);
    SetOffsets(1.5f, 0.0f, 0.0f, 1.5f);
    Graphics::BlitWithMaterialPass(lo2, lo, main, kSmallBlurPass);
    if (nearBlur)
        Graphics::BlitWithMaterialPass(source, lo2, main, kForegroundCocPass);
    SetBokehParameters(lo, nearBlur ? lo2 : nullptr);
    Graphics::SetRandomWriteTarget(kPointTarget, pointBuffer.Get());
    Graphics::BlitWithMaterialPass(source, d2, bokehMaterial.Get(), kAppendPass);
    // The buffer has to be unbound for writing before DrawSprites binds it for reading.
    Graphics::ClearRandomWriteTargets();
    const float w = blurWidth;
    // Comes after the append pass, which fills d2 and still reads both lo and lo2; the merge
    // overwrites lo and changes lo2.
    if (nearBlur)
        MergeDilatedForeground(lo2, lo, d2);
    Graphics::BlitWithMaterialPass(d2, d3, main, kPrepareHighPass);
    SetOffsets(w, 0.0f, 0.0f, w);
    // From here on the source serves as a third full-size texture. Its image is no longer needed,
    // since d2 carries it.
    Graphics::BlitWithMaterialPass(d2, source, main, kCocBlurPass);
    SetOffsets(0.0f, w, 0.0f, w);
    // Draws onto d3, which the prepare pass has already filled from d2, so the two blits have to
    // stay in this order.
    Graphics::BlitWithMaterialPass(source, d3, main, kSecondBlurPass);
    // The sprites go on top of the finished blur and into d3, because DrawSprites has to read the
    // size of its target.
    DrawSprites(d3, kHighSpritePass);
    Graphics::Blit(d3, destination);
}

void ScatterDepthOfFieldEffect::ScatterLowResolution(RenderTexture* source, RenderTexture* destination)
{
    using namespace scatterdof;
    RenderTexture& image = gamerequire::Require(source);
    const int32_t width = image.GetWidth();
    const int32_t format = image.GetFormat();
    Material* main = dofMaterial.Get();
    FrameTemporaries temporaries;
    RenderTexture* lo = temporaries.Take(width >> 1, image.GetHeight() >> 1, format);
    RenderTexture* lo2 = temporaries.Take(width >> 1, image.GetHeight() >> 1, format);
    const float w = blurWidth;
    WriteCoc(source, false);
    // Makes the reads of the half-size pass blend neighbouring texels instead of picking single
    // ones.
    image.SetFilterMode(kBilinearFilter);
    Graphics::BlitWithMaterialPass(source, lo, main, kDownsamplePass);
    // Half of lo, so a quarter of the image on each side: 1920 by 1080 gives 960 by 540 for lo and
    // 480 by 270 here.
    RenderTexture* s1 = temporaries.Take(lo->GetWidth() >> 1, lo->GetHeight() >> 1, format);
    RenderTexture* s2 = temporaries.Take(lo->GetWidth() >> 1, lo->GetHeight() >> 1, format);
    Graphics::BlitWithMaterialPass(lo, s1, main, kBrightPass);
    SetOffsets(0.0f, 1.5f, 0.0f, 1.5f);
    Graphics::BlitWithMaterialPass(s1, s2, main, kSmallBlurPass);
    SetOffsets(1.5f, 0.0f, 0.0f, 1.5f);
    Graphics::BlitWithMaterialPass(s2, s1, main, kSmallBlurPass);
    RenderTexture* fg = nullptr;
    if (nearBlur)
    {
        // A texture of its own, unlike in the full-size path: lo2 receives the append pass, and
        // the mask is needed up to the final composite.
        fg = temporaries.Take(width >> 1, image.GetHeight() >> 1, format);
        Graphics::BlitWithMaterialPass(source, fg, main, kForegroundCocPass);
    }
    SetBokehParameters(s1, fg);
    Graphics::SetRandomWriteTarget(kPointTarget, pointBuffer.Get());
    Graphics::BlitWithMaterialPass(lo, lo2, bokehMaterial.Get(), kAppendPass);
    Graphics::ClearRandomWriteTargets();
    // The append pass was the last to read these two, so they go back before the remaining steps.
    temporaries.Release(s1);
    temporaries.Release(s2);
    if (nearBlur)
        MergeDilatedForeground(fg, lo, lo2);
    // The blur goes along x into lo and along y back into lo2, which then holds the image the
    // sprites are drawn on.
    SetOffsets(w, 0.0f, 0.0f, w);
    Graphics::BlitWithMaterialPass(lo2, lo, main, kCocBlurPass);
    SetOffsets(0.0f, w, 0.0f, w);
    Graphics::BlitWithMaterialPass(lo, lo2, main, kCocBlurPass);
    DrawSprites(lo2, kLowSpritePass);
    SetMaterialTexture(dofMaterial.Get(), Texts::kLowResTexture, lo2);
    SetMaterialTexture(dofMaterial.Get(), Texts::kForegroundTexture, fg);
    // Converts the width from half-size to full-size texels: 1920 / 960 * 2 gives 4.
    const float scale = float(width) / float(lo2->GetWidth()) * w;
    SetOffsets(scale, scale, scale, scale);
    Graphics::BlitWithMaterialPass(source, destination, main, kScatterCompositePass);
}

void ScatterDepthOfFieldEffect::DiscBlur(RenderTexture* source, RenderTexture* destination)
{
    using namespace scatterdof;
    RenderTexture& image = gamerequire::Require(source);
    const int32_t width = image.GetWidth();
    const int32_t format = image.GetFormat();
    Material* main = dofMaterial.Get();
    image.SetFilterMode(kBilinearFilter);
    if (highResolution)
        blurWidth *= 2.0f;
    WriteCoc(source, true);
    FrameTemporaries temporaries;
    RenderTexture* lo = temporaries.Take(width >> 1, image.GetHeight() >> 1, format);
    RenderTexture* lo2 = temporaries.Take(width >> 1, image.GetHeight() >> 1, format);
    // Counts 1 and 2 share the wide blur pass, but only 2 takes the wide composite at the end;
    // other counts use the plain pass for both.
    const int32_t blurPass = blurSampleCount == 1 || blurSampleCount == 2 ? kWideDiscBlurPass : kDiscBlurPass;
    const float w = blurWidth;
    if (highResolution)
    {
        // At full size the blur goes straight to the destination, with no composite.
        SetOffsets(0.0f, w, 0.025f, w);
        Graphics::BlitWithMaterialPass(source, destination, main, blurPass);
        return;
    }
    SetOffsets(0.0f, w, 0.1f, w);
    Graphics::BlitWithMaterialPass(source, lo, main, kDownsamplePass);
    Graphics::BlitWithMaterialPass(lo, lo2, main, blurPass);
    SetMaterialTexture(dofMaterial.Get(), Texts::kLowResTexture, lo2);
    // WriteCoc has already worked the foreground into the source, and the texture it left on the
    // material has been given back.
    SetMaterialTexture(dofMaterial.Get(), Texts::kForegroundTexture, nullptr);
    const float scale = float(width) / float(lo2->GetWidth()) * w;
    SetOffsets(scale, scale, scale, scale);
    Graphics::BlitWithMaterialPass(source, destination, main, blurSampleCount == 2 ? kWideDiscCompositePass : kDiscCompositePass);
}

void ScatterDepthOfFieldEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    using namespace scatterdof;
    if (!ReadyToDraw(source, destination, {&dofMaterial}))
        return;
    // The limits are written back to the public fields, so a setting out of range stays corrected.
    // As maxBlurSize is at least 0.1, blurWidth starts at 0.1 or more too.
    aperture = std::max(0.0f, aperture);
    maxBlurSize = std::max(0.1f, maxBlurSize);
    focalSize = std::clamp(focalSize, 0.0f, 2.0f);
    blurWidth = std::max(maxBlurSize, 0.0f);
    Camera& camera = gamerequire::Require(GetComponent<Camera>());
    // A focus target takes precedence over focalLength; both are turned into the same kind of
    // depth value.
    focalDistance01 = VornaEngine::Object::OperatorBool(focusTarget.Get())
                          ? TargetDepth01(camera, *focusTarget)
                          : FocalDistance01(focalLength);
    // The default aperture of 11.5 reaches the shader as 1.15.
    SetMaterialVector(dofMaterial.Get(), Texts::kCurveParams, Vector4{1.0f, focalSize, aperture / 10.0f, focalDistance01});
    if (visualizeFocus)
    {
        // Dilated as for the disc blur, so that the view includes the widened foreground when near
        // blur is on.
        WriteCoc(source, true);
        Graphics::BlitWithMaterialPass(source, destination, dofMaterial.Get(), kVisualizePass);
        return;
    }
    // Both tests are needed: without compute shaders the material is not made, and after a switch
    // back to another blur type it may still be there.
    if (blurType == 1 && VornaEngine::Object::OperatorBool(bokehMaterial.Get()))
    {
        if (highResolution)
            ScatterHighResolution(source, destination);
        else
            ScatterLowResolution(source, destination);
        return;
    }
    DiscBlur(source, destination);
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::ScatterDepthOfFieldEffect, "PostEffects", "ScatterDepthOfFieldEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kScatterDepthOfFieldMenu);
    VORNA_FIELD(visualizeFocus).Public();
    VORNA_FIELD(focalLength).Public();
    VORNA_FIELD(focalSize).Public();
    VORNA_FIELD(aperture).Public();
    VORNA_FIELD(focusTarget).Public();
    VORNA_FIELD(maxBlurSize).Public();
    VORNA_FIELD(highResolution).Public();
    VORNA_FIELD(blurType).Public();
    VORNA_FIELD(blurSampleCount).Public();
    VORNA_FIELD(nearBlur).Public();
    VORNA_FIELD(foregroundOverlap).Public();
    VORNA_FIELD(dofShader).Public();
    VORNA_FIELD(dofMaterial);
    VORNA_FIELD(bokehShader).Public();
    VORNA_FIELD(bokehMaterial);
    VORNA_FIELD(bokehThreshold).Public();
    VORNA_FIELD(bokehSpawnHeuristic).Public();
    VORNA_FIELD(bokehTexture).Public();
    VORNA_FIELD(bokehScale).Public();
    VORNA_FIELD(bokehIntensity).Public();
    // From here to blurWidth the fields are not Public: they hold working state that the code
    // computes or builds itself.
    VORNA_FIELD(focalDistance01);
    VORNA_FIELD(drawArgsBuffer);
    VORNA_FIELD(pointBuffer);
    VORNA_FIELD(blurWidth);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(ReleaseComputeResources);
    VORNA_METHOD(CreateComputeResources);
    VORNA_METHOD(FocalDistance01);
    VORNA_METHOD(WriteCoc);
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END
