// UIScrollView: turns the clipped panel on its object into a scrollable view. Scrolling moves
// the view's transform and shifts the panel's clip offset by the opposite amount, so the clip
// region stays put on screen while the content slides under it. Drags build momentum that
// decays after release, the wheel adds to it, and the content springs back inside the clip
// region; optional bars show and drive the position and fade with the content's overflow.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/Internal/GrowList.h"

class UICenterScrollViewOnChild;
class UIPanel;
class UIProgressBar;

class UIScrollView : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIScrollView, VornaEngine::GameBehaviour)
public:
    enum Movement : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        Both = 2,
        Custom = 3,
    };
    enum DragEffect : int32_t
    {
        None = 0,
        Momentum = 1,
        MomentumAndSpring = 2,
    };
    enum BarVisibility : int32_t
    {
        Always = 0,
        WhenScrollable = 1,
        WhileDragging = 2,
    };
    class DragNotification : public System::MulticastDelegate
    {
        VORNA_CLASS(DragNotification, System::MulticastDelegate)
    };
    using List = GrowList<Managed::Ref<UIScrollView>>;

    static constexpr int32_t kNoDrag = -10;

    void Construct();

    Managed::Ref<UIPanel> GetPanel() const { return panel; }
    bool GetIsBeingDragged() const { return pressed && dragStarted; }
    bool GetAllowsHorizontal() const;
    bool GetAllowsVertical() const;
    VornaEngine::Vector3 GetVelocity() const { return momentum; }
    void SetVelocity(const VornaEngine::Vector3& value);
    static List& GetEnabledViews();

    virtual VornaEngine::Bounds GetBounds();
    virtual bool GetOverflowsHorizontally();
    virtual bool GetOverflowsVertically();
    virtual bool GetNeedsScrolling();
    virtual void RefreshScrollBars(bool recalculate);
    virtual void SetScrollFraction(float x, float y, bool updateBars);
    virtual void MoveByLocal(const VornaEngine::Vector3& offset);

    void RefreshScrollBarsNow() { RefreshScrollBars(true); }
    void MoveByWorld(const VornaEngine::Vector3& offset);
    bool ConstrainContent(bool instant) { return ConstrainContentAlong(instant, true, true); }
    // Answers whether it moved or sprang the content.
    bool ConstrainContentAlong(bool instant, bool horizontal, bool vertical);
    void StopPanelSpring();
    void MarkBoundsDirty() { boundsValid = false; }
    void ResetToContentPivot();
    // Re-applies the bars' values to the content (the panel calls it when its clip region changes).
    void ApplyScrollBarValues();
    void OnScrollBarChanged();

    // Input, forwarded from the content's colliders.
    void HandlePress(bool isPressed);
    void HandleDrag();
    void HandleWheel(float delta);
    void HandlePan(const VornaEngine::Vector2& delta);

    void Awake();
    void OnEnable();
    void Start();
    void OnDisable();
    void LateUpdate();

    int32_t movement = Horizontal;
    int32_t dragEffect = MomentumAndSpring;
    bool keepInsidePanel = true;
    bool lockWhenFits = false;
    bool smoothDragStart = true;
    bool rubberBand = true;
    float wheelFactor = 0.25f;
    float momentumFactor = 35.0f;
    float dampingStrength = 9.0f;
    Managed::Ref<UIProgressBar> horizontalBar;
    Managed::Ref<UIProgressBar> verticalBar;
    int32_t barVisibility = WhenScrollable;
    VornaEngine::Vector2 customAxes{1.0f, 0.0f};
    int32_t contentPivot = 0;
    Managed::Ref<DragNotification> onDragStarted;
    Managed::Ref<DragNotification> onDragFinished;
    Managed::Ref<DragNotification> onMomentumStep;
    Managed::Ref<DragNotification> onStopped;
    VornaEngine::Vector3 legacyScale{1.0f, 0.0f, 0.0f};
    VornaEngine::Vector2 legacyResetOffset{};
    // Set by the centring component on the content.
    Managed::Ref<UICenterScrollViewOnChild> childCentering;

    Managed::Ref<VornaEngine::Transform> cachedTransform;
    Managed::Ref<UIPanel> panel;
    VornaEngine::Plane dragPlane{};
    VornaEngine::Vector3 lastWorldPosition{};
    bool pressed = false;
    VornaEngine::Vector3 momentum{};
    float wheelAccumulator = 0.0f;
    VornaEngine::Bounds contentBounds{};
    bool boundsValid = false;
    bool moving = false;
    bool ignoreBarCallbacks = false;
    int32_t dragTouchID = kNoDrag;
    VornaEngine::Vector2 dragStartOffset{};
    bool dragStarted = false;
    bool started = false;

private:
    bool IsLiveAndActive();
    void HookScrollBars();
    void RefreshBar(UIProgressBar* bar, float contentMin, float contentMax, float contentSize, float viewSize, bool inverted);
    // Keeps only the allowed axes of a local-space vector.
    VornaEngine::Vector3 AlongAllowedAxes(const VornaEngine::Vector3& local) const;
    static void Notify(DragNotification* notification);
};
