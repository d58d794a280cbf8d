// VornaEngine.UI.ScrollRect: a scroll view. Its content is dragged, flicked or wheel-scrolled
// inside a view, free, springing back past the edges or stopped hard at them; a released drag
// keeps moving with momentum decaying in real time. Two optional bars show and set the position,
// hide when their axis needs no scrolling and may leave their room to the view. Every frame in
// which the view, the content's box or its position changed raises the value event with the
// position as a pair of fractions (0 left and bottom, 1 right and top).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Events/GenericEvents.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/Events/UIComponentBase.h"
#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"
#include "ScriptingAPI/UI/LayoutDriverTracker.h"

namespace VornaEngine
{
class RectTransform;
}

namespace VornaEngine::UI
{
class PointerEventRecord;
class Scrollbar;

enum class ScrollBoundsMode : int32_t
{
    Unbounded = 0,
    Springy = 1,
    HardStop = 2,
};

enum class ScrollBarShowMode : int32_t
{
    AlwaysShown = 0,
    HideWhenUnneeded = 1,
    // Hidden when unneeded, and the view and the other bar laid out around the bar.
    HideAndGrowView = 2,
};

// The scroll position as (horizontal, vertical) fractions.
class ScrollRectValueEvent : public Events::PersistentEventOf<Vector2>
{
    VORNA_CLASS(ScrollRectValueEvent, Events::PersistentEventOf<Vector2>)
};

class ScrollRect : public UIComponentBase
{
    VORNA_CLASS(ScrollRect, UIComponentBase)
public:
    void Construct();

    RectTransform* GetScrolledContent() const { return m_ScrolledContent.Get(); }
    void SetScrolledContent(RectTransform* value) { m_ScrolledContent = value; }
    bool GetAllowHorizontal() const { return m_AllowHorizontal; }
    void SetAllowHorizontal(bool value) { m_AllowHorizontal = value; }
    bool GetAllowVertical() const { return m_AllowVertical; }
    void SetAllowVertical(bool value) { m_AllowVertical = value; }
    ScrollBoundsMode GetBoundsMode() const { return m_BoundsMode; }
    void SetBoundsMode(ScrollBoundsMode value) { m_BoundsMode = value; }
    float GetSpringTime() const { return m_SpringTime; }
    void SetSpringTime(float value) { m_SpringTime = value; }
    bool GetKeepMomentum() const { return m_KeepMomentum; }
    void SetKeepMomentum(bool value) { m_KeepMomentum = value; }
    float GetMomentumRetention() const { return m_MomentumRetention; }
    void SetMomentumRetention(float value) { m_MomentumRetention = value; }
    float GetWheelScale() const { return m_WheelScale; }
    void SetWheelScale(float value) { m_WheelScale = value; }
    RectTransform* GetViewArea() const { return m_ViewArea.Get(); }
    // A new view takes effect: the cached view is forgotten.
    void SetViewArea(RectTransform* value);
    Scrollbar* GetHorizontalBar() const { return m_HorizontalBar.Get(); }
    void SetHorizontalBar(Scrollbar* value);
    Scrollbar* GetVerticalBar() const { return m_VerticalBar.Get(); }
    void SetVerticalBar(Scrollbar* value);
    ScrollBarShowMode GetHorizontalBarMode() const { return m_HorizontalBarMode; }
    void SetHorizontalBarMode(ScrollBarShowMode value);
    ScrollBarShowMode GetVerticalBarMode() const { return m_VerticalBarMode; }
    void SetVerticalBarMode(ScrollBarShowMode value);
    float GetHorizontalBarGap() const { return m_HorizontalBarGap; }
    void SetHorizontalBarGap(float value);
    float GetVerticalBarGap() const { return m_VerticalBarGap; }
    void SetVerticalBarGap(float value);
    ScrollRectValueEvent* GetOnValueUpdate() const { return m_OnValueUpdate.Get(); }
    void SetOnValueUpdate(ScrollRectValueEvent* value) { m_OnValueUpdate = value; }
    Vector2 GetScrollVelocity() const { return m_ScrollVelocity; }
    void SetScrollVelocity(Vector2 value) { m_ScrollVelocity = value; }
    RectTransform* GetOwnRect();

    bool IsOperating() override;
    RectTransform* GetViewRectangle();

    // The canvas rebuild target.
    void RunRebuildStage(RebuildStage stage);
    void OnLayoutRebuildDone() {}
    void OnGraphicRebuildDone() {}
    bool IsElementDestroyed() { return HasBeenDestroyed(); }
    Managed::Ref<Transform> GetElementTransform() { return GetTransform(); }

