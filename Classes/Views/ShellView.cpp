/*
 * Implements the view tree: placement, autoresizing, layout, hit testing and the links between
 * superview and subviews. Bounds, centre and transform are stored, and the frame is worked out
 * from them on request. SetFrame goes through SetBounds, which resizes the subviews by their masks
 * through SetFrame again, so a new size runs down the tree at once, while LayoutSubviews waits for
 * LayoutIfNeeded. The links are raw pointers kept on both sides, so attaching and removing must
 * update both.
 */
#include "Classes/Views/ShellView.h"

#include <algorithm>
#include <cmath>

#include "Classes/Input/ShellTouchRouting.h"
#include "Classes/Views/ShellWindow.h"

namespace shellview
{
// With a = 0, b = 1, c = -1, d = 0 (a quarter turn) the point (1, 0) goes to (0, 1).
ShellPoint Apply(const ShellAffineTransform& t, ShellPoint p)
{
    return {t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty};
}

ShellAffineTransform Translation(double x, double y)
{
    // Only the offsets are set below, so this counts on a default transform being the identity.
    ShellAffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

// Shares a change of the superview's size among the flexible parts of one axis, as the
// platform does: in proportion to their sizes, equally when all are 0.
void ResizeAxis(double delta, double& margin, double& size, double total, bool flexibleLeading, bool flexibleSize, bool flexibleTrailing)
{
    const double trailing = total - margin - size;
    double parts[3] = {flexibleLeading ? margin : 0.0, flexibleSize ? size : 0.0, flexibleTrailing ? trailing : 0.0};
    const bool flexible[3] = {flexibleLeading, flexibleSize, flexibleTrailing};
    const int count = int(flexibleLeading) + int(flexibleSize) + int(flexibleTrailing);
    if (count == 0)
        return;
    const double sum = parts[0] + parts[1] + parts[2];
    // Margin 10, size 30 and trailing 60, all flexible, with delta 50 grow by 5, 15 and 30. The
    // trailing share is not written back: it is what the new margin and size leave over.
    for (int i = 0; i < 3; ++i)
        parts[i] = !flexible[i] ? 0.0 : sum > 0.0 ? delta * parts[i] / sum : delta / count;
    margin += parts[0];
    size += parts[1];
}
}

namespace shellview
{
uint64_t s_Generation = 0;
}

void MarkShellViewsChanged()
{
    ++shellview::s_Generation;
}

uint64_t GetShellViewsGeneration()
{
    return shellview::s_Generation;
}

ShellView::ShellView(const ShellRect& frame)
{
    SetFrame(frame);
}

ShellView::~ShellView()
{
    // Runs while the object is still whole, so that touch routing lets go of the pointer before it
    // dies.
    ForgetShellViewTouches(this);
    RemoveFromSuperview();
    // Subviews belong to others and may live on; without this their RemoveFromSuperview would
    // reach into a destroyed view.
    for (ShellView* child : m_Subviews)
        child->m_Superview = nullptr;
}

ShellRect ShellView::GetFrame() const
{
    // Works on the corners around the centre: bounds of 100 x 40 under a quarter turn, centred at
    // (50, 50), give the frame (30, 0, 40, 100).
    const double hw = m_Bounds.width / 2.0, hh = m_Bounds.height / 2.0;
    const ShellPoint corners[4] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    for (int i = 0; i < 4; ++i)
    {
        ShellPoint p = shellview::Apply(m_Transform, corners[i]);
        // The offset is taken out here and added once at the end, so the extremes are relative to
        // the centre.
        p.x -= m_Transform.tx;
        p.y -= m_Transform.ty;
        minX = i == 0 ? p.x : std::min(minX, p.x);
        maxX = i == 0 ? p.x : std::max(maxX, p.x);
        minY = i == 0 ? p.y : std::min(minY, p.y);
        maxY = i == 0 ? p.y : std::max(maxY, p.y);
    }
    return {m_Center.x + minX + m_Transform.tx, m_Center.y + minY + m_Transform.ty, maxX - minX, maxY - minY};
}

void ShellView::SetFrame(const ShellRect& frame)
{
    // The size is the frame's in the view's own axes: a quarter turn swaps the sides.
    const bool quarterTurn = std::fabs(m_Transform.a) < 0.5 && std::fabs(m_Transform.b) > 0.5;
    // Starting from the current bounds keeps their origin; only the size comes from the frame.
    ShellRect bounds = m_Bounds;
    bounds.width = quarterTurn ? frame.height : frame.width;
    bounds.height = quarterTurn ? frame.width : frame.height;
    // GetFrame adds the transform's offset, so it is subtracted here: x 10, width 100 and tx 5
    // give centre 55, and reading back gives 55 - 50 + 5 = 10.
    m_Center = {frame.x + frame.width / 2.0 - m_Transform.tx, frame.y + frame.height / 2.0 - m_Transform.ty};
    SetBounds(bounds);
}

void ShellView::SetBounds(const ShellRect& bounds)
{
    // Saved before the overwrite, because autoresizing needs the difference and the old total.
    const ShellSize old = {m_Bounds.width, m_Bounds.height};
    m_Bounds = bounds;
    m_TouchView.boundsWidth = bounds.width;
    m_TouchView.boundsHeight = bounds.height;
    MarkShellViewsChanged();
    // Moving only the bounds' origin neither resizes the subviews nor asks for a layout.
    if (old.width != bounds.width || old.height != bounds.height)
    {
        if (m_AutoresizesSubviews)
            AutoresizeSubviews(old);
        m_NeedsLayout = true;
    }
}

void ShellView::SetImage(ShellImagePtr image)
{
    m_Image = std::move(image);
    ++m_ImageVersion;
    MarkShellViewsChanged();
}

void ShellView::AutoresizeSubviews(ShellSize old)
{
    const double dw = m_Bounds.width - old.width, dh = m_Bounds.height - old.height;
    for (ShellView* child : m_Subviews)
    {
        const uint32_t mask = child->m_AutoresizingMask;
        if (mask == 0)
            continue;
        // The frame is in this view's axes, so a child under a quarter turn still stretches along
        // them; SetFrame swaps its sides back.
        ShellRect frame = child->GetFrame();
        shellview::ResizeAxis(dw, frame.x, frame.width, old.width, (mask & kShellAutoresizeFlexibleLeftMargin) != 0,
                              (mask & kShellAutoresizeFlexibleWidth) != 0, (mask & kShellAutoresizeFlexibleRightMargin) != 0);
        shellview::ResizeAxis(dh, frame.y, frame.height, old.height, (mask & kShellAutoresizeFlexibleTopMargin) != 0,
                              (mask & kShellAutoresizeFlexibleHeight) != 0, (mask & kShellAutoresizeFlexibleBottomMargin) != 0);
        child->SetFrame(frame);
    }
}

void ShellView::AddSubview(ShellView* view)
{
    InsertSubviewAt(view, m_Subviews.size());
}

void ShellView::InsertSubviewAt(ShellView* view, size_t index)
{
    // Refuses an ancestor as a subview: the cycle would make the walks up the superviews endless.
    if (view == nullptr || view == this || IsDescendantOf(view))
        return;
    // A view already here is taken out first, so the index counts the list without it: moving A in
    // [A, B, C] to 2 gives [B, C, A].
    if (view->m_Superview == this)
        DetachSubview(view);
    else
        view->RemoveFromSuperview();
    view->m_Superview = this;
    // The clamp matters for AddSubview too, whose index is the count from before the view was
    // taken out.
    m_Subviews.insert(m_Subviews.begin() + std::min(index, m_Subviews.size()), view);
    m_NeedsLayout = true;
    MarkShellViewsChanged();
}

void ShellView::BringSubviewToFront(ShellView* view)
{
    if (view != nullptr && view->m_Superview == this)
        AddSubview(view);
}

void ShellView::DetachSubview(ShellView* view)
{
    // Leaves the view's own m_Superview alone; the callers set it.
    m_Subviews.erase(std::remove(m_Subviews.begin(), m_Subviews.end(), view), m_Subviews.end());
}

void ShellView::RemoveFromSuperview()
{
    if (m_Superview == nullptr)
        return;
    m_Superview->DetachSubview(this);
    m_Superview->m_NeedsLayout = true;
    m_Superview = nullptr;
    MarkShellViewsChanged();
}

ShellWindow* ShellView::GetWindow() const
{
    const ShellView* root = this;
    while (root->m_Superview != nullptr)
        root = root->m_Superview;
    // The downcast rests on IsWindow alone, so only a ShellWindow may answer true.
    return root->IsWindow() ? const_cast<ShellWindow*>(static_cast<const ShellWindow*>(root)) : nullptr;
}

bool ShellView::IsDescendantOf(const ShellView* view) const
{
    for (const ShellView* v = this; v != nullptr; v = v->m_Superview)
        if (v == view)
            return true;
    return false;
}

ShellSize ShellView::SizeThatFits(ShellSize) const
{
    return {m_Bounds.width, m_Bounds.height};
}

void ShellView::LayoutIfNeeded()
{
    if (m_NeedsLayout)
    {
        // Cleared before the call, so a layout asked for during LayoutSubviews stays pending
        // instead of being lost.
        m_NeedsLayout = false;
        LayoutSubviews();
    }
    // A layout may add or remove subviews: walk a copy.
    const std::vector<ShellView*> children = m_Subviews;
    // An earlier sibling's layout may have removed or even destroyed this child, so its pointer is
    // looked up before it is used.
    for (ShellView* child : children)
        if (std::find(m_Subviews.begin(), m_Subviews.end(), child) != m_Subviews.end())
            child->LayoutIfNeeded();
}

ShellAffineTransform ShellView::GetTransformToWindow() const
{
    // Local points move to the bounds' centre, turn with the transform about it, then sit at
    // the centre in the superview; a window's points are the screen's.
    ShellAffineTransform local = shellview::Translation(-(m_Bounds.x + m_Bounds.width / 2.0), -(m_Bounds.y + m_Bounds.height / 2.0));
    local = ConcatTransforms(local, m_Transform);
    // For bounds of 100 x 50 at origin 0, no turn and centre (60, 40), the local point (0, 0)
    // becomes (-50, -25), then (10, 15).
    local = ConcatTransforms(local, shellview::Translation(m_Center.x, m_Center.y));
    if (m_Superview == nullptr)
        return local;
    return ConcatTransforms(local, m_Superview->GetTransformToWindow());
}

ShellPoint ShellView::ConvertToWindow(ShellPoint local) const
{
    return shellview::Apply(GetTransformToWindow(), local);
}

ShellPoint ShellView::ConvertFromWindow(ShellPoint window) const
{
    return shellview::Apply(InvertTransform(GetTransformToWindow()), window);
}

ShellView* ShellView::HitTest(ShellPoint local)
{
    // A view that fails here shuts out its whole subtree, so a subview reaching outside its
    // superview's bounds takes no touches there.
    if (IsEffectivelyHidden() || !m_UserInteraction || !m_Bounds.Contains(local))
        return nullptr;
    for (auto it = m_Subviews.rbegin(); it != m_Subviews.rend(); ++it)
    {
        ShellView* child = *it;
        // The child's points: through its own placement in this view.
        ShellAffineTransform toParent = shellview::Translation(-(child->m_Bounds.x + child->m_Bounds.width / 2.0),
                                                               -(child->m_Bounds.y + child->m_Bounds.height / 2.0));
        toParent = ConcatTransforms(toParent, child->m_Transform);
        toParent = ConcatTransforms(toParent, shellview::Translation(child->m_Center.x, child->m_Center.y));
        if (ShellView* hit = child->HitTest(shellview::Apply(InvertTransform(toParent), local)))
            return hit;
    }
    return this;
}

ShellRect ShellImageRectInBounds(const ShellRect& bounds, ShellSize image, ShellContentMode mode)
{
    // An image without a size would divide by zero below.
    if (mode == ShellContentMode::kScaleToFill || image.width <= 0.0 || image.height <= 0.0)
        return bounds;
    double scale = 1.0;
    if (mode == ShellContentMode::kAspectFit)
        scale = std::min(bounds.width / image.width, bounds.height / image.height);
    else if (mode == ShellContentMode::kAspectFill)
        scale = std::max(bounds.width / image.width, bounds.height / image.height);
    // A 200 x 100 image in 100 x 100 bounds: fit scales by 0.5 to 100 x 50 at y 25, fill by 1 and
    // starts at x -50, past the left edge. kCenter keeps scale 1.
    const double w = image.width * scale, h = image.height * scale;
    return {bounds.x + (bounds.width - w) / 2.0, bounds.y + (bounds.height - h) / 2.0, w, h};
}
