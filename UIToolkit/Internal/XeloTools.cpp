/*
 * Gives the toolkit its common helpers for scene objects: active state, layers and ancestry,
 * fitting box colliders to widgets, finding the camera of a layer and computing points of a
 * camera's view. The view methods check the camera, fill one shared array of four points in world
 * space, then convert it in place to the space of a given transform. The colour and markup methods
 * only pass on to XeloText. The tables at the end register the methods and static fields under the
 * names managed code uses, with several C++ methods sharing one managed name as overloads.
 */
#include "UIToolkit/Internal/XeloTools.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Hashtable.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Camera;
using VornaEngine::Color;
using VornaEngine::GameObject;
using VornaEngine::Mathf;
using VornaEngine::Transform;
using VornaEngine::Vector3;

// Created by ViewBuffer on first use and then reused. CameraViewSides and CameraViewCorners both
// return this same array, so a caller must read or copy the points before calling either again.
Managed::Ref<System::Array> XeloTools::s_ViewBuffer;

bool XeloTools::GetActive(GameObject* gameObject)
{
    return VornaEngine::Object::OperatorBool(gameObject) && gameObject->GetActiveInHierarchy();
}

bool XeloTools::GetActiveAndEnabled(VornaEngine::Behaviour* behaviour)
{
    // The behaviour's own switch and its object's state in the hierarchy must both be on; an
    // enabled behaviour on an inactive object gives false.
    return VornaEngine::Object::OperatorBool(behaviour) && behaviour->GetEnabled() && behaviour->GetGameObject()->GetActiveInHierarchy();
}

// Sets the object and everything below it: SetChildLayer calls back here for each child, so the
// two recurse as deep as the hierarchy goes. Called directly, SetChildLayer leaves the given
// transform's own object unchanged.
void XeloTools::SetLayer(GameObject* gameObject, int32_t layer)
{
    if (gameObject == nullptr)
        Managed::Raise<System::NullReferenceException>();
    gameObject->SetLayer(layer);
    SetChildLayer(gameObject->GetTransform().Get(), layer);
}

void XeloTools::SetChildLayer(Transform* transform, int32_t layer)
{
    if (transform == nullptr)
        Managed::Raise<System::NullReferenceException>();
    for (int32_t i = 0; i < transform->GetChildCount(); ++i)
        SetLayer(transform->GetChild(i)->GetGameObject().Get(), layer);
}

bool XeloTools::IsDescendant(Transform* parent, Transform* child)
{
    if (!VornaEngine::Object::OperatorBool(parent) || !VornaEngine::Object::OperatorBool(child))
        return false;
    // The walk starts at child itself, so a transform counts as its own descendant.
    for (Managed::Ref<Transform> walk = child; VornaEngine::Object::OperatorBool(walk.Get()); walk = walk->GetParent())
        if (walk.Get() == parent)
            return true;
    return false;
}

Managed::Ref<GameObject> XeloTools::GetRoot(GameObject* gameObject)
{
    if (gameObject == nullptr)
        Managed::Raise<System::NullReferenceException>();
    Managed::Ref<Transform> top = gameObject->GetTransform();
    // top trails one step behind parent, so it holds the last valid transform when the climb ends.
    // An object without a parent is its own root.
    for (Managed::Ref<Transform> parent = top->GetParent(); VornaEngine::Object::OperatorBool(parent.Get()); parent = parent->GetParent())
        top = parent;
    return top->GetGameObject();
}

void XeloTools::FitWidgetCollider(GameObject* gameObject, bool considerInactive)
{
    if (!VornaEngine::Object::OperatorBool(gameObject))
        return;
    // A 3D box takes precedence; the 2D box is looked up only when there is none. An object with
    // neither is left alone.
    Managed::Ref<VornaEngine::BoxCollider> box = gameObject->GetComponent<VornaEngine::BoxCollider>();
    if (VornaEngine::Object::OperatorBool(box.Get()))
        FitBoxCollider(box.Get(), considerInactive);
    else if (Managed::Ref<VornaEngine::BoxCollider2D> box2D = gameObject->GetComponent<VornaEngine::BoxCollider2D>();
             VornaEngine::Object::OperatorBool(box2D.Get()))
        FitBoxCollider2D(box2D.Get(), considerInactive);
}

