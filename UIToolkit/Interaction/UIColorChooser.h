// UIColorChooser: turns the texture widget on its object into a colour picker. At start it
// paints a colour field into a texture of its own (hues across, black at the bottom, the pure
// hue in the middle, white at the top); presses, drags and pans of the event camera pick the
// colour under the pointer, move an optional marker there and run the change callbacks. Code
// chooses by point or by colour (the first nearest texel of the field wins).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/Internal/EventDelegate.h"

class UICamera;
class UITexture;
class UIWidget;

namespace VornaEngine
{
class AnimationCurve;
class Texture2D;
class Transform;
}

class UIColorChooser : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIColorChooser, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kFieldFormat = 3;
    static constexpr int32_t kFieldFilterMode = 2;
    static constexpr int32_t kFieldWrapMode = 1;

    void Construct();

    // The field's colour at (x, y): x picks the hue, y runs from black through it to white.
    static VornaEngine::Color SampleAt(float x, float y);
    // Clamped to 0..1; the value becomes the field's colour there.
    void SelectPoint(const VornaEngine::Vector2& point);
    // The value becomes the colour itself; the position the nearest texel's (first of equals).
    VornaEngine::Vector2 SelectColor(const VornaEngine::Color& color);
    // The point under the event camera's last event position.
    void SampleUnderPointer();

    void Start();
    void OnDestroy();
    // Ignored under the controller scheme.
    void OnPress(bool pressed);
    void OnDrag(const VornaEngine::Vector2& delta);
    void OnPan(const VornaEngine::Vector2& delta);

    VornaEngine::Color value{1.0f, 1.0f, 1.0f, 1.0f};
    Managed::Ref<UIWidget> selectionWidget;
    Managed::Ref<EventDelegate::List> onChange;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    Managed::Ref<UITexture> textureWidget;
    Managed::Ref<UICamera> eventCamera;
    Managed::Ref<VornaEngine::Texture2D> fieldTexture;
    VornaEngine::Vector2 position{};
    int32_t width = 0;
    int32_t height = 0;

    static Managed::Ref<UIColorChooser> current;

private:
    // Texel (x, y) samples the field half a texel and more below and left of its centre.
    VornaEngine::Color FieldTexel(int32_t x, int32_t y) const;
    VornaEngine::Vector2 FieldPoint(int32_t x, int32_t y) const;
    // The marker over the position, the local point at depth z.
    void PlaceMarker(float z, bool flattenWorld);
    void NotifyChange();

    static Managed::Ref<VornaEngine::AnimationCurve> s_Red;
    static Managed::Ref<VornaEngine::AnimationCurve> s_Green;
    static Managed::Ref<VornaEngine::AnimationCurve> s_Blue;
};
