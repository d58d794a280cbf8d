// The scroll rect's bars (listening to them, their visibility, their values and sizes) and its
// part in the layout passes: the view sized around the bars that grow it, the bars spanning it.
#include "Platform/ManagedRuntime/Delegate.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/UI/Controls/ScrollRect.h"
#include "ScriptingAPI/UI/Controls/Scrollbar.h"
#include "ScriptingAPI/UI/Layout/LayoutRebuildTask.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
namespace
{
// The bar's rect, when its transform is one.
Managed::Ref<RectTransform> ScrollBarRectOf(Scrollbar* bar)
{
    if (bar == nullptr)
        return nullptr;
    return Managed::Ref<RectTransform>(Managed::As<RectTransform>(bar->GetTransform().Get()));
}

// The cast down to the engine's object type is unchecked, so only engine objects may be passed.
// Null may be passed too: the callers hand over empty bar and rect slots and leave the decision to
// the engine's own test.
bool IsLiveObject(System::Object* object)
{
    return VornaEngine::Object::OperatorBool(static_cast<VornaEngine::Object*>(object));
}

// A view or bar that is not a child of the scroll rect turns the growing off.
bool IsDirectChildOf(RectTransform* rect, Transform* parent)
{
    return rect->GetParent().Get() == parent;
}
}

void ScrollRect::ListenToBar(Scrollbar* bar, bool horizontal, bool listen)
{
    // A missing bar or one without an event is skipped, which lets ReplaceBar pass an empty old
    // slot or a null new value.
    if (!IsLiveObject(bar) || bar->GetOnValueUpdate() == nullptr)
        return;
    // The handlers are looked up once by name and argument count, so renaming OnHorizontalBarValue
    // or OnVerticalBarValue, or changing their parameters, must be matched here.
    static const Managed::Method& s_Horizontal = *StaticClass().FindMethod("OnHorizontalBarValue", 1, Managed::kSearchInstanceOnly);
    static const Managed::Method& s_Vertical = *StaticClass().FindMethod("OnVerticalBarValue", 1, Managed::kSearchInstanceOnly);
    using Callback = Events::EventCallbackOf<float>;
    // Adding and removing each build a new delegate, so a removal has to match on target and
    // method, not on the delegate instance.
    Managed::Ref<System::MulticastDelegate> callback = System::MulticastDelegate::Create(Callback::StaticClass(), this, horizontal ? s_Horizontal : s_Vertical);
    if (listen)
        bar->GetOnValueUpdate()->AddListener(static_cast<Callback*>(callback.Get()));
    else
        bar->GetOnValueUpdate()->RemoveListener(static_cast<Callback*>(callback.Get()));
}

// The slot must be the field that belongs to the given axis, as the flag alone picks the handler.
void ScrollRect::ReplaceBar(Managed::Ref<Scrollbar>& slot, Scrollbar* value, bool horizontal)
{
    // The old bar is unhooked while the slot still holds it; once overwritten, it would keep
    // driving this scroll rect. Setting the same bar again removes and then adds the handler, so
    // it does not pile up.
    ListenToBar(slot.Get(), horizontal, false);
    slot = value;
    ListenToBar(value, horizontal, true);
    RequestRecacheAndRelayout();
}

void ScrollRect::SetHorizontalBar(Scrollbar* value)
{
    ReplaceBar(m_HorizontalBar, value, true);
}

void ScrollRect::SetVerticalBar(Scrollbar* value)
{
    ReplaceBar(m_VerticalBar, value, false);
}

bool ScrollRect::GetNeedsHorizontalScroll()
{
    // Outside play mode both axes report a need, so bars that can hide stay shown and keep their
    // room while editing.
    if (!Application::GetIsPlaying())
        return true;
    // The 0.01 margin absorbs rounding: in a view 100 wide, content of 100.005 needs no scrolling
    // and content of 100.02 does.
    return m_ContentBox.GetSize().x > m_ViewBox.GetSize().x + 0.01f;
}

bool ScrollRect::GetNeedsVerticalScroll()
{
    if (!Application::GetIsPlaying())
        return true;
    return m_ContentBox.GetSize().y > m_ViewBox.GetSize().y + 0.01f;
}