void XeloTools::FitBoxCollider(VornaEngine::BoxCollider* box, bool considerInactive)
{
    if (!VornaEngine::Object::OperatorBool(box))
        return;
    Managed::Ref<UIWidget> widget = box->GetComponent<UIWidget>();
    if (!VornaEngine::Object::OperatorBool(widget.Get()))
    {
        // Without a widget on the box's own object, the box covers the bounds of the widgets,
        // flattened to zero depth. considerInactive matters only in this case.
        const VornaEngine::Bounds bounds = XeloMath::RelativeWidgetBoundsConsidering(box->GetTransform().Get(), considerInactive);
        const Vector3 size = bounds.GetSize();
        box->SetCenter(bounds.GetCenter());
        box->SetSize(Vector3{size.x, size.y, 0.0f});
        return;
    }
    const VornaEngine::Vector4 region = widget->GetFillRegion();
    // The region spans 0 to 1 on both axes, so the whole rectangle is used. Corners 0 and 2 are
    // opposite: (-50, -20) and (50, 20) give centre (0, 0) and size (100, 40).
    if (region.x == 0.0f && region.y == 0.0f && region.z == 1.0f && region.w == 1.0f)
    {
        System::Array& c = *widget->GetCornersLocal();
        const Vector3 low = c.At<Vector3>(0), high = c.At<Vector3>(2);
        box->SetCenter(Vector3::LerpClamped(low, high, 0.5f));
        box->SetSize(high - low);
        return;
    }
    // x and y are the low edges, z and w the high ones. Bounds of (-50, -20, 0, 20) give centre
    // (-25, 0) and size (50, 40).
    const VornaEngine::Vector4 d = widget->GetFillBounds();
    box->SetCenter(Vector3{(d.x + d.z) * 0.5f, (d.y + d.w) * 0.5f, 0.0f});
    box->SetSize(Vector3{d.z - d.x, d.w - d.y, 0.0f});
}

// A 2D box takes the widget's whole rectangle whatever part of it is drawn.
void XeloTools::FitBoxCollider2D(VornaEngine::BoxCollider2D* box, bool considerInactive)
{
    if (!VornaEngine::Object::OperatorBool(box))
        return;
    Managed::Ref<UIWidget> widget = box->GetComponent<UIWidget>();
    if (!VornaEngine::Object::OperatorBool(widget.Get()))
    {
        const VornaEngine::Bounds bounds = XeloMath::RelativeWidgetBoundsConsidering(box->GetTransform().Get(), considerInactive);
        const Vector3 centre = bounds.GetCenter(), size = bounds.GetSize();
        box->SetOffset(VornaEngine::Vector2{centre.x, centre.y});
        box->SetSize(VornaEngine::Vector2{size.x, size.y});
        return;
    }
    System::Array& c = *widget->GetCornersLocal();
    const Vector3 low = c.At<Vector3>(0), high = c.At<Vector3>(2);
    const Vector3 centre = Vector3::LerpClamped(low, high, 0.5f);
    box->SetOffset(VornaEngine::Vector2{centre.x, centre.y});
    box->SetSize(VornaEngine::Vector2{high.x - low.x, high.y - low.y});
}

Vector3 XeloTools::RoundVector(const Vector3& v)
{
    return Vector3{float(Mathf::RoundToInteger(v.x)), float(Mathf::RoundToInteger(v.y)), float(Mathf::RoundToInteger(v.z))};
}

