/*
 * Places a transform at a chosen point of a container rectangle, adds the offsets and writes the
 * result only when it differs from the current position. Start resolves the root and the camera
 * and then runs Update, which does all the placing. With positionOnce set, Update switches the
 * component off during play, and from then on the screen-resize delegate registered in Awake calls
 * it directly. Placed is the one step a subclass overrides to keep some of the current
 * coordinates.
 */
#include "UIToolkit/UI/UIAnchor.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIRoot.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Mathf;
using VornaEngine::Object;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace
{
float AnchorRound(float value)
{
    return float(Mathf::RoundToInteger(value));
}
}

void UIAnchor::Awake()
{
    cachedTransform = GetTransform();
    cachedAnimation = GetComponent<VornaEngine::Animation>();
    // The delegate is kept in m_ResizeHandler so that OnDestroy can take the same one out of the
    // static onScreenResize list, which outlives this component.
    m_ResizeHandler = System::MulticastDelegate::Create(UICamera::ScreenResizeHandler::StaticClass(), this,
                                                        *UIAnchor::StaticClass().FindMethod("OnScreenResized"));
    UICamera::onScreenResize = Managed::As<UICamera::ScreenResizeHandler>(
        System::MulticastDelegate::Combine(UICamera::onScreenResize.Get(), m_ResizeHandler.Get()).Get());
}

void UIAnchor::OnDestroy()
{
    UICamera::onScreenResize = Managed::As<UICamera::ScreenResizeHandler>(
        System::MulticastDelegate::Remove(UICamera::onScreenResize.Get(), m_ResizeHandler.Get()).Get());
}

// The component is usually disabled by the time the screen changes, so this calls Update itself.
// Before Start has run the call is skipped, because the root and camera have not been looked up
// yet.
void UIAnchor::OnScreenResized()
{
    if (hasStarted && positionOnce)
        Update();
}

void UIAnchor::Start()
{
    // The widget reference only fills an unset containerObject, and is cleared afterwards so the
    // conversion happens once.
    if (!Object::OperatorBool(containerObject.Get()) && Object::OperatorBool(legacyWidgetContainer.Get()))
    {
        containerObject = legacyWidgetContainer->GetGameObject();
        legacyWidgetContainer = nullptr;
    }
    cachedRoot = XeloTools::FindComponentUpward<UIRoot>(GetGameObject().Get());
    if (!Object::OperatorBool(viewCamera.Get()))
        viewCamera = XeloTools::CameraForLayer(GetGameObject()->GetLayer());
    Update();
    hasStarted = true;
}

