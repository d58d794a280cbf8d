// UISlider: a progress bar the user sets by pressing or dragging its track, by dragging its
// thumb (which keeps the grab offset so it does not jump), or by a controller's pan. Settings
// of the older format (a foreground transform, a raw value, a horizontal/vertical direction
// with an inversion flag) are converted once before first use.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/UI/UIProgressBar.h"

class UISlider : public UIProgressBar
{
    VORNA_CLASS(UISlider, UIProgressBar)
public:
    static constexpr int32_t kLegacyHorizontal = 0;
    static constexpr int32_t kLegacyConverted = 2;

    void Construct();

    // The object's 3D collider's enabled state when it has one, else whether it has an enabled 2D collider.
    bool GetIsColliderEnabled();
    float GetLegacyValue() const { return GetValue(); }
    void SetLegacyValue(float value) { SetValue(value); }
    bool GetLegacyInvertedFill() const { return fillDirection == FromRight || fillDirection == FromTop; }
    void SetLegacyInvertedFill(bool) {}

    void UpgradeSettings() override;
    // Hooks the pointer handlers below into the event listeners of the track (or the slider's own
    // object) and of a thumb with a collider of its own.
    void OnStarting() override;
    void OnPan(const VornaEngine::Vector2& delta) override;

    // Pointer handlers for the track (or the slider's own object when the track has no collider)
    // and for a thumb with a collider of its own; all ignore the controller scheme.
    void OnPressBackground(VornaEngine::GameObject* gameObject, bool pressed);
    void OnDragBackground(VornaEngine::GameObject* gameObject, const VornaEngine::Vector2& delta);
    void OnPressForeground(VornaEngine::GameObject* gameObject, bool pressed);
    void OnDragForeground(VornaEngine::GameObject* gameObject, const VornaEngine::Vector2& delta);

    Managed::Ref<VornaEngine::Transform> legacyForeground;
    float legacyRawValue = 1.0f;
    int32_t legacyDirection = kLegacyConverted;
    bool inverted = false;

protected:
    static bool HasCollider(VornaEngine::GameObject* gameObject);
    // Adds the track's (or, for the foreground, the thumb's) press and drag handlers to the
    // object's event listener.
    void ListenTo(VornaEngine::GameObject* gameObject, bool foreground);
    // Under the pointer schemes the bar's camera becomes the event camera's; false under the controller.
    bool TakePointerCamera();
    float ValueAtLastEvent();
    void FinishDrag();
};