// Multiplies the colour channels by alpha and keeps alpha: (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0,
// 0.5). Applying it twice darkens a translucent colour twice.
VornaEngine::Color XeloTools::ScaleColorByAlpha(const VornaEngine::Color& c)
{
    if (c.a == 1.0f)
        return c;
    return VornaEngine::Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

Managed::Ref<Camera> XeloTools::CameraForLayer(int32_t layer)
{
    // One bit per layer, so layer 5 gives 32. The layer must lie between 0 and 31, as a shift
    // outside that range is undefined.
    const int32_t mask = 1 << layer;
    // The order sets the preference: an event camera for the layer is taken without a further
    // check here, then the main camera if its mask holds the layer, then the first enabled camera
    // in the list that draws it. With no match the result is null, which callers must handle.
    if (Managed::Ref<UICamera> eventCamera = UICamera::EventCameraForLayer(layer))
        return eventCamera->GetCachedCamera();
    Managed::Ref<Camera> main = Camera::GetMain();
    if (VornaEngine::Object::OperatorBool(main.Get()) && (main->GetCullingMask() & mask) != 0)
        return main;
    Managed::Ref<System::Array> cameras = Camera::GetAllCamerasArray();
    for (int32_t i = 0; i < cameras->GetLength(); ++i)
    {
        Camera* camera = static_cast<Camera*>(cameras->GetRef(i));
        if (VornaEngine::Object::OperatorBool(camera) && camera->GetEnabled() && (camera->GetCullingMask() & mask) != 0)
            return camera;
    }
    return nullptr;
}

VornaEngine::Vector2 XeloTools::GetScreenSize()
{
    // Floats keep the fraction when the aspect is computed from them: 1920 / 1080 gives about
    // 1.78, where integers would give 1.
    return VornaEngine::Vector2{float(VornaEngine::Screen::GetWidth()), float(VornaEngine::Screen::GetHeight())};
}

System::Array& XeloTools::ViewBuffer()
{
    if (!s_ViewBuffer)
        s_ViewBuffer = System::Array::NewOf<Vector3>(4);
    return *s_ViewBuffer;
}

// Overwrites the first four points in place. Without a usable transform they stay in world space.
void XeloTools::ExpressIn(System::Array& points, Transform* relativeTo)
{
    if (!VornaEngine::Object::OperatorBool(relativeTo))
        return;
    for (int32_t i = 0; i < 4; ++i)
        points.At<Vector3>(i) = relativeTo->InverseTransformPoint(points.At<Vector3>(i));
}

float XeloTools::MiddleDepth(Camera* camera)
{
    // Halfway between the clip planes: 1 and 101 give 51.
    return Mathf::LerpClamped(camera->GetNearClipPlane(), camera->GetFarClipPlane(), 0.5f);
}

namespace
{
// The orthographic half width and half height of the camera's view.
void XeloToolsOrthographicExtent(Camera& camera, float& halfWidth, float& halfHeight)
{
    const VornaEngine::Rect rect = camera.GetRect();
    const VornaEngine::Vector2 screen = XeloTools::GetScreenSize();
    // The camera may cover only part of the screen. On 1920 x 1080 with a rect half as wide and
    // full height, the aspect is about 0.89, so an orthographic size of 5 gives a half width of
    // about 4.44.
    const float aspect = screen.x / screen.y * rect.width / rect.height;
    halfHeight = camera.GetOrthographicSize();
    halfWidth = aspect * halfHeight;
}

struct XeloToolsViewportPoint
{
    float x, y;
};

// In order left, top, right and bottom along the camera's own axes. Callers tell the points apart
// by index alone, so the order is part of the result.
constexpr XeloToolsViewportPoint kXeloToolsViewSides[4] = {{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}, {0.5f, 0.0f}};
// In order bottom left, top left, top right and bottom right, so indices 0 and 2 are opposite
// corners.
constexpr XeloToolsViewportPoint kXeloToolsViewCorners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};

// Four points of the camera's view at a depth, given as viewport positions: on the view's
// plane for an orthographic camera (its centre moved onto a pixel for an odd screen size when
// asked), through the camera's own conversion otherwise.
void XeloToolsViewPoints(Camera& camera, float depth, const XeloToolsViewportPoint (&viewport)[4], bool centreOnPixel,
                         System::Array& points)
{
    // The camera's own conversion returns world points, so this branch needs neither the extent
    // nor the pixel shift.
    if (!camera.GetOrthographic())
    {
        for (int32_t i = 0; i < 4; ++i)
            points.At<Vector3>(i) = camera.ViewportToWorldPoint(Vector3{viewport[i].x, viewport[i].y, depth});
        return;
    }
    float w = 0.0f, h = 0.0f;
    XeloToolsOrthographicExtent(camera, w, h);
    Managed::Ref<Transform> transform = camera.GetTransform();
    Vector3 origin = transform->GetPosition();
    if (centreOnPixel)
    {
        // An odd screen size puts the view's centre between pixels: shift it onto one.
        const VornaEngine::Vector2 screen = XeloTools::GetScreenSize();
        // A width of 1921 moves the origin by 1/1921; 1920 is even and leaves it alone. The height
        // is tested separately and shifts the other way.
        if ((Mathf::RoundToInteger(screen.x) & 1) == 1)
            origin.x -= 1.0f / screen.x;
        if ((Mathf::RoundToInteger(screen.y) & 1) == 1)
            origin.y += 1.0f / screen.y;
    }
    const VornaEngine::Quaternion rotation = transform->GetRotation();
    // Doubling and subtracting 1 maps 0, 0.5 and 1 to -1, 0 and 1, which the half extents then
    // scale. With w = 4 and h = 5 the left side (0, 0.5) becomes (-4, 0, depth), which is then
    // rotated and moved to the camera.
    for (int32_t i = 0; i < 4; ++i)
        points.At<Vector3>(i) = origin + rotation * Vector3{(viewport[i].x * 2.0f - 1.0f) * w, (viewport[i].y * 2.0f - 1.0f) * h, depth};
}
}

