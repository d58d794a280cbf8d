/*
 * Lays film grain over the image as a grid of quads, each showing a randomly chosen spot of a
 * noise texture. OnRenderImage checks the inputs, picks the standard or the compute-capable
 * material and sets its values, then DrawGrain either draws the grid straight to the destination
 * or draws it into a smaller texture and composites that. DrawNoiseGrid emits the quads for both
 * routes. The material has to be fully set up before the grid is drawn, and the soft route
 * afterwards reuses its noise texture slot for the small grid.
 */
#include "Game/PostEffects/NoiseAndGrainEffect.h"

#include <algorithm>
#include <cmath>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/PostEffects/FrameTemporaries.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector4.h"

using VornaEngine::GL;
using VornaEngine::Material;
using VornaEngine::RenderTexture;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace PostEffects
{
namespace noiseandgrain
{
namespace Texts = GameNames::PostEffects;

constexpr int32_t kRepeat = 0;
// The standard material: the grid, the soft composite and the grid at low resolution.
constexpr int32_t kGridPass = 0;
// The soft passes work as a pair: the soft grid pass fills the small texture, and the composite
// pass then reads it.
constexpr int32_t kSoftCompositePass = 1;
constexpr int32_t kSoftGridPass = 2;
// The compute-capable material: colour and monochrome grids, both at low resolution, the composite.
constexpr int32_t kComputeColourPass = 0;
constexpr int32_t kComputeMonochromePass = 1;
constexpr int32_t kComputeSoftColourPass = 2;
constexpr int32_t kComputeSoftMonochromePass = 3;
constexpr int32_t kComputeSoftCompositePass = 4;

// Widens a vector for the material setters, with w left at zero.
Vector4 Extended(const Vector3& v)
{
    return Vector4{v.x, v.y, v.z, 0.0f};
}
} // namespace noiseandgrain

// The side of a grid tile in source pixels, shared by all instances. A smaller value means more
// quads: halving it roughly quadruples their number.
float NoiseAndGrainEffect::tileSize = 64.0f;

void NoiseAndGrainEffect::Construct()
{
    PostEffectBase::Construct();
    intensityMultiplier = 0.25f;
    generalIntensity = 0.5f;
    blackIntensity = 1.0f;
    whiteIntensity = 1.0f;
    midGrey = 0.2f;
    computeGrain = false;
    softness = 0.0f;
    monochrome = false;
    channelIntensities = Vector3{1.0f, 1.0f, 1.0f};
    channelTiling = Vector3{64.0f, 64.0f, 64.0f};
    monochromeTiling = 64.0f;
    noiseFilterMode = 1;
}

// The compute material is requested only when it is both wanted and supported, so its field can be
// empty; OnRenderImage tests for that before using it.
bool NoiseAndGrainEffect::PrepareResources()
{
    VerifySupport(false);
    noiseMaterial = EnsureMaterial(noiseShader.Get(), noiseMaterial.Get());
    if (computeGrain && computeSupported)
        computeNoiseMaterial = EnsureMaterial(computeNoiseShader.Get(), computeNoiseMaterial.Get());
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

void NoiseAndGrainEffect::SetToneParameters(Material* material, const Vector3& perChannel)
{
    using namespace noiseandgrain;
    SetMaterialVector(material, Texts::kNoisePerChannel, Extended(perChannel));
    // Holds the mid grey and the slopes on either side of it: 0.2 gives 0.2, 1 / 0.8 = 1.25 and -1
    // / 0.2 = -5.
    SetMaterialVector(material, Texts::kMidGrey, Vector4{midGrey, 1.0f / (1.0f - midGrey), -1.0f / midGrey, 0.0f});
    // intensityMultiplier scales all the amounts together: the defaults 0.5, 1 and 1 times 0.25
    // become 0.125, 0.25 and 0.25.
    SetMaterialVector(material, Texts::kNoiseAmount, Vector4{generalIntensity, blackIntensity, whiteIntensity, 0.0f} * intensityMultiplier);
}

// The caller chooses the passes, so one routine serves both materials. Softness at or near zero
// takes the direct route and needs no temporary texture.
void NoiseAndGrainEffect::DrawGrain(RenderTexture* source, RenderTexture* destination, Material* material, int32_t gridPass, int32_t softGridPass,
                                    int32_t compositePass)
{
    if (softness <= VornaEngine::Mathf::Epsilon)
    {
        DrawNoiseGrid(source, destination, material, noiseTexture.Get(), gridPass);
        return;
    }
    RenderTexture& image = gamerequire::Require(source);
    FrameTemporaries temporaries;
    // Softness shrinks both sides, and fractions are cut off: 0.5 turns 1920 by 1080 into 960 by
    // 540.
    RenderTexture* soft = temporaries.Take(int32_t(float(image.GetWidth()) * (1.0f - softness)), int32_t(float(image.GetHeight()) * (1.0f - softness)),
                                           kDefaultFrameFormat);
    // The source is still passed in, so the tile count follows the full image and not the smaller
    // target.
    DrawNoiseGrid(source, soft, material, noiseTexture.Get(), softGridPass);
    // This must follow the grid, which samples the real noise from the same slot. OnRenderImage
    // binds the noise texture again on the next frame.
    SetMaterialTexture(material, noiseandgrain::Texts::kNoiseTexture, soft);
    VornaEngine::Graphics::BlitWithMaterialPass(source, destination, material, compositePass);
}

void NoiseAndGrainEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    using namespace noiseandgrain;
    const bool ready = ReadyToDraw(source, destination, {&noiseMaterial});
    // Without a noise texture the image is copied through unchanged, but only if the effect was
    // ready. The warning is logged in either case, on every such frame.
    if (!VornaEngine::Object::OperatorBool(noiseTexture.Get()))
    {
        if (ready)
            VornaEngine::Graphics::Blit(source, destination);
        VornaEngine::Debug::LogWarningMessageWithContext(System::String::New(Texts::kNoNoiseTexture).Get(), GetTransform().Get());
        return;
    }
    if (!ready)
        return;
    // The cap keeps the size factor in DrawGrain at about 0.01 or more. The clamped value is
    // stored back in the field.
    softness = std::clamp(softness, 0.0f, 0.99f);
    // Monochrome grain weighs the channels equally and ignores channelIntensities.
    const Vector3 perChannel = monochrome ? Vector3{1.0f, 1.0f, 1.0f} : channelIntensities;
    // If the compute material is missing, the code falls through to the standard one, which
    // ReadyToDraw was given to check. This route sets neither the tiling nor the texture's wrap
    // and filter modes.
    if (computeGrain && computeSupported && VornaEngine::Object::OperatorBool(computeNoiseMaterial.Get()))
    {
        Material* material = computeNoiseMaterial.Get();
        // The frame count gives the shader a value that changes from frame to frame.
        SetMaterialFloat(material, Texts::kNoiseTime, float(VornaEngine::Time::GetFrameCount()));
        SetMaterialTexture(material, Texts::kNoiseTexture, noiseTexture.Get());
        SetToneParameters(material, perChannel);
        DrawGrain(source, destination, material, monochrome ? kComputeMonochromePass : kComputeColourPass,
                  monochrome ? kComputeSoftMonochromePass : kComputeSoftColourPass, kComputeSoftCompositePass);
        return;
    }
    Material* material = noiseMaterial.Get();
    // Wrap and filter are set on the texture itself, so other users of the same texture see them
    // too.
    noiseTexture->SetWrapMode(kRepeat);
    noiseTexture->SetFilterMode(noiseFilterMode);
    SetMaterialTexture(material, Texts::kNoiseTexture, noiseTexture.Get());
    const Vector3 tiling = monochrome ? Vector3{1.0f, 1.0f, 1.0f} * monochromeTiling : channelTiling;
    SetMaterialVector(material, Texts::kNoiseTiling, Extended(tiling));
    SetToneParameters(material, perChannel);
    DrawGrain(source, destination, material, kGridPass, kSoftGridPass, kSoftCompositePass);
}

// Covers the unit square with quads one tile wide, starting at the origin. At 1920 by 1080 and a
// tile size of 64, a step is 1/30 across and about 0.059 up, so 17 rows are needed and the last
// one reaches past the edge.
void NoiseAndGrainEffect::DrawNoiseGrid(RenderTexture* source, RenderTexture* dest, Material* material, VornaEngine::Texture2D* noise, int32_t pass)
{
    // Immediate drawing goes to the active target, so dest is made active before any quad is
    // emitted.
    RenderTexture::SetActive(dest);
    VornaEngine::Texture2D& noiseImage = gamerequire::Require(noise);
    RenderTexture& image = gamerequire::Require(source);
    Material& target = gamerequire::Require(material);
    const float noiseSize = float(noiseImage.GetWidth());
    const float tilesAcross = float(image.GetWidth()) / tileSize;
    target.SetTextureByName(System::String::New(GameNames::PostEffects::kMainTexture).Get(), source);
    GL::PushMatrix();
    GL::LoadOrtho();
    const float aspect = float(image.GetWidth()) / float(image.GetHeight());
    const float stepX = 1.0f / tilesAcross;
    // Multiplying by the aspect keeps the tiles square in pixels although both axes run from 0 to
    // 1.
    const float stepY = stepX * aspect;
    // noiseSize is this same width, so the ratio is 1 and span comes to one texel, for example
    // 1/64 on a texture 64 wide.
    const float texTile = noiseSize / float(noiseImage.GetWidth());
    const float span = (1.0f / noiseSize) * texTile;
    // The pass is activated after the source texture is bound and before the quads begin, so that
    // they are drawn with these settings.
    target.SetPass(pass);
    GL::BeginPrimitives(GL::kQuads);
    float x = 0.0f;
    do
    {
        float y = 0.0f;
        do
        {
            // Rounding down snaps the random spot to a texel edge: 0.37 on a width of 64 becomes
            // 23/64. The row below uses the width as well, so it lines up with texel rows only on
            // a square texture.
            const float u = std::floor(noiseSize * VornaEngine::Random::Range(0.0f, 1.0f)) / noiseSize;
            const float v = std::floor(noiseSize * VornaEngine::Random::Range(0.0f, 1.0f)) / noiseSize;
            GL::MultiTexCoord2(0, u, v);
            // The second coordinate set runs from 0 to 1 across every quad, whatever spot of the
            // noise was picked.
            GL::MultiTexCoord2(1, 0.0f, 0.0f);
            GL::Vertex3(x, y, 0.1f);
            GL::MultiTexCoord2(0, u + span, v);
            GL::MultiTexCoord2(1, 1.0f, 0.0f);
            GL::Vertex3(x + stepX, y, 0.1f);
            GL::MultiTexCoord2(0, u + span, v + span);
            GL::MultiTexCoord2(1, 1.0f, 1.0f);
            GL::Vertex3(x + stepX, y + stepY, 0.1f);
            GL::MultiTexCoord2(0, u, v + span);
            GL::MultiTexCoord2(1, 0.0f, 1.0f);
            GL::Vertex3(x, y + stepY, 0.1f);
            y += stepY;
        } while (y < 1.0f);
        x += stepX;
    } while (x < 1.0f);
    GL::End();
    // Restores the matrices that LoadOrtho replaced, so it has to stay paired with the push above.
    GL::PopMatrix();
}
} // namespace PostEffects