    void RequestRelayout();
    void RequestRecacheAndRelayout();
    void EnsureLayoutSettled();
    void HaltMotion() { m_ScrollVelocity = Vector2{}; }
    void RecomputeBoxes();
    Bounds MeasureContentBox();
    Vector2 OverflowOffset(Vector2 delta);
    static float StretchResistance(float overshoot, float viewSize);
    virtual void MoveContentTo(Vector2 position);
    void RememberFrameState();

    float GetHorizontalFraction();
    void SetHorizontalFraction(float value) { SetFraction(value, 0); }
    float GetVerticalFraction();
    void SetVerticalFraction(float value) { SetFraction(value, 1); }
    Vector2 GetScrollFraction();
    void SetScrollFraction(Vector2 value);
    void SetFraction(float value, int32_t axis);

    void HandleDragPrepare(PointerEventRecord* data);
    void HandleDragStart(PointerEventRecord* data);
    void HandleDrag(PointerEventRecord* data);
    void HandleDragEnd(PointerEventRecord* data);
    void HandleScroll(PointerEventRecord* data);
    void LateUpdate();

    // The bars and the layout.
    void OnHorizontalBarValue(float value) { SetFraction(value, 0); }
    void OnVerticalBarValue(float value) { SetFraction(value, 1); }
    bool GetNeedsHorizontalScroll();
    bool GetNeedsVerticalScroll();
    void CacheBarLayout();
    void UpdateBarVisibility();
    void SyncBars(Vector2 offset);
    void LayoutBars();
    void ComputeHorizontalInputs() {}
    void ComputeVerticalInputs() {}
    float GetMinimumWidth() { return -1.0f; }
    float GetIdealWidth() { return -1.0f; }
    float GetGrowWidth() { return -1.0f; }
    float GetMinimumHeight() { return -1.0f; }
    float GetIdealHeight() { return -1.0f; }
    float GetGrowHeight() { return -1.0f; }
    int32_t GetSizePriority() { return -1; }
    void ApplyHorizontalLayout();
    void ApplyVerticalLayout();

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    Managed::Ref<RectTransform> m_ScrolledContent;
    bool m_AllowHorizontal = true;
    bool m_AllowVertical = true;
    ScrollBoundsMode m_BoundsMode = ScrollBoundsMode::Springy;
    float m_SpringTime = 0.1f;
    bool m_KeepMomentum = true;
    float m_MomentumRetention = 0.135f;
    float m_WheelScale = 1.0f;
    Managed::Ref<RectTransform> m_ViewArea;
    Managed::Ref<Scrollbar> m_HorizontalBar;
    Managed::Ref<Scrollbar> m_VerticalBar;
    ScrollBarShowMode m_HorizontalBarMode = ScrollBarShowMode::AlwaysShown;
    ScrollBarShowMode m_VerticalBarMode = ScrollBarShowMode::AlwaysShown;
    float m_HorizontalBarGap = 0.0f;
    float m_VerticalBarGap = 0.0f;
    Managed::Ref<ScrollRectValueEvent> m_OnValueUpdate;
    Vector2 m_DragStartPointer{};
    Vector2 m_DragStartContentPosition{};
    Managed::Ref<RectTransform> m_ViewRectCache;
    Bounds m_ContentBox{};
    Bounds m_ViewBox{};
    Vector2 m_ScrollVelocity{};
    bool m_DragActive = false;
    Vector2 m_LastContentPosition{};
    Bounds m_LastContentBox{};
    Bounds m_LastViewBox{};
    bool m_LayoutSettled = false;
    bool m_HorizontalBarGrowsView = false;
    bool m_VerticalBarGrowsView = false;
    float m_HorizontalBarHeight = 0.0f;
    float m_VerticalBarWidth = 0.0f;
    Managed::Ref<RectTransform> m_OwnRect;
    Managed::Ref<RectTransform> m_HorizontalBarRect;
    Managed::Ref<RectTransform> m_VerticalBarRect;
    LayoutDriverTracker m_DrivenTracker;
    Managed::Ref<System::Array> m_CornerScratch;

private:
    Vector2 ContentPosition();
    // The view's rect and the content's measured box, the content not grown to the view.
    void MeasureBoxes();
    // The scroll fraction on an axis (0 horizontal, 1 vertical) from the boxes as they stand.
    float FractionOfBoxes(int32_t axis) const;
    // Moves the content there on the allowed axes and measures the boxes again; false (nothing
    // measured) when it stands there already.
    bool MoveContentAndMeasure(Vector2 position);
    void ListenToBar(Scrollbar* bar, bool horizontal, bool listen);
    void ReplaceBar(Managed::Ref<Scrollbar>& slot, Scrollbar* value, bool horizontal);
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::ScrollBoundsMode)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::ScrollBarShowMode)
