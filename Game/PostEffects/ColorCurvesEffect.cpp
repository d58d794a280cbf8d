/*
 * Recolours the image through lookup tables baked from animation curves, then optionally shifts
 * one chosen colour to another. PrepareResources makes the materials and tables, BakeCurves
 * samples the curves into the tables, and OnRenderImage hands the tables to the shader. Baking
 * happens on the first draw after Start and whenever BakeCurves or UpdateTextures is called, so a
 * curve changed in between has no effect until then.
 */
#include "Game/PostEffects/ColorCurvesEffect.h"

#include <algorithm>
#include <cmath>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/PostEffects/FrameTemporaries.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

using VornaEngine::AnimationCurve;
using VornaEngine::Color;
using VornaEngine::Graphics;
using VornaEngine::RenderTexture;
using VornaEngine::Texture2D;

namespace PostEffects
{
namespace colorcurves
{
namespace Texts = GameNames::PostEffects;

constexpr int32_t kTableWidth = 256;
constexpr int32_t kRgbTableHeight = 4;
constexpr int32_t kTableFormat = 5;
constexpr int32_t kClampWrap = 1;

// A missing table is made as the shader reads it: 8-bit colour, no mip maps, linear, clamped.
void EnsureTable(Managed::Ref<Texture2D>& table, int32_t height)
{
    // An existing table is kept along with its pixels; only the hide flags and the wrap mode are
    // set again on each call.
    if (!VornaEngine::Object::OperatorBool(table.Get()))
    {
        table = Managed::New<Texture2D>();
        table->ConstructWithMipmapLinear(kTableWidth, height, kTableFormat, false, true);
    }
    table->SetHideFlags(kPostEffectHideFlags);
    // Clamping keeps a lookup at either end of the table from blending with the opposite end.
    table->SetWrapMode(kClampWrap);
}

float Clamped(AnimationCurve& curve, float t)
{
    // Curves can overshoot between their keys, and the table covers just 0 to 1: a value of 1.2 is
    // stored as 1, and -0.1 as 0.
    return std::clamp(curve.Evaluate(t), 0.0f, 1.0f);
}

void SetGrey(Texture2D& table, int32_t x, int32_t y, float v)
{
    // The value goes into all three colour channels, so the result is the same whichever of them
    // is read.
    table.SetPixel(x, y, Color{v, v, v, 1.0f});
}

// Rows 0 to 2 hold red, green and blue; the fourth row is left as it is.
void BakeRows(Texture2D& table, int32_t x, float t, AnimationCurve& r, AnimationCurve& g, AnimationCurve& b)
{
    SetGrey(table, x, 0, Clamped(r, t));
    SetGrey(table, x, 1, Clamped(g, t));
    SetGrey(table, x, 2, Clamped(b, t));
}
} // namespace colorcurves

void ColorCurvesEffect::Construct()
{
    PostEffectBase::Construct();
    useDepthCorrection = false;
    saturation = 1.0f;
    selectiveCorrection = false;
    selectiveFromColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    selectiveToColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    mode = 0;
    texturesNeedUpdate = true;
    // Set here and again in Start, and cleared by the first draw that gets past ReadyToDraw.
    bakeOnNextFrame = true;
}

void ColorCurvesEffect::Start()
{
    PrepareResources();
    bakeOnNextFrame = true;
}

void ColorCurvesEffect::Refresh() {}

bool ColorCurvesEffect::PrepareResources()
{
    // mode matters only for this support check; whether the depth tables are used in drawing
    // depends on useDepthCorrection.
    VerifySupport(mode == 1);
    curvesMaterial = EnsureMaterial(curvesShader.Get(), curvesMaterial.Get());
    depthCurvesMaterial = EnsureMaterial(depthCurvesShader.Get(), depthCurvesMaterial.Get());
    selectiveMaterial = EnsureMaterial(selectiveShader.Get(), selectiveMaterial.Get());
    colorcurves::EnsureTable(rgbCurveTexture, colorcurves::kRgbTableHeight);
    colorcurves::EnsureTable(depthRgbCurveTexture, colorcurves::kRgbTableHeight);
    // The depth curve is a single channel and needs one row, while the two colour tables have a
    // row for each of red, green and blue.
    colorcurves::EnsureTable(depthCurveTexture, 1);
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

void ColorCurvesEffect::BakeCurves()
{
    // Baking can be called before any frame is drawn, so the tables must be made first. Without
    // all three of the main curves no pixel is written, not even from depth curves that are set.
    PrepareResources();
    if (redCurve && greenCurve && blueCurve)
    {
        // The depth tables are baked only from curves that are set: a curves effect without depth
        // correction need not carry them.
        const bool depth = bool(depthCurve);
        // The three depth colours are baked together or not at all, since BakeRows reads all three
        // curves.
        const bool depthColour = depthRedCurve && depthGreenCurve && depthBlueCurve;
        // Single-precision steps of 1/255, as many as stay within 1.
        for (float t = 0.0f; t <= 1.0f; t += 1.0f / 255.0f)
        {
            // t stays within 0 and 1, so the column stays within 0 and 255 and inside the table's
            // width of 256.
            const int32_t x = int32_t(std::floor(t * 255.0f));
            colorcurves::BakeRows(*rgbCurveTexture, x, t, *redCurve, *greenCurve, *blueCurve);
            if (depth)
                colorcurves::SetGrey(*depthCurveTexture, x, 0, colorcurves::Clamped(*depthCurve, t));
            if (depthColour)
                colorcurves::BakeRows(*depthRgbCurveTexture, x, t, *depthRedCurve, *depthGreenCurve, *depthBlueCurve);
        }
    }
    // SetPixel changes only the copy in main memory; applying uploads it, and without this the
    // shader would go on reading the old table.
    rgbCurveTexture->ApplyDefault();
    depthRgbCurveTexture->ApplyDefault();
    depthCurveTexture->ApplyDefault();
}

void ColorCurvesEffect::UpdateTextures()
{
    BakeCurves();
}

void ColorCurvesEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&curvesMaterial, &depthCurvesMaterial, &selectiveMaterial}))
        return;
    if (bakeOnNextFrame)
    {
        // Stands after the ReadyToDraw check, so a refused frame leaves the flag set and the bake
        // waits for the next one.
        BakeCurves();
        bakeOnNextFrame = false;
    }
    if (useDepthCorrection)
    {
        VornaEngine::Camera& camera = gamerequire::Require(GetComponent<VornaEngine::Camera>());
        // The depth-corrected shader needs the camera's depth texture. The bit is added on each
        // draw, so turning useDepthCorrection on at run time is enough, and modes set by others
        // are kept.
        camera.SetDepthTextureMode(camera.GetDepthTextureMode() | kCameraDepthBit);
    }
    FrameTemporaries temporaries;
    RenderTexture* target = destination;
    if (selectiveCorrection)
    {
        RenderTexture& image = gamerequire::Require(source);
        // Selective correction reads the curve result while writing the destination, so that
        // result needs a texture of its own. Without the correction the curves draw straight into
        // the destination.
        target = temporaries.Take(image.GetWidth(), image.GetHeight(), kDefaultFrameFormat);
    }
    // Only the chosen material receives the tables and the saturation, so both are set on each
    // draw in case the choice has changed.
    VornaEngine::Material& curves = useDepthCorrection ? *depthCurvesMaterial : *curvesMaterial;
    SetMaterialTexture(&curves, colorcurves::Texts::kRgbCurveTable, rgbCurveTexture.Get());
    if (useDepthCorrection)
    {
        SetMaterialTexture(&curves, colorcurves::Texts::kDepthCurveTable, depthCurveTexture.Get());
        SetMaterialTexture(&curves, colorcurves::Texts::kDepthRgbCurveTable, depthRgbCurveTexture.Get());
    }
    SetMaterialFloat(&curves, colorcurves::Texts::kSaturation, saturation);
    Graphics::BlitWithMaterial(source, target, &curves);
    if (selectiveCorrection)
    {
        selectiveMaterial->SetColorByName(System::String::New(colorcurves::Texts::kSelectFromColor).Get(), selectiveFromColor);
        selectiveMaterial->SetColorByName(System::String::New(colorcurves::Texts::kSelectToColor).Get(), selectiveToColor);
        Graphics::BlitWithMaterial(target, destination, selectiveMaterial.Get());
        // Given back only after the second blit has read it.
        temporaries.Release(target);
    }
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::ColorCurvesEffect, "PostEffects", "ColorCurvesEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kColorCurvesMenu);
    VORNA_FIELD(redCurve).Public();
    VORNA_FIELD(greenCurve).Public();
    VORNA_FIELD(blueCurve).Public();
    VORNA_FIELD(useDepthCorrection).Public();
    VORNA_FIELD(depthCurve).Public();
    VORNA_FIELD(depthRedCurve).Public();
    VORNA_FIELD(depthGreenCurve).Public();
    VORNA_FIELD(depthBlueCurve).Public();
    // The materials, the tables and bakeOnNextFrame are not public: they are built from the
    // shaders and curves, which are.
    VORNA_FIELD(curvesMaterial);
    VORNA_FIELD(depthCurvesMaterial);
    VORNA_FIELD(selectiveMaterial);
    VORNA_FIELD(rgbCurveTexture);
    VORNA_FIELD(depthRgbCurveTexture);
    VORNA_FIELD(depthCurveTexture);
    VORNA_FIELD(saturation).Public();
    VORNA_FIELD(selectiveCorrection).Public();
    VORNA_FIELD(selectiveFromColor).Public();
    VORNA_FIELD(selectiveToColor).Public();
    VORNA_FIELD(mode).Public();
    VORNA_FIELD(texturesNeedUpdate).Public();
    VORNA_FIELD(depthCurvesShader).Public();
    VORNA_FIELD(curvesShader).Public();
    VORNA_FIELD(selectiveShader).Public();
    VORNA_FIELD(bakeOnNextFrame);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start).Override();
    VORNA_METHOD(Refresh);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(BakeCurves);
    VORNA_METHOD(UpdateTextures);
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END
