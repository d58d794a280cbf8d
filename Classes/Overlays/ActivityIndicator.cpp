/*
 * Draws the spinner pixel by pixel and keeps at most one on screen. ShowActivityIndicator creates
 * the single instance, which joins its parent and starts a run loop timer; each tick advances the
 * phase and redraws the whole image. HideActivityIndicator stops the timer, detaches the view and
 * then destroys it.
 */
#include "Classes/Overlays/ActivityIndicator.h"

#include <algorithm>
#include <cmath>

#include "Classes/Views/ShellViews.h"
#include "Classes/VornaAppController.h"
#include "Platform/Shell/ShellRunLoop.h"

namespace activityindicator
{
std::unique_ptr<ActivityIndicator> s_Indicator;
constexpr int32_t kSpokes = 12;

double SideOfStyle(int32_t style)
{
    return style == 0 ? 37.0 : 20.0;
}

// Distance from p to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    // Projects p onto the segment and clamps to its ends, which is what rounds the spoke tips.
    // From (0,0) to (10,0), the point (13,4) gives t = 1.3, clamped to 1, and distance 5. The ends
    // must differ, or this divides by zero.
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double cx = ax + t * dx - px, cy = ay + t * dy - py;
    return std::sqrt(cx * cx + cy * cy);
}
}

std::shared_ptr<ShellImage> DrawActivityIndicatorImage(int32_t style, double scale, int32_t phase)
{
    using namespace activityindicator;
    // At least one pixel, so a tiny scale still gives a valid image; style 0 at scale 2 is 74
    // pixels wide.
    const int32_t side = std::max(1, int32_t(std::lround(SideOfStyle(style) * scale)));
    const uint8_t clear[4] = {0, 0, 0, 0};
    std::shared_ptr<ShellImage> image = MakeShellImage(side, side, scale, clear);
    const uint8_t shade = style == 2 ? 128 : 255;
    const double centre = side / 2.0, inner = side * 0.26, outer = side * 0.48, halfWidth = side * 0.045;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
        {
            double alpha = 0.0;
            for (int32_t spoke = 0; spoke < kSpokes; ++spoke)
            {
                // Taking off a quarter turn points spoke 0 towards row 0.
                const double angle = spoke * 2.0 * M_PI / kSpokes - M_PI / 2.0;
                const double c = std::cos(angle), s = std::sin(angle);
                const double d = SegmentDistance(x + 0.5, y + 0.5, centre + c * inner, centre + s * inner, centre + c * outer,
                                                 centre + s * outer);
                // Round-ended spokes, anti-aliased over a pixel; the brightest one leads.
                const double coverage = std::clamp(halfWidth + 0.5 - d, 0.0, 1.0);
                // The remainder of a negative number is negative in C++, hence the second wrap.
                // With phase 0, spoke 1 gives -1, then 11, and is drawn at 0.23; spoke 0 gives 0
                // and full strength.
                const int32_t behind = ((phase - spoke) % kSpokes + kSpokes) % kSpokes;
                alpha = std::max(alpha, coverage * (1.0 - behind * 0.07));
            }
            uint8_t* p = image->rgba.data() + (size_t(y) * size_t(side) + size_t(x)) * 4;
            p[0] = p[1] = p[2] = shade;
            p[3] = uint8_t(std::lround(alpha * 255.0));
        }
    return image;
}

ActivityIndicator::ActivityIndicator(int32_t style) : m_Style(style)
{
    const double side = activityindicator::SideOfStyle(style);
    SetFrame({0.0, 0.0, side, side});
    SetUserInteractionEnabled(false);
    SetName("activity indicator");
}

ActivityIndicator::~ActivityIndicator()
{
    // The timer's callback holds a bare this pointer, so the timer must be gone before the object
    // is.
    StopAnimating();
}

void ActivityIndicator::Show(ShellView* parent)
{
    m_Parent = parent;
    if (parent != nullptr)
        parent->AddSubview(this);
    LayoutSubviews();
    StartAnimating();
}

void ActivityIndicator::StartAnimating()
{
    // Redrawn even when already running, so a call after a scale change shows at once; the check
    // below prevents a second timer.
    SetImage(DrawActivityIndicatorImage(m_Style, GetContentScale(), m_Phase));
    if (m_Timer != 0)
        return;
    // Without a run loop the image stays still and IsAnimating remains false.
    if (ShellRunLoop* loop = GetShellRunLoop())
        m_Timer = loop->AddTimer(1.0 / activityindicator::kSpokes, [this]() { AdvancePhase(); });
}

void ActivityIndicator::StopAnimating()
{
    if (m_Timer != 0)
        if (ShellRunLoop* loop = GetShellRunLoop())
            loop->RemoveTimer(m_Timer);
    m_Timer = 0;
}

void ActivityIndicator::AdvancePhase()
{
    m_Phase = (m_Phase + 1) % activityindicator::kSpokes;
    SetImage(DrawActivityIndicatorImage(m_Style, GetContentScale(), m_Phase));
}

void ActivityIndicator::LayoutSubviews()
{
    if (m_Parent != nullptr)
    {
        const ShellRect bounds = m_Parent->GetBounds();
        SetCenter({bounds.width / 2.0, bounds.height / 2.0});
    }
}

void ShowActivityIndicator(ShellView* view, int32_t style)
{
    // A negative style means no spinner, and a call while one exists is ignored even for another
    // view or style.
    if (activityindicator::s_Indicator != nullptr || style < 0)
        return;
    activityindicator::s_Indicator = std::make_unique<ActivityIndicator>(style);
    // Set before Show, whose first drawing already uses the content scale.
    activityindicator::s_Indicator->SetContentScale(GetShellMainScreenScale());
    activityindicator::s_Indicator->Show(view);
}

void HideActivityIndicator()
{
    if (ActivityIndicator* indicator = activityindicator::s_Indicator.get())
    {
        indicator->StopAnimating();
        indicator->RemoveFromSuperview();
    }
    activityindicator::s_Indicator.reset();
}

ActivityIndicator* GetActivityIndicator()
{
    return activityindicator::s_Indicator.get();
}
