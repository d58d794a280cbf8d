/*
 * Works out a target size from an area and writes it to whichever the object has: a sprite, a
 * widget, a panel's clip region or, failing these, the transform's scale. Awake caches the
 * components and subscribes to the shared screen-resize event, Start resolves the container,
 * camera and root, and Update does the sizing with the help of FindArea. A run-once component
 * disables itself after a successful pass, and the resize event then calls Update directly.
 * OnDestroy must undo the subscription, since the event is static and outlives the object.
 */
#include "UIToolkit/UI/UIStretch.h"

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
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIRoot.h"
#include "UIToolkit/UI/UISprite.h"

using VornaEngine::Mathf;
using VornaEngine::Object;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

void UIStretch::Awake()
{
    cachedTransform = GetTransform();
    widget = GetComponent<UIWidget>();
    sprite = GetComponent<UISprite>();
    panel = GetComponent<UIPanel>();
    animation = GetComponent<VornaEngine::Animation>();
    // Looked up by name, so the method must stay registered under this spelling at the end of the
    // file.
    const Managed::Method* method = StaticClass().FindMethod("ScreenSizeChanged");
    // Kept in a field so that OnDestroy can remove the very delegate that was combined here.
    m_ResizeHandler = System::MulticastDelegate::Create(UICamera::ScreenResizeHandler::StaticClass(), this, *method);
    UICamera::onScreenResize = Managed::As<UICamera::ScreenResizeHandler>(
        System::MulticastDelegate::Combine(UICamera::onScreenResize.Get(), m_ResizeHandler.Get()).Get());
}

void UIStretch::OnDestroy()
{
    UICamera::onScreenResize = Managed::As<UICamera::ScreenResizeHandler>(
        System::MulticastDelegate::Remove(UICamera::onScreenResize.Get(), m_ResizeHandler.Get()).Get());
}

void UIStretch::ScreenSizeChanged()
{
    // Without runOnce the component is not disabled by Update, so no extra pass is needed. Before
    // Start has finished, the camera and root may not be resolved yet.
    if (started && runOnce)
        Update();
}

void UIStretch::Start()
{
    // FindArea looks only at containerObject, so a container given as a widget is turned into its
    // game object here. If both are set, containerObject wins.
    if (!Object::OperatorBool(containerObject.Get()) && Object::OperatorBool(containerWidget.Get()))
    {
        containerObject = containerWidget->GetGameObject();
        containerWidget = nullptr;
    }
    if (!Object::OperatorBool(viewCamera.Get()))
        viewCamera = XeloTools::CameraForLayer(GetGameObject()->GetLayer());
    root = XeloTools::FindComponentUpward<UIRoot>(GetGameObject().Get());
    Update();
    started = true;
}

// Sources are tried in a fixed order: a widget on the container, a panel on it, the container's
// contents, then the camera. Update uses only the width and height of the result.
bool UIStretch::FindArea(float& adjustment)
{
    adjustment = 1.0f;
    const bool hasContainer = Object::OperatorBool(containerObject.Get());
    Managed::Ref<UIWidget> cw = hasContainer ? containerObject->GetComponent<UIWidget>() : nullptr;
    Managed::Ref<UIPanel> cp = hasContainer ? containerObject->GetComponent<UIPanel>() : nullptr;
    Managed::Ref<VornaEngine::Transform> parent = cachedTransform->GetParent();
    if (Object::OperatorBool(cw.Get()))
    {
        const VornaEngine::Bounds b = cw->ComputeBoundsRelativeTo(parent.Get());
        area = VornaEngine::Rect{b.GetMin().x, b.GetMin().y, b.GetSize().x, b.GetSize().y};
        return true;
    }
    if (Object::OperatorBool(cp.Get()))
    {
        if (cp->clipping != UIPanel::Off)
        {
            const Vector4 r = cp->GetFinalClipRegion();
            // The clip region is a centre and a size, the rectangle a low corner and a size: (10,
            // 0, 200, 100) becomes x = -90, y = -50, 200 by 100.
            area = VornaEngine::Rect{r.x - r.z * 0.5f, r.y - r.w * 0.5f, r.z, r.w};
            return true;
        }
        const float screenWidth = float(VornaEngine::Screen::GetWidth()), screenHeight = float(VornaEngine::Screen::GetHeight());
        // Half the ratio of virtual to real pixels. On a 1920 by 1080 screen with an active height
        // of 720, f is 1/3, so the area runs from -640 to 640 and -360 to 360. Without a root it
        // is the real screen size.
        const float f = 0.5f * (Object::OperatorBool(root.Get()) ? float(root->GetActiveHeight()) / screenHeight : 1.0f);
        area = VornaEngine::Rect::FromMinMax(-screenWidth * f, -screenHeight * f, screenWidth * f, screenHeight * f);
        return true;
    }
    if (hasContainer)
    {
        Managed::Ref<VornaEngine::Transform> content = containerObject->GetTransform();
        const VornaEngine::Bounds b = Object::OperatorBool(parent.Get()) ? XeloMath::RelativeWidgetBoundsOf(parent.Get(), content.Get())
                                                                         : XeloMath::RelativeWidgetBounds(content.Get());
        area = VornaEngine::Rect{b.GetMin().x, b.GetMin().y, b.GetSize().x, b.GetSize().y};
        return true;
    }
    if (Object::OperatorBool(viewCamera.Get()))
    {
        area = viewCamera->GetPixelRect();
        if (Object::OperatorBool(root.Get()))
            adjustment = root->GetPixelSizeAdjustment();
        return true;
    }
    return false;
}