System::Array* XeloTools::CameraViewSides(Camera* camera, float depth, Transform* relativeTo)
{
    if (camera == nullptr)
        Managed::Raise<System::NullReferenceException>();
    System::Array& points = ViewBuffer();
    // The sides ask for the pixel shift, which takes effect only for an orthographic camera. The
    // points must be filled before ExpressIn, since it converts what the buffer holds.
    XeloToolsViewPoints(*camera, depth, kXeloToolsViewSides, true, points);
    ExpressIn(points, relativeTo);
    return &points;
}

System::Array* XeloTools::CameraViewSidesAtMiddle(Camera* camera, Transform* relativeTo)
{
    // Checked here as well, because MiddleDepth reads the camera before CameraViewSides could test
    // it.
    if (camera == nullptr)
        Managed::Raise<System::NullReferenceException>();
    return CameraViewSides(camera, MiddleDepth(camera), relativeTo);
}

System::Array* XeloTools::CameraViewCorners(Camera* camera, float depth, Transform* relativeTo)
{
    if (camera == nullptr)
        Managed::Raise<System::NullReferenceException>();
    System::Array& points = ViewBuffer();
    // Corners are taken without the pixel shift, so on an odd screen size an orthographic camera's
    // corners and sides differ by that small offset.
    XeloToolsViewPoints(*camera, depth, kXeloToolsViewCorners, false, points);
    ExpressIn(points, relativeTo);
    return &points;
}

System::Array* XeloTools::CameraViewCornersAtMiddle(Camera* camera, Transform* relativeTo)
{
    if (camera == nullptr)
        Managed::Raise<System::NullReferenceException>();
    return CameraViewCorners(camera, MiddleDepth(camera), relativeTo);
}

Managed::Ref<System::String> XeloTools::EncodeColor(const Color& color)
{
    // Goes to the RGB variant, while XeloTextWrap's colour tags come from XeloText::EncodeColor.
    return XeloText::EncodeColorRgb(color);
}

Color XeloTools::ParseColor(System::String* text, int32_t offset)
{
    return XeloText::ParseColorRgb(text, offset);
}

Managed::Ref<System::String> XeloTools::StripSymbols(System::String* text)
{
    return XeloText::StripSymbols(text);
}

