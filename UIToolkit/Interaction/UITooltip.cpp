/*
 * Shows one shared tooltip near the pointer and fades it in and out. The static Show and Hide
 * forward to the instance set in Awake; SetText measures the text, sizes the background, places
 * the window and sets targetAlpha, while Update moves currentAlpha towards that target frame by
 * frame. Update also hides the tooltip once UICamera's tooltip object is no longer the one it was
 * shown for.
 */
#include "UIToolkit/Interaction/UITooltip.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/UnscaledClock.h"
#include "UIToolkit/Internal/XeloStrings.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Mathf;
using VornaEngine::Object;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

Managed::Ref<UITooltip> UITooltip::instance;

// Tests the target, not the current alpha: true from the moment a text is shown and false from the
// moment it is hidden, even while the fade is still running.
bool UITooltip::GetIsVisible()
{
    return Object::OperatorBool(instance.Get()) && instance->targetAlpha == 1.0f;
}

void UITooltip::Show(System::String* text)
{
    if (Object::OperatorBool(instance.Get()))
        instance->SetText(text);
}

void UITooltip::Hide()
{
    if (!Object::OperatorBool(instance.Get()))
        return;
    instance->shownFor = nullptr;
    instance->targetAlpha = 0.0f;
}

void UITooltip::Awake()
{
    instance = this;
}

void UITooltip::OnDestroy()
{
    instance = nullptr;
}

void UITooltip::Start()
{
    cachedTransform = GetTransform();
    // Collected once, so widgets added below this object later do not take part in the fade.
    widgets = GetComponentsInChildrenOfTypeDefault(UIWidget::StaticClass().GetTypeObject());
    targetPosition = cachedTransform->GetLocalPosition();
    if (!Object::OperatorBool(viewCamera.Get()))
        viewCamera = XeloTools::CameraForLayer(GetGameObject()->GetLayer());
    SetAlpha(0.0f);
}

void UITooltip::Update()
{
    if (shownFor.Get() != UICamera::GetTooltipObject().Get())
    {
        shownFor = nullptr;
        targetAlpha = 0.0f;
    }
    if (currentAlpha == targetAlpha)
        return;
    // Each frame covers a share of the remaining distance: with fadeSpeed 10 and a delta of 0.02
    // the share is 0.2, giving 0, 0.2, 0.36 and so on. Clamping the share to 1 prevents overshoot
    // on a long frame.
    currentAlpha += (targetAlpha - currentAlpha) * Mathf::ClampToUnit(UnscaledClock::GetDeltaTime() * fadeSpeed);
    // The steps keep shrinking, so the last bit is snapped; the equality test above can then end
    // the work.
    if (Mathf::AbsFloat(currentAlpha - targetAlpha) < 0.001f)
        currentAlpha = targetAlpha;
    // The widgets get the square, so halfway through the fade they show at 0.25.
    SetAlpha(currentAlpha * currentAlpha);
    if (!scaleTransition)
        return;
    // The window grows out of a point up and to the left of its place. For a size of 200 by 80 the
    // offset is (50, -20), so it starts 50 left and 20 above the target at scale 1.5, and reaches
    // the target at scale 1.
    const Vector3 offset{size.x * 0.25f, -size.y * 0.25f, size.z * 0.25f};
    cachedTransform->SetLocalPosition(Vector3::LerpClamped(targetPosition - offset, targetPosition, currentAlpha));
    const float scale = 1.5f - currentAlpha * 0.5f;
    cachedTransform->SetLocalScale(Vector3{scale, scale, scale});
}

void UITooltip::SetAlpha(float alpha)
{
    // Nothing to fade until Start has collected the widgets.
    if (!widgets)
        return;
    for (int32_t i = 0; i < widgets->GetLength(); ++i)
        if (UIWidget* widget = Managed::As<UIWidget>(widgets->GetRef(i)))
            widget->SetAlpha(alpha);
}