void UIStretch::Update()
{
    if ((Object::OperatorBool(animation.Get()) && animation->GetIsPlaying()) || stretchMode == NoStretch)
        return;
    float adjustment = 1.0f;
    // Returning here, or while an animation plays, also skips the disabling at the end, so a
    // run-once component is not used up before it has sized something.
    if (!FindArea(adjustment))
        return;
    float w = area.width, h = area.height;
    // adjustment serves only as a flag. It can differ from 1 only when FindArea had a root, which
    // is why root is used unchecked. A camera area of 1920 by 1080 with an active height of 720 is
    // scaled by 2/3 to 1280 by 720.
    if (adjustment != 1.0f && h > 1.0f)
    {
        const float scale = float(root->GetActiveHeight()) / h;
        w *= scale;
        h *= scale;
    }
    const Vector3 current = Object::OperatorBool(widget.Get()) ? Vector3{float(widget->GetWidth()), float(widget->GetHeight()), 0.0f}
                                                                : cachedTransform->GetLocalScale();
    float x = w * sizeFactor.x, y = h * sizeFactor.y;
    const float rx = referenceSize.x, ry = referenceSize.y;
    switch (stretchMode)
    {
    case WidthOnly: y = current.y; break;
    case HeightOnly: x = current.x; break;
    // Both axes now follow the area's height, since y is already h * sizeFactor.y.
    case ScaledByHeight: x = h * sizeFactor.x; break;
    case CoverKeepingAspect:
        // These two modes replace x and y outright, so sizeFactor has no effect. For a 400 by 300
        // reference in a 1600 by 900 area, covering gives 1600 by 1200 and containing gives 1200
        // by 900.
        x = rx / ry < w / h ? w : rx * h / ry;
        y = rx / ry < w / h ? ry * w / rx : h;
        break;
    case ContainKeepingAspect:
        x = rx / ry > w / h ? w : rx * h / ry;
        y = rx / ry > w / h ? ry * w / rx : h;
        break;
    default: break;
    }
    // Stays at 1 for widgets and panels, whose size is held in their own dimensions; only the last
    // branch puts the size into the scale.
    Vector3 scale{1.0f, 1.0f, 1.0f};
    UIWidget* sized = Object::OperatorBool(sprite.Get()) ? sprite.Get() : widget.Get();
    if (Object::OperatorBool(sized))
    {
        Managed::Ref<UIAtlas> atlas = Object::OperatorBool(sprite.Get()) ? sprite->GetAtlas() : nullptr;
        const float m = Object::OperatorBool(atlas.Get()) ? atlas->GetPixelSize() : 1.0f;
        // In the single-axis modes the other dimension is not written at all, so the inset is not
        // taken off it again on each pass.
        if (stretchMode != HeightOnly)
            sized->SetWidth(Mathf::RoundToInteger(x - inset.x * m));
        if (stretchMode != WidthOnly)
            sized->SetHeight(Mathf::RoundToInteger(y - inset.y * m));
    }
    else if (Object::OperatorBool(panel.Get()))
    {
        Vector4 r = panel->GetBaseClipRegion();
        if (stretchMode != HeightOnly)
            r.z = x - inset.x;
        if (stretchMode != WidthOnly)
            r.w = y - inset.y;
        panel->SetBaseClipRegion(r);
    }
    else
    {
        if (stretchMode != HeightOnly)
            x -= inset.x;
        if (stretchMode != WidthOnly)
            y -= inset.y;
        scale = Vector3{x, y, current.z};
    }
    if (Vector3::OperatorNotEquals(cachedTransform->GetLocalScale(), scale))
        cachedTransform->SetLocalScale(scale);
    // Outside play mode the component stays enabled.
    if (runOnce && VornaEngine::Application::GetIsPlaying())
        SetEnabled(false);
}

VORNA_CLASS_BEGIN(UIStretch, "", "UIStretch", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Stretch");
    VORNA_FIELD(viewCamera).Public();
    VORNA_FIELD(containerObject).Public();
    VORNA_FIELD(stretchMode).Public();
    VORNA_FIELD(runOnce).Public();
    VORNA_FIELD(sizeFactor).Public();
    VORNA_FIELD(referenceSize).Public();
    VORNA_FIELD(inset).Public();
    VORNA_FIELD(containerWidget);
    VORNA_FIELD(cachedTransform);
    VORNA_FIELD(widget);
    VORNA_FIELD(sprite);
    VORNA_FIELD(panel);
    VORNA_FIELD(root);
    VORNA_FIELD(animation);
    VORNA_FIELD(area);
    VORNA_FIELD(started);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(OnDestroy);
    VORNA_METHOD(ScreenSizeChanged);
VORNA_CLASS_END
