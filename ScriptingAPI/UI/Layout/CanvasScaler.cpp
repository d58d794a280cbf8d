/*
 * Chooses one scaling rule per call and sends its two results to the canvas through a pair of
 * caching setters. OnEnable finds the canvas and applies at once, and Update then repeats
 * ApplyScaling, so the property setters only store values and a change shows at the next update.
 * ApplyScaling picks the rule, the rule computes a scale factor and reference pixels per unit, and
 * PushScaleFactor and PushReferencePixelsPerUnit compare them with the last values sent. OnDisable
 * uses the same two setters, which keeps the remembered values in step for the next enable.
 */
#include "ScriptingAPI/UI/Layout/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/Display.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

namespace VornaEngine::UI
{
namespace
{
// Compared with the canvas's render mode in ApplyScaling, so it must match the number the canvas
// uses.
constexpr int32_t kWorldSpace = 2;
constexpr float kSmallestDesignSize = 0.00001f;

// How many of the unit make one inch. ApplyPhysicalSizeScaling divides the DPI by it, so it must
// not return 0.
float UnitsPerInch(SizeUnit unit)
{
    switch (unit)
    {
        case SizeUnit::Centimetre: return 2.54f;
        case SizeUnit::Millimetre: return 25.4f;
        case SizeUnit::Inch: return 1.0f;
        case SizeUnit::Point: return 72.0f;
        case SizeUnit::Pica: return 6.0f;
    }
    // A stored value outside the enum counts as inches.
    return 1.0f;
}

// Keeps the sign of a tiny value: -0.000001 becomes -0.00001, while 0 becomes +0.00001.
// ApplyScreenSizeScaling divides by the result.
float AwayFromZero(float value)
{
    if (value > -kSmallestDesignSize && value < kSmallestDesignSize)
        return value < 0.0f ? -kSmallestDesignSize : kSmallestDesignSize;
    return value;
}
}

// Repeats the member initialisers of the header, so a changed default belongs in both places.
void CanvasScaler::Construct()
{
    m_ScalingMode = CanvasScalingMode::FixedPixelSize;
    m_ReferencePixelsPerUnit = 100.0f;
    m_UniformScale = 1.0f;
    m_DesignResolution = Vector2{800.0f, 600.0f};
    m_ScreenMatchMode = ScreenMatchRule::WidthHeightBlend;
    m_MatchWeight = 0.0f;
    m_SizeUnit = SizeUnit::Point;
    m_AssumedScreenDpi = 96.0f;
    m_SpriteReferenceDpi = 96.0f;
    m_GeneratedPixelsPerUnit = 1.0f;
    // These two match what OnDisable pushes, so a first result of 1 or 100 counts as already sent.
    m_LastScaleFactor = 1.0f;
    m_LastReferencePixelsPerUnit = 100.0f;
}

void CanvasScaler::SetUniformScale(float value)
{
    // With 0.01 as the first argument a NaN also ends up as 0.01, because std::max returns its
    // first argument when the comparison is false.
    m_UniformScale = std::max(0.01f, value);
}

void CanvasScaler::SetDesignResolution(Vector2 value)
{
    m_DesignResolution = Vector2{AwayFromZero(value.x), AwayFromZero(value.y)};
}

void CanvasScaler::Update()
{
    ApplyScaling();
}

void CanvasScaler::ApplyScaling()
{
    if (!VornaEngine::Object::OperatorBool(m_Canvas.Get()) || !m_Canvas->GetIsRootCanvas())
        return;
    // Tested before the scaling mode, which therefore has no effect on a world-space canvas.
    if (m_Canvas->GetRenderMode() == kWorldSpace)
    {
        ApplyWorldSpaceScaling();
        return;
    }
    switch (m_ScalingMode)
    {
        case CanvasScalingMode::FixedPixelSize: ApplyFixedPixelScaling(); break;
        case CanvasScalingMode::ScreenSizeScaled: ApplyScreenSizeScaling(); break;
        case CanvasScalingMode::FixedPhysicalSize: ApplyPhysicalSizeScaling(); break;
        default: break;
    }
}

void CanvasScaler::ApplyWorldSpaceScaling()
{
    PushScaleFactor(m_GeneratedPixelsPerUnit);
    PushReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::ApplyFixedPixelScaling()
{
    PushScaleFactor(m_UniformScale);
    PushReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::ApplyScreenSizeScaling()
{
    Vector2 screen{float(Screen::GetWidth()), float(Screen::GetHeight())};
    const int32_t display = m_Canvas->GetTargetDisplay();
    // Display 0 keeps the Screen size read above, and so does an index past the end of the display
    // list.
    if (display > 0)
    {
        Managed::Ref<System::Array> displays = Display::GetDisplays();
        if (displays != nullptr && display < displays->GetLength())
        {
            auto* target = static_cast<Display*>(displays->GetRef(display));
            screen = Vector2{float(target->GetRenderingWidth()), float(target->GetRenderingHeight())};
        }
    }
    const float widthRatio = screen.x / m_DesignResolution.x;
    const float heightRatio = screen.y / m_DesignResolution.y;
    // Stays 1 when the stored match rule is none of the three.
    float scale = 1.0f;
    switch (m_ScreenMatchMode)
    {
        case ScreenMatchRule::WidthHeightBlend:
        {
            // Blending the logarithms treats doubling and halving as equal and opposite. With
            // ratios 2 and 0.5 and a weight of 0.5 the logs are 1 and -1, the blend is 0 and the
            // scale is 1, where a plain average would give 1.25. Weight 0 follows the width alone,
            // 1 the height alone. The weight is clamped here because its setter stores it
            // unchecked.
            const float widthLog = std::log2(widthRatio);
            const float heightLog = std::log2(heightRatio);
            scale = std::pow(2.0f, widthLog + (heightLog - widthLog) * std::clamp(m_MatchWeight, 0.0f, 1.0f));
            break;
        }
        // For a 1600x600 screen and an 800x600 design the ratios are 2 and 1. The smaller gives
        // scale 1 and a canvas of 1600x600 units, so the whole design fits; the larger, below,
        // gives scale 2 and 800x300 units, so part of the height is lost.
        case ScreenMatchRule::ExpandArea: scale = std::min(widthRatio, heightRatio); break;
        case ScreenMatchRule::ShrinkArea: scale = std::max(widthRatio, heightRatio); break;
    }
    PushScaleFactor(scale);
    PushReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::ApplyPhysicalSizeScaling()
{
    float dpi = Screen::GetDpi();
    // A reported DPI of 0 would otherwise make the scale factor 0.
    if (dpi == 0.0f)
        dpi = m_AssumedScreenDpi;
    const float perInch = UnitsPerInch(m_SizeUnit);
    // At 96 DPI with points this is 96 / 72, about 1.33 pixels per unit. The reference pixels per
    // unit change with the unit too: 100 * 72 / 96 = 75.
    PushScaleFactor(dpi / perInch);
    PushReferencePixelsPerUnit(m_ReferencePixelsPerUnit * perInch / m_SpriteReferenceDpi);
}

// A canvas that is gone is not pushed to.
void CanvasScaler::PushScaleFactor(float value)
{
    // The remembered value changes only after a real push, so a call without a live canvas leaves
    // it as it was.
    if (value == m_LastScaleFactor || !VornaEngine::Object::OperatorBool(m_Canvas.Get()))
        return;
    m_Canvas->SetScaleFactor(value);
    m_LastScaleFactor = value;
}

void CanvasScaler::PushReferencePixelsPerUnit(float value)
{
    if (value == m_LastReferencePixelsPerUnit || !VornaEngine::Object::OperatorBool(m_Canvas.Get()))
        return;
    m_Canvas->SetReferencePixelsPerUnit(value);
    m_LastReferencePixelsPerUnit = value;
}

// The canvas is looked up on each enable, and scaling runs here so that it need not wait for the
// next Update.
void CanvasScaler::OnEnable()
{
    UIComponentBase::OnEnable();
    m_Canvas = GetComponent<Canvas>();
    ApplyScaling();
}

// Pushing the defaults also resets the remembered values. If the scale was 2, this stores 1, so
// the next enable sees 2 as a change and sends it again. A scaler that never pushed anything sends
// nothing here.
void CanvasScaler::OnDisable()
{
    PushScaleFactor(1.0f);
    PushReferencePixelsPerUnit(100.0f);
    UIComponentBase::OnDisable();
}
}

using namespace VornaEngine::UI;

VORNA_VALUE_TYPE_BEGIN(CanvasScalingMode, "VornaEngine.UI", "CanvasScalingMode", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(ScreenMatchRule, "VornaEngine.UI", "ScreenMatchRule", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(SizeUnit, "VornaEngine.UI", "SizeUnit", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(CanvasScaler, "VornaEngine.UI", "CanvasScaler", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::SerializeField;
    using VornaEngine::TooltipAttribute;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kCanvasScalerMenu, 101);
    VORNA_FIELD(m_ScalingMode).Attribute<SerializeField>().Attribute<TooltipAttribute>(Texts::kScalingModeTooltip);
    VORNA_FIELD(m_ReferencePixelsPerUnit).Attribute<SerializeField>().Attribute<TooltipAttribute>(Texts::kReferencePixelsPerUnitTooltip);
    VORNA_FIELD(m_UniformScale).Attribute<SerializeField>().Attribute<TooltipAttribute>(Texts::kUniformScaleTooltip);
    VORNA_FIELD(m_DesignResolution).Attribute<SerializeField>().Attribute<TooltipAttribute>(Texts::kDesignResolutionTooltip);
    VORNA_FIELD(m_ScreenMatchMode).Attribute<SerializeField>().Attribute<TooltipAttribute>(Texts::kScreenMatchModeTooltip);
    VORNA_FIELD(m_MatchWeight).Attribute<SerializeField>().Attribute<TooltipAttribute>(Texts::kMatchWeightTooltip);
    VORNA_FIELD(m_SizeUnit).Attribute<SerializeField>().Attribute<TooltipAttribute>(Texts::kSizeUnitTooltip);
    VORNA_FIELD(m_AssumedScreenDpi).Attribute<SerializeField>().Attribute<TooltipAttribute>(Texts::kAssumedScreenDpiTooltip);
    VORNA_FIELD(m_SpriteReferenceDpi).Attribute<SerializeField>().Attribute<TooltipAttribute>(Texts::kSpriteReferenceDpiTooltip);
    VORNA_FIELD(m_GeneratedPixelsPerUnit).Attribute<SerializeField>().Attribute<TooltipAttribute>(Texts::kGeneratedPixelsPerUnitTooltip);
    // Working state, registered without SerializeField, unlike the settings above.
    VORNA_FIELD(m_Canvas);
    VORNA_FIELD(m_LastScaleFactor);
    VORNA_FIELD(m_LastReferencePixelsPerUnit);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_scalingMode", GetScalingMode);
    VORNA_NAMED_METHOD("set_scalingMode", SetScalingMode);
    VORNA_NAMED_METHOD("get_referencePixelsPerUnit", GetReferencePixelsPerUnit);
    VORNA_NAMED_METHOD("set_referencePixelsPerUnit", SetReferencePixelsPerUnit);
    VORNA_NAMED_METHOD("get_uniformScale", GetUniformScale);
    VORNA_NAMED_METHOD("set_uniformScale", SetUniformScale);
    VORNA_NAMED_METHOD("get_designResolution", GetDesignResolution);
    VORNA_NAMED_METHOD("set_designResolution", SetDesignResolution);
    VORNA_NAMED_METHOD("get_screenMatchMode", GetScreenMatchMode);
    VORNA_NAMED_METHOD("set_screenMatchMode", SetScreenMatchMode);
    VORNA_NAMED_METHOD("get_matchWeight", GetMatchWeight);
    VORNA_NAMED_METHOD("set_matchWeight", SetMatchWeight);
    VORNA_NAMED_METHOD("get_sizeUnit", GetSizeUnit);
    VORNA_NAMED_METHOD("set_sizeUnit", SetSizeUnit);
    VORNA_NAMED_METHOD("get_assumedScreenDpi", GetAssumedScreenDpi);
    VORNA_NAMED_METHOD("set_assumedScreenDpi", SetAssumedScreenDpi);
    VORNA_NAMED_METHOD("get_spriteReferenceDpi", GetSpriteReferenceDpi);
    VORNA_NAMED_METHOD("set_spriteReferenceDpi", SetSpriteReferenceDpi);
    VORNA_NAMED_METHOD("get_generatedPixelsPerUnit", GetGeneratedPixelsPerUnit);
    VORNA_NAMED_METHOD("set_generatedPixelsPerUnit", SetGeneratedPixelsPerUnit);
    VORNA_METHOD(Update).Virtual();
    VORNA_METHOD(ApplyScaling).Virtual();
    VORNA_METHOD(ApplyWorldSpaceScaling).Virtual();
    VORNA_METHOD(ApplyFixedPixelScaling).Virtual();
    VORNA_METHOD(ApplyScreenSizeScaling).Virtual();
    VORNA_METHOD(ApplyPhysicalSizeScaling).Virtual();
    VORNA_METHOD(PushScaleFactor);
    VORNA_METHOD(PushReferencePixelsPerUnit);
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
VORNA_CLASS_END