// Managed code finds members by the names given here, so changing a name or a signature changes
// what its callers see. VORNA_NAMED_METHOD states the managed name apart from the C++ one.
VORNA_CLASS_BEGIN(XeloTools, "", "XeloTools", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Static("viewBuffer", &s_ViewBuffer);
    VORNA_METHOD(GetActive);
    VORNA_METHOD(GetActiveAndEnabled);
    VORNA_METHOD(IsActive).Attribute<System::ObsoleteAttribute>("Use XeloTools.GetActive instead");
    VORNA_METHOD(SetLayer);
    VORNA_METHOD(SetChildLayer);
    VORNA_METHOD(IsDescendant);
    VORNA_METHOD(GetRoot);
    VORNA_METHOD(FitWidgetCollider);
    // Both box variants share the name of the GameObject version, so the type of the first
    // argument selects the overload.
    VORNA_NAMED_METHOD("FitWidgetCollider", FitBoxCollider);
    VORNA_NAMED_METHOD("FitWidgetCollider", FitBoxCollider2D);
    VORNA_METHOD(RoundVector);
    VORNA_METHOD(ScaleColorByAlpha);
    VORNA_METHOD(EncodeColor).Attribute<System::ObsoleteAttribute>("Use XeloText.EncodeColor instead");
    VORNA_METHOD(ParseColor).Attribute<System::ObsoleteAttribute>("Use XeloText.ParseColor instead");
    VORNA_METHOD(StripSymbols).Attribute<System::ObsoleteAttribute>("Use XeloText.StripSymbols instead");
    VORNA_METHOD(CameraForLayer);
    // The get_ prefix is the .NET form of a property getter. No setter is registered beside it, so
    // screenSize is read-only.
    VORNA_NAMED_METHOD("get_screenSize", GetScreenSize);
    VORNA_METHOD(CameraViewSides);
    // This overload takes no depth and uses the middle of the clip range.
    VORNA_NAMED_METHOD("CameraViewSides", CameraViewSidesAtMiddle);
    VORNA_METHOD(CameraViewCorners);
    VORNA_NAMED_METHOD("CameraViewCorners", CameraViewCornersAtMiddle);
    VORNA_METHOD(SetActive);
    VORNA_NAMED_METHOD("SetActive", SetActiveWithMode);
    VORNA_METHOD(Activate);
    VORNA_NAMED_METHOD("Activate", ActivateOnly);
    VORNA_METHOD(Deactivate);
    VORNA_METHOD(SetActiveSelf);
    VORNA_METHOD(SetActiveChildren);
    VORNA_METHOD(CallCreatePanel);
    VORNA_METHOD(NextDepthAbove);
    VORNA_NAMED_METHOD("NextDepthAbove", NextDepthAboveIgnoring);
    VORNA_METHOD(RaycastDepthOf);
    VORNA_METHOD(ShiftDepths);
    VORNA_METHOD(RaiseDepth);
    VORNA_METHOD(PushBack);
    VORNA_METHOD(RenumberDepths);
    VORNA_METHOD(RenumberPanelDepths);
    VORNA_METHOD(RenumberWidgetDepths);
    VORNA_NAMED_METHOD("RenumberWidgetDepths", RenumberWidgetDepthsBelow);
    VORNA_NAMED_METHOD("RenumberWidgetDepths", RenumberWidgetDepthsOf);
    VORNA_METHOD(CreateWidgetCollider);
    VORNA_METHOD(Destroy);
    VORNA_METHOD(DestroyDetached);
    VORNA_METHOD(DestroyChildren);
    VORNA_METHOD(SnapHierarchyToPixels);
    VORNA_METHOD(FlagParentChanged);
    VORNA_METHOD(AddChild);
    VORNA_METHOD(AddChildCopy);
    VORNA_METHOD(AddSpriteChild);
    VORNA_NAMED_METHOD("CreateUIHierarchy", CreateUIHierarchyOn);
    VORNA_METHOD(CreateUIHierarchy);
    VORNA_NAMED_METHOD("CreateUIHierarchy", CreateUIHierarchyOnLayer);
    // Static fields are registered by address, so each name must stay paired with its own
    // variable.
    c.Static("listener", &s_Listener);
    c.Static("soundVolumeLoaded", &s_SoundVolumeLoaded);
    c.Static("soundVolume", &s_SoundVolume);
    c.Static("lastClipTime", &s_LastClipTime);
    c.Static("lastClip", &s_LastClip);
    c.Static("keys", &s_Keys);
    c.Static("overlayWidgets", &s_OverlayWidgets);
    c.Static("overlayPanel", &s_OverlayPanel);
    c.Static("overlayObject", &s_OverlayObject);
    // A getter and a setter under matching names form one property that can be read and written;
    // clipboard below follows the same pattern.
    VORNA_NAMED_METHOD("get_soundVolume", GetSoundVolume);
    VORNA_NAMED_METHOD("set_soundVolume", SetSoundVolume);
    VORNA_METHOD(PlayClip);
    VORNA_NAMED_METHOD("PlayClip", PlayClipAtVolume);
    VORNA_NAMED_METHOD("PlayClip", PlayClipOnce);
    VORNA_NAMED_METHOD("get_constantTrue", GetConstantTrue);
    VORNA_NAMED_METHOD("get_clipboard", GetClipboard);
    VORNA_NAMED_METHOD("set_clipboard", SetClipboard);
    VORNA_METHOD(RandomRange);
    VORNA_METHOD(GetHierarchy);
    VORNA_METHOD(GetTypeName);
    VORNA_METHOD(CallbackName);
    VORNA_METHOD(SaveFile);
    VORNA_METHOD(LoadFile);
    VORNA_METHOD(KeyCaption);
    VORNA_METHOD(Broadcast);
    VORNA_NAMED_METHOD("Broadcast", BroadcastWithArgument);
    VORNA_METHOD(EmptyHook);
    VORNA_METHOD(EmptyStub);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(XeloTools::OverlayCreatedHandler, "", "OverlayCreatedHandler", GetUIToolkitAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(XeloTools);
    // Only the signature is declared: a handler receives one component and returns nothing.
    c.AbstractMethod<void(VornaEngine::Component*)>("Invoke");
VORNA_CLASS_END
