/*
 * Paints a colour field into a texture and keeps a position on that field, a colour value and an
 * optional marker in step. Start measures the widget, builds the texture from SampleAt and selects
 * the initial value. Pointer input and SelectPoint go from position to colour, while SelectColor
 * searches the field from colour to position. After Start, each of these routes places the marker
 * and then ends in NotifyChange. The hue curves are static and shared by all choosers.
 */
#include "UIToolkit/Interaction/UIColorChooser.h"

#include <limits>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Animation/Keyframe.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/UI/UITexture.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Color;
using VornaEngine::Mathf;
using VornaEngine::Object;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

// Set while the change callbacks run, so that a callback can tell which chooser called it.
Managed::Ref<UIColorChooser> UIColorChooser::current;
Managed::Ref<VornaEngine::AnimationCurve> UIColorChooser::s_Red;
Managed::Ref<VornaEngine::AnimationCurve> UIColorChooser::s_Green;
Managed::Ref<VornaEngine::AnimationCurve> UIColorChooser::s_Blue;

namespace
{
// Eight flat keys at times 0, 1/7 … 1.
Managed::Ref<VornaEngine::AnimationCurve> UIColorChooserCurve(const float (&values)[8])
{
    Managed::Ref<System::Array> keys = System::Array::NewOf<VornaEngine::Keyframe>(8);
    for (int32_t i = 0; i < 8; ++i)
        keys->At<VornaEngine::Keyframe>(i) = VornaEngine::Keyframe::ConstructTimeValue(i == 7 ? 1.0f : float(i) / 7.0f, values[i]);
    Managed::Ref<VornaEngine::AnimationCurve> curve = Managed::New<VornaEngine::AnimationCurve>();
    curve->ConstructWithKeys(keys.Get());
    return curve;
}
}

void UIColorChooser::Construct()
{
    onChange = Managed::New<EventDelegate::List>();
}

Color UIColorChooser::SampleAt(float x, float y)
{
    // The curves are built on the first sample. Testing red alone is enough because the three are
    // filled together.
    if (!s_Red)
    {
        // Read down the columns, the keys give red, yellow, green, cyan, blue, magenta, red and
        // finally mid grey at x = 1.
        s_Red = UIColorChooserCurve({1, 1, 0, 0, 0, 1, 1, 0.5f});
        s_Green = UIColorChooserCurve({0, 1, 1, 1, 0, 0, 0, 0.5f});
        s_Blue = UIColorChooserCurve({0, 0, 0, 1, 1, 1, 0, 0.5f});
    }
    Color c{s_Red->Evaluate(x), s_Green->Evaluate(x), s_Blue->Evaluate(x), 1.0f};
    // The lower half scales the hue towards black and the upper half blends it towards white. For
    // pure red, y = 0.25 gives (0.5, 0, 0) and y = 0.75 gives (1, 0.5, 0.5); at y = 0.5 the hue is
    // unchanged.
    if (y < 0.5f)
    {
        const float f = y * 2.0f;
        c = Color{c.r * f, c.g * f, c.b * f, 1.0f};
    }
    else
        c = Color::LerpClamped(c, Color{1.0f, 1.0f, 1.0f, 1.0f}, y * 2.0f - 1.0f);
    c.a = 1.0f;
    return c;
}

Vector2 UIColorChooser::FieldPoint(int32_t x, int32_t y) const
{
    // Painting and searching share this mapping, so a texel matched by SelectColor stands for the
    // colour painted there. At width 100, texel 1 maps to 0 and texel 99 to 0.98.
    return Vector2{float(x - 1) / float(width), float(y - 1) / float(height)};
}

Color UIColorChooser::FieldTexel(int32_t x, int32_t y) const
{
    const Vector2 p = FieldPoint(x, y);
    return SampleAt(p.x, p.y);
}

void UIColorChooser::Start()
{
    cachedTransform = GetTransform();
    textureWidget = GetComponent<UITexture>();
    eventCamera = UICamera::EventCameraForLayer(GetGameObject()->GetLayer());
    // The size must be stored before the texels are computed, since FieldPoint divides by it. It
    // is read once, so the search in SelectColor keeps using the size the texture was painted at.
    width = textureWidget->GetWidth();
    height = textureWidget->GetHeight();
    Managed::Ref<System::Array> texels = System::Array::New(Managed::ClassOf<Color>::Get(), width * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            texels->At<Color>(x + y * width) = FieldTexel(x, y);
    fieldTexture = Managed::New<VornaEngine::Texture2D>();
    fieldTexture->ConstructWithFormat(width, height, kFieldFormat, false);
    fieldTexture->SetPixelsDefault(texels.Get());
    fieldTexture->SetFilterMode(kFieldFilterMode);
    fieldTexture->SetWrapMode(kFieldWrapMode);
    fieldTexture->Apply(true, false);
    textureWidget->SetMainTexture(fieldTexture.Get());
    // Places the marker for the initial colour, and so also runs the change callbacks once at
    // start.
    SelectColor(value);
}

void UIColorChooser::OnDestroy()
{
    // The texture was created by this component in Start, so it is destroyed along with it.
    Object::Destroy(fieldTexture.Get(), 0.0f);
    fieldTexture = nullptr;
}

Vector2 UIColorChooser::SelectColor(const Color& color)
{
    // Before Start there is no field to search: the colour is merely stored, without marker or
    // callbacks, and Start selects it later.
    if (!Object::OperatorBool(textureWidget.Get()))
    {
        value = color;
        return position;
    }
    // Each call recomputes the whole field, width times height samples, so its cost grows with the
    // widget's area.
    float best = std::numeric_limits<float>::max();
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const Color c = FieldTexel(x, y);
            const float dr = c.r - color.r, dg = c.g - color.g, db = c.b - color.b;
            // Alpha takes no part in the match.
            const float distance = dr * dr + dg * dg + db * db;
            if (distance < best)
            {
                best = distance;
                position = FieldPoint(x, y);
            }
        }
    PlaceMarker(0.0f, false);
    // The requested colour is kept exactly, even when the field has no such texel, so value and
    // the colour at position may differ.
    value = color;
    NotifyChange();
    return position;
}

