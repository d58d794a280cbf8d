// The shell's views above the engine's image: a tree of rectangles in points (origin top left)
// with a centre, bounds and transform like the platform's views, hidden and alpha, a background
// colour and an optional image, laid out by autoresizing masks and LayoutSubviews. Superviews
// do not own their subviews: whoever made a view owns it, and a view leaves its superview (and
// its subviews leave it) when it is destroyed. Windows (ShellWindow.h) are the roots that get
// drawn and touched. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Views/OrientationSupport.h"
#include "Classes/Overlays/ShellImage.h"
#include "Platform/Shell/ShellTouch.h"

struct ShellPoint
{
    double x = 0.0;
    double y = 0.0;
};

struct ShellSize
{
    double width = 0.0;
    double height = 0.0;
};

struct ShellRect
{
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    bool Contains(ShellPoint p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

// Straight-alpha colour, 0..1.
struct ShellColor
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

enum ShellAutoresizing : uint32_t
{
    kShellAutoresizeFlexibleLeftMargin = 1,
    kShellAutoresizeFlexibleWidth = 2,
    kShellAutoresizeFlexibleRightMargin = 4,
    kShellAutoresizeFlexibleTopMargin = 8,
    kShellAutoresizeFlexibleHeight = 16,
    kShellAutoresizeFlexibleBottomMargin = 32,
};

enum class ShellContentMode
{
    kScaleToFill,
    kAspectFit,
    kAspectFill,
    kCenter,
};

class ShellWindow;

// Bumped by every change of what the shell's views show.
void MarkShellViewsChanged();
uint64_t GetShellViewsGeneration();

// A view that follows the game's view as it lays out its subviews (each direct subview that
// takes this interface hears it).
class VornaViewLayoutListener
{
public:
    virtual ~VornaViewLayoutListener() = default;
    virtual void OnVornaUpdateViewLayout() = 0;
};

class ShellView
{
public:
    explicit ShellView(const ShellRect& frame = {});
    virtual ~ShellView();
    ShellView(const ShellView&) = delete;
    ShellView& operator=(const ShellView&) = delete;

    // The frame in the superview's points: the transformed bounds around the centre (their
    // enclosing rectangle when the transform turns them). Setting it keeps the transform.
    ShellRect GetFrame() const;
    void SetFrame(const ShellRect& frame);
    ShellRect GetBounds() const { return m_Bounds; }
    // A new size autoresizes the subviews and asks for a layout.
    void SetBounds(const ShellRect& bounds);
    ShellPoint GetCenter() const { return m_Center; }
    void SetCenter(ShellPoint center)
    {
        m_Center = center;
        MarkShellViewsChanged();
    }
    const ShellAffineTransform& GetTransform() const { return m_Transform; }
    void SetTransform(const ShellAffineTransform& transform)
    {
        m_Transform = transform;
        MarkShellViewsChanged();
    }
    double GetContentScale() const { return m_ContentScale; }
    void SetContentScale(double scale) { m_ContentScale = scale > 0.0 ? scale : 1.0; }
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden)
    {
        m_Hidden = hidden;
        MarkShellViewsChanged();
    }
    float GetAlpha() const { return m_Alpha; }
    void SetAlpha(float alpha)
    {
        m_Alpha = alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
        MarkShellViewsChanged();
    }
    uint32_t GetAutoresizingMask() const { return m_AutoresizingMask; }
    void SetAutoresizingMask(uint32_t mask) { m_AutoresizingMask = mask; }
    bool GetAutoresizesSubviews() const { return m_AutoresizesSubviews; }
    void SetAutoresizesSubviews(bool autoresizes) { m_AutoresizesSubviews = autoresizes; }
    const ShellColor& GetBackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(const ShellColor& color)
    {
        m_BackgroundColor = color;
        MarkShellViewsChanged();
    }
    const ShellImagePtr& GetImage() const { return m_Image; }
    // Drawn over the background with the content mode.
    void SetImage(ShellImagePtr image);
    ShellContentMode GetContentMode() const { return m_ContentMode; }
    void SetContentMode(ShellContentMode mode)
    {
        m_ContentMode = mode;
        MarkShellViewsChanged();
    }
    // Bumped whenever the image changes, so the drawing knows to upload it again.
    uint64_t GetImageVersion() const { return m_ImageVersion; }
    bool IsUserInteractionEnabled() const { return m_UserInteraction; }
    void SetUserInteractionEnabled(bool enabled) { m_UserInteraction = enabled; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }

    // Adds on top (a view already in another superview leaves it first).
    void AddSubview(ShellView* view);
    void InsertSubviewAt(ShellView* view, size_t index);
    void BringSubviewToFront(ShellView* view);
    void RemoveFromSuperview();
    ShellView* GetSuperview() const { return m_Superview; }
    const std::vector<ShellView*>& GetSubviews() const { return m_Subviews; }
    // The window at the root of the view's tree; null when it is in none.
    ShellWindow* GetWindow() const;
    bool IsDescendantOf(const ShellView* view) const;
    virtual bool IsWindow() const { return false; }

    // What the view lays out in its bounds; the default does nothing.
    virtual void LayoutSubviews() {}
    // The size the view would take inside the given one; the default answers its own size.
    virtual ShellSize SizeThatFits(ShellSize size) const;
    void SetNeedsLayout() { m_NeedsLayout = true; }
    bool NeedsLayout() const { return m_NeedsLayout; }
    // LayoutSubviews when asked for, then the subviews' pending layouts.
    void LayoutIfNeeded();

    // Local points to the window's points (the screen's) and back, through every transform.
    ShellAffineTransform GetTransformToWindow() const;
    ShellPoint ConvertToWindow(ShellPoint local) const;
    ShellPoint ConvertFromWindow(ShellPoint window) const;
    // The deepest visible view that takes touches and contains the point (local points), the
    // last added first; null when none does.
    ShellView* HitTest(ShellPoint local);
    // Hidden, or fully transparent: neither drawn nor touched.
    bool IsEffectivelyHidden() const { return m_Hidden || m_Alpha <= 0.01f; }

    // Touches that hit the view, at their location in its points. The defaults do nothing.
    virtual void TouchBegan(const ShellTouch&, ShellPoint) {}
    virtual void TouchMoved(const ShellTouch&, ShellPoint) {}
    virtual void TouchEnded(const ShellTouch&, ShellPoint) {}
    virtual void TouchCancelled(const ShellTouch&, ShellPoint) {}
    // The touch-table identity of the view, for SetViewTouchMode.
    ShellTouchView& GetTouchView() { return m_TouchView; }
    const ShellTouchView& GetTouchView() const { return m_TouchView; }
    // Just before the view is drawn (visible views only): a view showing something that moves
    // takes its newest picture here.
    virtual void WillDraw() {}
    // Whether the view's picture changes by itself (a movie, a spinner): the screen is presented
    // for it even while the engine is paused.
    virtual bool IsAnimating() const { return false; }
    // A view whose pixels are the engine's image (the game's view): not drawn by the shell, and
    // its touches are the main view's.
    bool IsGameContent() const { return m_GameContent; }
    void SetGameContent(bool game) { m_GameContent = game; }

private:
    void AutoresizeSubviews(ShellSize oldSize);
    void DetachSubview(ShellView* view);

    ShellRect m_Bounds;
    ShellPoint m_Center;
    ShellAffineTransform m_Transform;
    double m_ContentScale = 1.0;
    bool m_Hidden = false;
    float m_Alpha = 1.0f;
    uint32_t m_AutoresizingMask = 0;
    bool m_AutoresizesSubviews = true;
    ShellColor m_BackgroundColor;
    ShellImagePtr m_Image;
    ShellContentMode m_ContentMode = ShellContentMode::kScaleToFill;
    uint64_t m_ImageVersion = 0;
    bool m_UserInteraction = true;
    bool m_NeedsLayout = true;
    bool m_GameContent = false;
    std::string m_Name;
    ShellView* m_Superview = nullptr;
    std::vector<ShellView*> m_Subviews;
    ShellTouchView m_TouchView;
};

// The rectangle, in the view's points, where an image of that point size is drawn in bounds
// by the content mode.
ShellRect ShellImageRectInBounds(const ShellRect& bounds, ShellSize imageSize, ShellContentMode mode);
