// VornaEngine.UI.CanvasScaler: sets a root canvas's scale factor (screen pixels per UI unit) and
// reference pixels per unit every frame, by constant pixels, by the screen's size against a design
// resolution, or by physical size; a world-space canvas gets the pixels per unit of its generated
// bitmaps. The canvas is touched only when a value changes; disabling gives it 1 and 100 back.
// Nested canvases follow their root and are left alone.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/Events/UIComponentBase.h"

namespace VornaEngine
{
class Canvas;
}

namespace VornaEngine::UI
{
enum class CanvasScalingMode : int32_t
{
    FixedPixelSize = 0,
    ScreenSizeScaled = 1,
    FixedPhysicalSize = 2,
};

enum class ScreenMatchRule : int32_t
{
    WidthHeightBlend = 0,
    ExpandArea = 1,
    ShrinkArea = 2,
};

enum class SizeUnit : int32_t
{
    Centimetre = 0,
    Millimetre = 1,
    Inch = 2,
    Point = 3,
    Pica = 4,
};

class CanvasScaler : public UIComponentBase
{
    VORNA_CLASS(CanvasScaler, UIComponentBase)
public:
    void Construct();

    CanvasScalingMode GetScalingMode() const { return m_ScalingMode; }
    void SetScalingMode(CanvasScalingMode value) { m_ScalingMode = value; }
    float GetReferencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
    float GetUniformScale() const { return m_UniformScale; }
    // At least 0.01.
    void SetUniformScale(float value);
    Vector2 GetDesignResolution() const { return m_DesignResolution; }
    // Neither component is ever 0: one nearer to 0 than 0.00001 becomes ±0.00001.
    void SetDesignResolution(Vector2 value);
    ScreenMatchRule GetScreenMatchMode() const { return m_ScreenMatchMode; }
    void SetScreenMatchMode(ScreenMatchRule value) { m_ScreenMatchMode = value; }
    float GetMatchWeight() const { return m_MatchWeight; }
    void SetMatchWeight(float value) { m_MatchWeight = value; }
    SizeUnit GetSizeUnit() const { return m_SizeUnit; }
    void SetSizeUnit(SizeUnit value) { m_SizeUnit = value; }
    float GetAssumedScreenDpi() const { return m_AssumedScreenDpi; }
    void SetAssumedScreenDpi(float value) { m_AssumedScreenDpi = value; }
    float GetSpriteReferenceDpi() const { return m_SpriteReferenceDpi; }
    void SetSpriteReferenceDpi(float value) { m_SpriteReferenceDpi = value; }
    float GetGeneratedPixelsPerUnit() const { return m_GeneratedPixelsPerUnit; }
    void SetGeneratedPixelsPerUnit(float value) { m_GeneratedPixelsPerUnit = value; }

    virtual void Update();
    virtual void ApplyScaling();
    virtual void ApplyWorldSpaceScaling();
    virtual void ApplyFixedPixelScaling();
    virtual void ApplyScreenSizeScaling();
    virtual void ApplyPhysicalSizeScaling();
    void PushScaleFactor(float value);
    void PushReferencePixelsPerUnit(float value);

    void OnEnable() override;
    void OnDisable() override;

    CanvasScalingMode m_ScalingMode = CanvasScalingMode::FixedPixelSize;
    float m_ReferencePixelsPerUnit = 100.0f;
    float m_UniformScale = 1.0f;
    Vector2 m_DesignResolution{800.0f, 600.0f};
    ScreenMatchRule m_ScreenMatchMode = ScreenMatchRule::WidthHeightBlend;
    float m_MatchWeight = 0.0f;
    SizeUnit m_SizeUnit = SizeUnit::Point;
    float m_AssumedScreenDpi = 96.0f;
    float m_SpriteReferenceDpi = 96.0f;
    float m_GeneratedPixelsPerUnit = 1.0f;
    Managed::Ref<Canvas> m_Canvas;
    float m_LastScaleFactor = 1.0f;
    float m_LastReferencePixelsPerUnit = 100.0f;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::CanvasScalingMode)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::ScreenMatchRule)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::SizeUnit)