void UIColorChooser::SelectPoint(const Vector2& point)
{
    position = Vector2{Mathf::ClampToUnit(point.x), Mathf::ClampToUnit(point.y)};
    PlaceMarker(0.0f, true);
    value = SampleAt(position.x, position.y);
    NotifyChange();
}

void UIColorChooser::SampleUnderPointer()
{
    const Vector2 screen = UICamera::GetLastEventPosition();
    const Vector3 world = eventCamera->GetCachedCamera()->ScreenToWorldPoint(Vector3{screen.x, screen.y, 0.0f});
    const Vector3 local = cachedTransform->InverseTransformPoint(world);
    System::Array* corners = textureWidget->GetCornersLocal();
    const Vector3 c0 = corners->At<Vector3>(0), c2 = corners->At<Vector3>(2);
    // Corners 0 and 2 span the widget: with x from -100 to 100, a local x of 50 gives 0.75.
    // Clamping holds a drag that leaves the widget at its edge.
    position = Vector2{Mathf::ClampToUnit((local.x - c0.x) / (c2.x - c0.x)), Mathf::ClampToUnit((local.y - c0.y) / (c2.y - c0.y))};
    // The marker keeps the depth of the pointer's own local point.
    PlaceMarker(local.z, false);
    value = SampleAt(position.x, position.y);
    NotifyChange();
}

void UIColorChooser::PlaceMarker(float z, bool flattenWorld)
{
    if (!Object::OperatorBool(selectionWidget.Get()))
        return;
    System::Array* corners = textureWidget->GetCornersLocal();
    const Vector3 c0 = corners->At<Vector3>(0), c2 = corners->At<Vector3>(2);
    // Reverses the mapping of SampleUnderPointer: 0.75 between -100 and 100 leads back to 50.
    Vector3 world = cachedTransform->TransformPoint(
        Vector3{Mathf::LerpClamped(c0.x, c2.x, position.x), Mathf::LerpClamped(c0.y, c2.y, position.y), z});
    if (flattenWorld)
        world.z = 0.0f;
    XeloMath::PlaceOverlayThroughLayer(selectionWidget->GetTransform().Get(), world, eventCamera->GetCachedCamera().Get());
}

void UIColorChooser::NotifyChange()
{
    current = this;
    EventDelegate::InvokeAll(onChange.Get());
    current = nullptr;
}

void UIColorChooser::OnPress(bool pressed)
{
    // Releases are ignored as well, so letting go does not sample again.
    if (GetEnabled() && pressed && UICamera::GetCurrentScheme() != UICamera::Controller)
        SampleUnderPointer();
}

void UIColorChooser::OnDrag(const Vector2&)
{
    if (GetEnabled())
        SampleUnderPointer();
}

void UIColorChooser::OnPan(const Vector2& delta)
{
    if (!GetEnabled())
        return;
    // The delta counts in fractions of the field, not pixels: 0.9 plus 0.2 stops at 1.
    position = Vector2{Mathf::ClampToUnit(position.x + delta.x), Mathf::ClampToUnit(position.y + delta.y)};
    SelectPoint(position);
}

VORNA_CLASS_BEGIN(UIColorChooser, "", "UIColorChooser", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(value).Public();
    VORNA_FIELD(selectionWidget).Public();
    VORNA_FIELD(onChange).Public();
    VORNA_FIELD(cachedTransform).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(textureWidget).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(eventCamera).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(fieldTexture).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(position).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(width).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(height).Flags(Managed::kFieldNotSerialized);
    VORNA_STATIC_FIELD(current).Public();
    VORNA_STATIC_FIELD(s_Red);
    VORNA_STATIC_FIELD(s_Green);
    VORNA_STATIC_FIELD(s_Blue);
    VORNA_CONSTRUCTOR(Construct);
    // The managed side sees two Sample and two Select overloads, distinguished by their
    // parameters, where the native methods have separate names.
    VORNA_NAMED_METHOD("Sample", SampleAt);
    VORNA_NAMED_METHOD("Select", SelectPoint);
    VORNA_NAMED_METHOD("Select", SelectColor);
    VORNA_NAMED_METHOD("Sample", SampleUnderPointer);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnDestroy);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnDrag);
    VORNA_METHOD(OnPan);
VORNA_CLASS_END