void UIAnchor::Update()
{
    // A playing animation on the same object may be moving the transform, so anchoring waits until
    // it ends.
    if (Object::OperatorBool(cachedAnimation.Get()) && cachedAnimation->GetEnabled() && cachedAnimation->GetIsPlaying())
        return;
    bool useCamera = false;
    const bool hasContainer = Object::OperatorBool(containerObject.Get());
    Managed::Ref<UIWidget> w = hasContainer ? containerObject->GetComponent<UIWidget>() : nullptr;
    Managed::Ref<UIPanel> p = hasContainer ? containerObject->GetComponent<UIPanel>() : nullptr;
    Managed::Ref<VornaEngine::Transform> containerParent = hasContainer ? containerObject->GetTransform()->GetParent() : nullptr;
    if (Object::OperatorBool(w.Get()))
    {
        const VornaEngine::Bounds b = w->ComputeBoundsRelativeTo(containerParent.Get());
        containerRect = VornaEngine::Rect{b.GetMin().x, b.GetMin().y, b.GetSize().x, b.GetSize().y};
    }
    else if (Object::OperatorBool(p.Get()) && p->clipping != UIPanel::Off)
    {
        // The region holds a centre in x and y and a size in z and w, while the rectangle wants
        // its lower corner: centre 10 and width 100 give x = -40.
        const Vector4 r = p->GetFinalClipRegion();
        containerRect = VornaEngine::Rect{r.x - r.z * 0.5f, r.y - r.w * 0.5f, r.z, r.w};
    }
    else if (Object::OperatorBool(p.Get()))
    {
        const float screenWidth = float(VornaEngine::Screen::GetWidth()), screenHeight = float(VornaEngine::Screen::GetHeight());
        // Half the screen size is scaled to the root's active height. A 1920 by 1080 screen with
        // an active height of 720 gives s = 1/3 and a rectangle from -640 to 640 by -360 to 360;
        // without a root, s = 0.5 keeps screen pixels.
        const float s = Object::OperatorBool(cachedRoot.Get()) ? 0.5f * float(cachedRoot->GetActiveHeight()) / screenHeight : 0.5f;
        containerRect = VornaEngine::Rect::FromMinMax(-screenWidth * s, -screenHeight * s, screenWidth * s, screenHeight * s);
    }
    else if (hasContainer)
    {
        Managed::Ref<VornaEngine::Transform> content = containerObject->GetTransform();
        const VornaEngine::Bounds b = Object::OperatorBool(containerParent.Get()) ? XeloMath::RelativeWidgetBoundsOf(containerParent.Get(), content.Get())
                                                                                  : XeloMath::RelativeWidgetBounds(content.Get());
        containerRect = VornaEngine::Rect{b.GetMin().x, b.GetMin().y, b.GetSize().x, b.GetSize().y};
    }
    else if (Object::OperatorBool(viewCamera.Get()))
    {
        useCamera = true;
        containerRect = viewCamera->GetPixelRect();
    }
    else
        return;
    const float left = containerRect.GetXMin(), right = containerRect.GetXMax();
    const float bottom = containerRect.GetYMin(), top = containerRect.GetYMax();
    Vector3 v{(left + right) * 0.5f, (bottom + top) * 0.5f, 0.0f};
    switch (anchorSide)
    {
    case Center: break;
    case Left: v.x = left; break;
    case TopLeft: v = Vector3{left, top, 0.0f}; break;
    case Top: v.y = top; break;
    case TopRight: v = Vector3{right, top, 0.0f}; break;
    case Right: v.x = right; break;
    case BottomRight: v = Vector3{right, bottom, 0.0f}; break;
    case Bottom: v.y = bottom; break;
    // Covers BottomLeft and any value outside the enum.
    default: v = Vector3{left, bottom, 0.0f}; break;
    }
    // With a width of 800, a fraction of 0.1 and a pixel offset of 5, the point moves 85 units to
    // the right.
    v.x += offsetInPixels.x + offsetByFraction.x * containerRect.width;
    v.y += offsetInPixels.y + offsetByFraction.y * containerRect.height;
    const Vector3 world = cachedTransform->GetPosition();
    const bool orthographic = useCamera && viewCamera->GetOrthographic();
    if (useCamera)
    {
        if (orthographic)
        {
            v.x = AnchorRound(v.x);
            v.y = AnchorRound(v.y);
        }
        // ScreenToWorldPoint needs a depth, and using the anchor's own depth keeps its distance
        // from the camera unchanged.
        v.z = viewCamera->WorldToScreenPoint(world).z;
        v = viewCamera->ScreenToWorldPoint(v);
    }
    else
    {
        v.x = AnchorRound(v.x);
        v.y = AnchorRound(v.y);
        if (Object::OperatorBool(p.Get()))
            v = p->GetTransform()->TransformPoint(v);
        else if (Object::OperatorBool(containerParent.Get()))
            v = containerParent->TransformPoint(v);
        // The point left a flat rectangle with no depth of its own, so the anchor keeps its world
        // z.
        v.z = world.z;
    }
    Managed::Ref<VornaEngine::Transform> parent = cachedTransform->GetParent();
    // Rounding is repeated in the parent's space so that the local coordinates end up whole. The
    // position is then compared and written as a local one; the other branch does both in world
    // space.
    if (orthographic && Object::OperatorBool(parent.Get()))
    {
        v = parent->InverseTransformPoint(v);
        v.x = AnchorRound(v.x);
        v.y = AnchorRound(v.y);
        const Vector3 local = cachedTransform->GetLocalPosition();
        const Vector3 placed = Placed(local, v);
        if (Vector3::OperatorNotEquals(placed, local))
            cachedTransform->SetLocalPosition(placed);
    }
    else
    {
        const Vector3 placed = Placed(world, v);
        if (Vector3::OperatorNotEquals(placed, world))
            cachedTransform->SetPosition(placed);
    }
    // The early returns above skip this, so an anchor that could not be placed yet stays enabled
    // and tries again on the next update. Outside play mode it stays enabled too.
    if (positionOnce && VornaEngine::Application::GetIsPlaying())
        SetEnabled(false);
}

VORNA_CLASS_BEGIN(UIAnchor, "", "UIAnchor", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Anchor");
    VORNA_FIELD(viewCamera).Public();
    VORNA_FIELD(containerObject).Public();
    VORNA_FIELD(anchorSide).Public();
    VORNA_FIELD(positionOnce).Public();
    VORNA_FIELD(offsetByFraction).Public();
    VORNA_FIELD(offsetInPixels).Public();
    VORNA_FIELD(legacyWidgetContainer);
    VORNA_FIELD(cachedTransform);
    VORNA_FIELD(cachedAnimation);
    VORNA_FIELD(containerRect);
    VORNA_FIELD(cachedRoot);
    VORNA_FIELD(hasStarted);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(OnDestroy);
    // Awake looks this method up by name to build the resize delegate, so the two names must
    // match.
    VORNA_METHOD(OnScreenResized);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIAnchorYOnly, "", "UIAnchorYOnly", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/AnchorYOnly");
VORNA_CLASS_END
