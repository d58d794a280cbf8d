/*
 * RefreshVisuals and ValueAtLocalPoint are two halves of one mapping and must change together: the
 * first turns value and barSize into the stretch of the fill widget that is drawn, the second
 * turns a point on that widget back into a value. Both take the value as the place of the thumb's
 * centre, which travels from half a thumb inside one end to half a thumb inside the other.
 * SetBarSize announces before it repaints, and UpgradeSettings carries old serialized data into
 * the slider's fields.
 */
#include "UIToolkit/Interaction/UIScrollBar.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Mathf;
using VornaEngine::Object;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

void UIScrollBar::Construct()
{
    UISlider::Construct();
    barSize = 1.0f;
    legacyScrollDirection = kLegacyConverted;
}

void UIScrollBar::SetBarSize(float size)
{
    const float clamped = Mathf::ClampToUnit(size);
    if (clamped == barSize)
        return;
    barSize = clamped;
    needsRefresh = true;
    // An inactive or disabled bar keeps the new size and the needsRefresh mark, but neither
    // announces nor draws here.
    if (!XeloTools::GetActiveAndEnabled(this))
        return;
    if (GetCurrent() == nullptr && changeCallbacks)
        FireChangeCallbacks();
    RefreshVisuals();
}

void UIScrollBar::UpgradeSettings()
{
    // The marker makes the conversion run once; a second pass would put the old value over the
    // current one.
    if (legacyScrollDirection == kLegacyConverted)
        return;
    rawValue = legacyScroll;
    if (legacyScrollDirection == kLegacyHorizontal)
        fillDirection = inverted ? FromRight : FromLeft;
    else
        fillDirection = inverted ? FromBottom : FromTop;
    legacyScrollDirection = kLegacyConverted;
}

void UIScrollBar::OnStarting()
{
    UISlider::OnStarting();
    if (!Object::OperatorBool(fillWidget.Get()) || fillWidget->GetGameObject().Get() == GetGameObject().Get() ||
        !HasCollider(fillWidget->GetGameObject().Get()))
        return;
    // Dragging the thumb of the bar moves the value as a slider's thumb does.
    ListenTo(fillWidget->GetGameObject().Get(), true);
    fillWidget->resizeColliderWithSize = true;
}

// The thumb's centre runs between lo and hi, so a point is measured against that span. On a
// horizontal bar from 0 to 200 with barSize 0.25, lo is 25 and hi is 175, and a point at 100 gives
// 75 / 150 = 0.5. The result is not clamped here: a point at 10 gives -0.1.
float UIScrollBar::ValueAtLocalPoint(const Vector2& localPoint)
{
    if (!Object::OperatorBool(fillWidget.Get()))
        return UIProgressBar::ValueAtLocalPoint(localPoint);
    const float half = Mathf::ClampToUnit(barSize) * 0.5f;
    System::Array& corners = *fillWidget->GetCornersLocal();
    const Vector3 c0 = corners.At<Vector3>(0);
    const Vector3 c1 = corners.At<Vector3>(1);
    const Vector3 c2 = corners.At<Vector3>(2);
    const Vector3 c3 = corners.At<Vector3>(3);
    float lo;
    float hi;
    float q;
    if (!GetRunsHorizontally())
    {
        lo = Mathf::LerpClamped(c0.y, c1.y, half);
        hi = Mathf::LerpClamped(c3.y, c2.y, 1.0f - half);
        q = localPoint.y;
    }
    else
    {
        lo = Mathf::LerpClamped(c0.x, c2.x, half);
        hi = Mathf::LerpClamped(c0.x, c2.x, 1.0f - half);
        q = localPoint.x;
    }
    const float span = hi - lo;
    // A full-length thumb has no room to travel, so the current value stays and nothing is divided
    // by zero.
    if (span == 0.0f)
        return GetValue();
    return GetRunsBackward() ? (hi - q) / span : (q - lo) / span;
}

void UIScrollBar::RefreshVisuals()
{
    if (!Object::OperatorBool(fillWidget.Get()))
    {
        UIProgressBar::RefreshVisuals();
        return;
    }
    needsRefresh = false;
    const float half = Mathf::ClampToUnit(barSize) * 0.5f;
    // With barSize 0.25 and value 1, pos is 0.875 and the thumb covers 0.75 to 1; running backward
    // mirrors that to 0 to 0.25.
    const float pos = Mathf::LerpClamped(half, 1.0f - half, GetValue());
    float a = pos - half;
    float b = pos + half;
    if (GetRunsBackward())
    {
        a = 1.0f - (pos + half);
        b = 1.0f - (pos - half);
    }
    fillWidget->SetFillRegion(GetRunsHorizontally() ? Vector4{a, 0.0f, b, 1.0f} : Vector4{0.0f, a, 1.0f, b});
    if (Object::OperatorBool(knob.Get()))
    {
        const Vector4 drawn = fillWidget->GetFillBounds();
        const Vector3 centre{(drawn.x + drawn.z) * 0.5f, (drawn.y + drawn.w) * 0.5f, 0.0f};
        PlaceKnob(fillWidget->GetCachedTransform()->TransformPoint(centre));
    }
}

VORNA_CLASS_BEGIN(UIScrollBar, "", "UIScrollBar", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Xelo Scroll Bar");
    VORNA_FIELD(barSize).Attribute<VornaEngine::SerializeField>();
    // Both old fields stay serialized so that UpgradeSettings can still read them.
    VORNA_FIELD(legacyScroll).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_FIELD(legacyScrollDirection).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_barSize", GetBarSize);
    VORNA_NAMED_METHOD("set_barSize", SetBarSize);
    VORNA_NAMED_METHOD("get_legacyScrollValue", GetLegacyScrollValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD("set_legacyScrollValue", SetLegacyScrollValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_METHOD(UpgradeSettings).Virtual();
    VORNA_METHOD(OnStarting).Virtual();
    VORNA_METHOD(ValueAtLocalPoint).Virtual();
    VORNA_METHOD(RefreshVisuals).Virtual();
VORNA_CLASS_END