void ScrollRect::CacheBarLayout()
{
    m_HorizontalBarRect = ScrollBarRectOf(m_HorizontalBar.Get());
    m_VerticalBarRect = ScrollBarRectOf(m_VerticalBar.Get());
    Transform* own = GetTransform().Get();
    const bool viewChild = IsDirectChildOf(GetViewRectangle(), own);
    // A missing bar counts as well placed, so a scroll rect with a single bar can still grow its
    // view.
    const bool horizontalChild = !IsLiveObject(m_HorizontalBarRect.Get()) || IsDirectChildOf(m_HorizontalBarRect.Get(), own);
    const bool verticalChild = !IsLiveObject(m_VerticalBarRect.Get()) || IsDirectChildOf(m_VerticalBarRect.Get(), own);
    // One misplaced view or bar turns growing off for both axes, not just its own.
    const bool all = viewChild && horizontalChild && verticalChild;
    m_HorizontalBarGrowsView = all && IsLiveObject(m_HorizontalBarRect.Get()) && m_HorizontalBarMode == ScrollBarShowMode::HideAndGrowView;
    m_VerticalBarGrowsView = all && IsLiveObject(m_VerticalBarRect.Get()) && m_VerticalBarMode == ScrollBarShowMode::HideAndGrowView;
    // The thickness is a snapshot that the layout passes reuse; a bar resized later counts only
    // after this method runs again.
    m_HorizontalBarHeight = IsLiveObject(m_HorizontalBarRect.Get()) ? m_HorizontalBarRect->GetRect().height : 0.0f;
    m_VerticalBarWidth = IsLiveObject(m_VerticalBarRect.Get()) ? m_VerticalBarRect->GetRect().width : 0.0f;
}

void ScrollRect::UpdateBarVisibility()
{
    if (IsLiveObject(m_VerticalBar.Get()) && m_VerticalBarMode != ScrollBarShowMode::AlwaysShown)
    {
        const bool needed = GetNeedsVerticalScroll();
        // The active state is written only when it differs, so an unchanged need causes no
        // activation calls.
        if (m_VerticalBar->GetGameObject()->GetActiveSelf() != needed)
            m_VerticalBar->GetGameObject()->SetActive(needed);
    }
    if (IsLiveObject(m_HorizontalBar.Get()) && m_HorizontalBarMode != ScrollBarShowMode::AlwaysShown)
    {
        const bool needed = GetNeedsHorizontalScroll();
        if (m_HorizontalBar->GetGameObject()->GetActiveSelf() != needed)
            m_HorizontalBar->GetGameObject()->SetActive(needed);
    }
}

void ScrollRect::SyncBars(Vector2 offset)
{
    if (IsLiveObject(m_HorizontalBar.Get()))
    {
        const float content = m_ContentBox.GetSize().x;
        // Overshoot shrinks the thumb: a view of 200 over content of 800 gives 0.25, and with an
        // offset of 40 it gives 160 / 800 = 0.2. An offset larger than the view clamps to 0, and
        // empty content gives a full thumb without dividing by zero.
        m_HorizontalBar->SetThumbSize(content > 0.0f ? Mathf::ClampToUnit((m_ViewBox.GetSize().x - std::fabs(offset.x)) / content) : 1.0f);
        m_HorizontalBar->SetCurrentValue(GetHorizontalFraction());
    }
    if (IsLiveObject(m_VerticalBar.Get()))
    {
        const float content = m_ContentBox.GetSize().y;
        m_VerticalBar->SetThumbSize(content > 0.0f ? Mathf::ClampToUnit((m_ViewBox.GetSize().y - std::fabs(offset.y)) / content) : 1.0f);
        m_VerticalBar->SetCurrentValue(GetVerticalFraction());
    }
}