void UITooltip::SetText(System::String* text)
{
    // An empty text hides the tooltip, so Show with no text works like Hide.
    if (!Object::OperatorBool(textLabel.Get()) || XeloStrings::IsEmpty(text))
    {
        shownFor = nullptr;
        targetAlpha = 0.0f;
        return;
    }
    targetAlpha = 1.0f;
    // Must match UICamera's tooltip object, or the next Update would start hiding the text.
    shownFor = UICamera::GetTooltipObject();
    // The text goes in before GetPrintedSize, so that the measured size belongs to the new text.
    textLabel->SetText(text);
    const Vector2 pointer = UICamera::GetLastEventPosition();
    targetPosition = Vector3{pointer.x, pointer.y, 0.0f};
    const Vector2 printed = textLabel->GetPrintedSize();
    const Vector3 labelScale = textLabel->GetTransform()->GetLocalScale();
    size = Vector3{printed.x * labelScale.x, printed.y * labelScale.y, 0.0f};
    if (Object::OperatorBool(backgroundWidget.Get()))
    {
        const VornaEngine::Vector4 border = backgroundWidget->GetBorderInsets();
        const Vector3 labelPosition = textLabel->GetTransform()->GetLocalPosition();
        // The label's offset inside the window is repeated on the far side.
        size.x += border.x + border.z + (labelPosition.x - border.x) * 2.0f;
        // The label's y is negated because it lies below the window's top edge. In either
        // direction, a printed size of 100 with borders of 5 and a label inset of 12 gives 100 +
        // 10 + 14 = 124, which is 12 on both sides.
        size.y += border.y + border.w + (-labelPosition.y - border.y) * 2.0f;
        backgroundWidget->SetWidth(Mathf::RoundToInteger(size.x));
        backgroundWidget->SetHeight(Mathf::RoundToInteger(size.y));
    }
    if (Object::OperatorBool(viewCamera.Get()))
        PlaceWithCamera();
    else
        PlaceWithoutCamera();
    Managed::Ref<VornaEngine::GameObject> root =
        Object::OperatorBool(anchorRoot.Get()) ? anchorRoot : Managed::Ref<VornaEngine::GameObject>(textLabel->GetGameObject().Get());
    // Sent last, when size and position are final, so anchored widgets adjust to the new window.
    root->BroadcastMessage(System::String::New(XeloToolkitTexts::kRefreshAnchorsMessage).Get(), nullptr,
                           VornaEngine::kSendMessageDontRequireReceiver);
}

// Works in viewport fractions, with the window reaching right and down from its position. On a
// 2000 by 1000 screen with orthographic size 1 and parent scale 0.002, activeSize is 500 and ratio
// 1; a 200 by 100 window then takes 0.1 each way, so x is held to at most 0.9 and y to at least
// 0.1. The tooltip needs a parent here.
void UITooltip::PlaceWithCamera()
{
    const float screenWidth = float(VornaEngine::Screen::GetWidth()), screenHeight = float(VornaEngine::Screen::GetHeight());
    float x = Mathf::ClampToUnit(targetPosition.x / screenWidth);
    float y = Mathf::ClampToUnit(targetPosition.y / screenHeight);
    const float activeSize = viewCamera->GetOrthographicSize() / cachedTransform->GetParent()->GetLossyScale().y;
    const float ratio = screenHeight * 0.5f / activeSize;
    const float maxX = ratio * size.x / screenWidth;
    const float maxY = ratio * size.y / screenHeight;
    x = Mathf::MinFloat(x, 1.0f - maxX);
    y = Mathf::MaxFloat(y, maxY);
    cachedTransform->SetPosition(viewCamera->ViewportToWorldPoint(Vector3{x, y, 0.0f}));
    // Read back in local space, because Update interpolates local positions, and rounded to whole
    // units.
    targetPosition = cachedTransform->GetLocalPosition();
    targetPosition.x = float(Mathf::RoundToInteger(targetPosition.x));
    targetPosition.y = float(Mathf::RoundToInteger(targetPosition.y));
    cachedTransform->SetLocalPosition(targetPosition);
}

// Works in screen pixels, then moves the origin to the screen's centre: with a width of 1000 and a
// window of 200, a pointer at 900 is pulled back to 800 and becomes 300.
void UITooltip::PlaceWithoutCamera()
{
    const float screenWidth = float(VornaEngine::Screen::GetWidth()), screenHeight = float(VornaEngine::Screen::GetHeight());
    if (targetPosition.x + size.x > screenWidth)
        targetPosition.x = screenWidth - size.x;
    if (targetPosition.y - size.y < 0.0f)
        targetPosition.y = size.y;
    targetPosition.x -= screenWidth * 0.5f;
    targetPosition.y -= screenHeight * 0.5f;
}

VORNA_CLASS_BEGIN(UITooltip, "", "UITooltip", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Tooltip");
    VORNA_FIELD(viewCamera).Public();
    VORNA_FIELD(textLabel).Public();
    VORNA_FIELD(anchorRoot).Public();
    VORNA_FIELD(backgroundWidget).Public();
    VORNA_FIELD(fadeSpeed).Public();
    VORNA_FIELD(scaleTransition).Public();
    // Working state of the running tooltip, kept out of serialized data.
    VORNA_FIELD(shownFor).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(cachedTransform).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(targetAlpha).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(currentAlpha).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(targetPosition).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(size).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(widgets).Flags(Managed::kFieldNotSerialized);
    VORNA_STATIC_FIELD(instance);
    VORNA_NAMED_METHOD("get_isVisible", GetIsVisible);
    VORNA_METHOD(Show);
    VORNA_METHOD(DisplayText).Attribute<System::ObsoleteAttribute>("Use UITooltip.Show instead");
    VORNA_METHOD(Hide);
    VORNA_METHOD(SetAlpha).Virtual();
    VORNA_METHOD(SetText).Virtual();
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnDestroy);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