// tileSize, SetToneParameters and DrawGrain are not registered here, and the two materials are the
// only fields not marked Public.
VORNA_CLASS_BEGIN(PostEffects::NoiseAndGrainEffect, "PostEffects", "NoiseAndGrainEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kNoiseAndGrainMenu);
    VORNA_FIELD(intensityMultiplier).Public();
    VORNA_FIELD(generalIntensity).Public();
    VORNA_FIELD(blackIntensity).Public();
    VORNA_FIELD(whiteIntensity).Public();
    VORNA_FIELD(midGrey).Public();
    VORNA_FIELD(computeGrain).Public();
    VORNA_FIELD(softness).Public();
    VORNA_FIELD(monochrome).Public();
    VORNA_FIELD(channelIntensities).Public();
    VORNA_FIELD(channelTiling).Public();
    VORNA_FIELD(monochromeTiling).Public();
    VORNA_FIELD(noiseFilterMode).Public();
    VORNA_FIELD(noiseTexture).Public();
    VORNA_FIELD(noiseShader).Public();
    VORNA_FIELD(noiseMaterial);
    VORNA_FIELD(computeNoiseShader).Public();
    VORNA_FIELD(computeNoiseMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnRenderImage);
    VORNA_METHOD(DrawNoiseGrid);
VORNA_CLASS_END