void ScrollRect::ApplyHorizontalLayout()
{
    // This also drops the entries LayoutBars added for the bars, so the vertical pass has to
    // follow and add them again.
    m_DrivenTracker.Clear();
    RectTransform* view = GetViewRectangle();
    const bool contentLive = IsLiveObject(m_ScrolledContent.Get());
    if (m_HorizontalBarGrowsView || m_VerticalBarGrowsView)
    {
        // The view is first stretched over its whole parent, so that the needs below are judged at
        // full size, before any bar takes room.
        m_DrivenTracker.Add(this, view, LayoutDriverTracker::kAnchorsPositionAndSize);
        view->SetAnchorMin(Vector2{0.0f, 0.0f});
        view->SetAnchorMax(Vector2{1.0f, 1.0f});
        view->SetSizeDelta(Vector2{0.0f, 0.0f});
        view->SetAnchoredPosition(Vector2{0.0f, 0.0f});
        if (contentLive)
            LayoutRebuildTask::RebuildLayoutNow(m_ScrolledContent.Get());
        MeasureBoxes();
    }
    // With stretched anchors a size delta is relative to the parent: a bar 20 wide with a gap of 4
    // gives -24, a view 24 narrower than its parent.
    const float verticalRoom = -(m_VerticalBarWidth + m_VerticalBarGap);
    const float horizontalRoom = -(m_HorizontalBarHeight + m_HorizontalBarGap);
    if (m_VerticalBarGrowsView && GetNeedsVerticalScroll())
    {
        view->SetSizeDelta(Vector2{verticalRoom, view->GetSizeDelta().y});
        // A narrower view may make the content taller.
        if (contentLive)
            LayoutRebuildTask::RebuildLayoutNow(m_ScrolledContent.Get());
        // Measuring again lets the horizontal test below see the narrowed view, which may now be
        // too small for content that fitted before.
        MeasureBoxes();
    }
    if (m_HorizontalBarGrowsView && GetNeedsHorizontalScroll())
    {
        view->SetSizeDelta(Vector2{view->GetSizeDelta().x, horizontalRoom});
        // The lower view can create a vertical need. With bars 20 thick and no gaps, content of
        // 310 by 195 in a view of 300 by 200 needs only the horizontal bar at first; the height
        // then drops to 180, and 195 no longer fits.
        MeasureBoxes();
    }
    // A vertical need that only arose from the horizontal bar's room.
    if (m_VerticalBarGrowsView && GetNeedsVerticalScroll() && view->GetSizeDelta().x == 0.0f && view->GetSizeDelta().y < 0.0f)
        view->SetSizeDelta(Vector2{verticalRoom, view->GetSizeDelta().y});
}

void ScrollRect::ApplyVerticalLayout()
{
    LayoutBars();
    // The horizontal pass can end by narrowing the view without measuring, so the boxes are
    // brought up to date here.
    MeasureBoxes();
}

void ScrollRect::LayoutBars()
{
    // The axes cross here: the vertical bar's growing mode sets the horizontal bar's length, since
    // the two would otherwise meet in the corner.
    if (m_VerticalBarGrowsView && IsLiveObject(m_HorizontalBar.Get()) && IsLiveObject(m_HorizontalBarRect.Get()))
    {
        RectTransform* bar = m_HorizontalBarRect.Get();
        m_DrivenTracker.Add(this, bar, LayoutDriverTracker::kAnchorsPositionAndSizeX);
        // Only the x parts are driven; the y parts are read back and kept, so the bar's height and
        // vertical placement remain as set.
        bar->SetAnchorMin(Vector2{0.0f, bar->GetAnchorMin().y});
        bar->SetAnchorMax(Vector2{1.0f, bar->GetAnchorMax().y});
        bar->SetAnchoredPosition(Vector2{0.0f, bar->GetAnchoredPosition().y});
        const float width = GetNeedsVerticalScroll() ? -(m_VerticalBarWidth + m_VerticalBarGap) : 0.0f;
        bar->SetSizeDelta(Vector2{width, bar->GetSizeDelta().y});
    }
    if (m_HorizontalBarGrowsView && IsLiveObject(m_VerticalBar.Get()) && IsLiveObject(m_VerticalBarRect.Get()))
    {
        RectTransform* bar = m_VerticalBarRect.Get();
        m_DrivenTracker.Add(this, bar, LayoutDriverTracker::kAnchorsPositionAndSizeY);
        bar->SetAnchorMin(Vector2{bar->GetAnchorMin().x, 0.0f});
        bar->SetAnchorMax(Vector2{bar->GetAnchorMax().x, 1.0f});
        bar->SetAnchoredPosition(Vector2{bar->GetAnchoredPosition().x, 0.0f});
        const float height = GetNeedsHorizontalScroll() ? -(m_HorizontalBarHeight + m_HorizontalBarGap) : 0.0f;
        bar->SetSizeDelta(Vector2{bar->GetSizeDelta().x, height});
    }
}
}
