// UIProgressBar: shows a value between 0 and 1 growing from one of four sides: a fill widget
// shows the filled part (a Filled sprite through its fill fraction, any other widget through
// its fill region), a track widget sits behind it, and a thumb is placed at the value. With
// two or more steps the shown value snaps to evenly spaced values; each change of the shown
// value refreshes the visuals and fires the change callbacks while current names the bar.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/UI/UIWidgetContainer.h"

class UIWidget;

class UIProgressBar : public UIWidgetContainer
{
    VORNA_CLASS(UIProgressBar, UIWidgetContainer)
public:
    enum GrowDirection : int32_t
    {
        FromLeft = 0,
        FromRight = 1,
        FromBottom = 2,
        FromTop = 3,
    };

    class DragDoneHandler : public System::MulticastDelegate
    {
        VORNA_CLASS(DragDoneHandler, System::MulticastDelegate)
    };

    void Construct();

    Managed::Ref<VornaEngine::Transform> GetCachedTransform();
    Managed::Ref<VornaEngine::Camera> GetCachedCamera();
    Managed::Ref<UIWidget> GetFillWidget() const { return fillWidget; }
    void SetFillWidget(UIWidget* widget);
    Managed::Ref<UIWidget> GetTrackWidget() const { return trackWidget; }
    void SetTrackWidget(UIWidget* widget);
    int32_t GetFillDirection() const { return fillDirection; }
    void SetFillDirection(int32_t direction);
    // The shown value: rawValue, snapped to the steps when there are two or more.
    float GetValue() const;
    void SetValue(float value);
    float GetAlpha();
    // The widgets' alpha; their colliders are enabled exactly while it is above 0.001.
    void SetAlpha(float alpha);
    bool GetRunsHorizontally() const { return fillDirection == FromLeft || fillDirection == FromRight; }
    bool GetRunsBackward() const { return fillDirection == FromRight || fillDirection == FromTop; }
    // The value under a screen point on the bar's plane; the value itself when the ray misses.
    float ValueAtScreenPoint(const VornaEngine::Vector2& screenPoint);
    void PlaceKnob(const VornaEngine::Vector3& worldPosition);

    void Start();
    void Update();
    void OnValidate();

    virtual void UpgradeSettings() {}
    virtual void OnStarting() {}
    // Not clamped (the value setter clamps).
    virtual float ValueAtLocalPoint(const VornaEngine::Vector2& localPoint);
    virtual void RefreshVisuals();
    // The controller's pan: moves the value along the bar's direction.
    virtual void OnPan(const VornaEngine::Vector2& delta);

    static UIProgressBar* GetCurrent() { return s_Current.Get(); }

    Managed::Ref<DragDoneHandler> onDragDone;
    Managed::Ref<VornaEngine::Transform> knob;
    Managed::Ref<UIWidget> trackWidget;
    Managed::Ref<UIWidget> fillWidget;
    float rawValue = 1.0f;
    int32_t fillDirection = FromLeft;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    bool needsRefresh = false;
    Managed::Ref<VornaEngine::Camera> cachedCamera;
    float dragOffset = 0.0f;
    int32_t stepCount = 0;
    Managed::Ref<EventDelegate::List> changeCallbacks;

protected:
    void FireChangeCallbacks();

private:
    static Managed::Ref<UIProgressBar> s_Current;
};
