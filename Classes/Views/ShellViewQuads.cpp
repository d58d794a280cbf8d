/*
 * Flattens the visible views of the shell's windows into one back-to-front list of clip-space
 * quads, which the GLES and Metal drawing share. The list lives in s_Collection and is returned by
 * reference, so its contents last until the next collection. Each collection also notes the views'
 * generation, which ShellViewsNeedPresent later compares with the current one to tell whether the
 * screen is out of date.
 */
#include "Classes/Views/ShellViewQuads.h"

#include "Classes/Views/ShellView.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/Views/ShellWindow.h"

namespace shellviewquads
{
struct Collection
{
    std::vector<ShellViewQuad> quads;
    uint32_t lastQuadCount = 0;
    uint64_t drawnGeneration = 0;
};

Collection s_Collection;

struct Target
{
    double scaleX;
    double scaleY;
    int32_t pixelWidth;
    int32_t pixelHeight;
};

// A rectangle of the view's points, the whole of its texture over it.
void AddQuad(const ShellAffineTransform& toWindow, const ShellRect& rect, const ShellImagePtr& image, const float tint[4], const Target& target)
{
    // Top left, top right, bottom left, bottom right; u, v and the index order below rely on this
    // sequence.
    const ShellPoint corners[4] = {{rect.x, rect.y}, {rect.x + rect.width, rect.y}, {rect.x, rect.y + rect.height},
                                   {rect.x + rect.width, rect.y + rect.height}};
    const float u[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    const float v[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float clip[4][4];
    for (int i = 0; i < 4; ++i)
    {
        const ShellPoint p = corners[i];
        const double x = (toWindow.a * p.x + toWindow.c * p.y + toWindow.tx) * target.scaleX;
        const double y = (toWindow.b * p.x + toWindow.d * p.y + toWindow.ty) * target.scaleY;
        // Points run down from the top; clip space runs up.
        clip[i][0] = float(x / target.pixelWidth * 2.0 - 1.0);
        // With 400 pixels of height, y = 0 gives 1, y = 200 gives 0 and y = 400 gives -1.
        clip[i][1] = float(1.0 - y / target.pixelHeight * 2.0);
        clip[i][2] = u[i];
        clip[i][3] = v[i];
    }
    ShellViewQuad quad = {image, {tint[0], tint[1], tint[2], tint[3]}, {}};
    // Two triangles sharing the diagonal between corners 1 and 2, both wound the same way.
    const int order[6] = {0, 2, 1, 1, 2, 3};
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 4; ++c)
            quad.vertices[i][c] = clip[order[i]][c];
    s_Collection.quads.push_back(quad);
}

void CollectView(ShellView& view, float alpha, const Target& target)
{
    // Returning here drops the whole subtree, children included.
    if (view.IsEffectivelyHidden())
        return;
    // Called before the view's alpha, transform and image are read, so what it changes shows in
    // this frame.
    view.WillDraw();
    // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25. It is passed by value, so
    // siblings do not affect each other.
    alpha *= view.GetAlpha();
    // Game content adds no quad of its own, but its subviews are still visited below.
    if (!view.IsGameContent())
    {
        const ShellAffineTransform toWindow = view.GetTransformToWindow();
        const ShellRect bounds = view.GetBounds();
        const ShellColor& background = view.GetBackgroundColor();
        if (background.a > 0.0f)
        {
            const float tint[4] = {background.r, background.g, background.b, background.a * alpha};
            AddQuad(toWindow, bounds, nullptr, tint, target);
        }
        if (const ShellImagePtr& image = view.GetImage(); image != nullptr && image->width > 0 && image->height > 0)
        {
            const ShellRect rect = ShellImageRectInBounds(bounds, {image->GetPointWidth(), image->GetPointHeight()}, view.GetContentMode());
            const float tint[4] = {1.0f, 1.0f, 1.0f, alpha};
            AddQuad(toWindow, rect, image, tint, target);
        }
    }
    // Children follow their parent in the list and so are drawn over it.
    for (ShellView* child : view.GetSubviews())
        CollectView(*child, alpha, target);
}

bool AnyAnimating(const ShellView& view)
{
    if (view.IsEffectivelyHidden())
        return false;
    if (view.IsAnimating())
        return true;
    for (const ShellView* child : view.GetSubviews())
        if (AnyAnimating(*child))
            return true;
    return false;
}
} // namespace shellviewquads

const std::vector<ShellViewQuad>& CollectShellViewQuads(int32_t pixelWidth, int32_t pixelHeight, double pointWidth, double pointHeight)
{
    using namespace shellviewquads;
    s_Collection.quads.clear();
    s_Collection.lastQuadCount = 0;
    // Noted before the layout and the WillDraw calls: if those move the generation on, the next
    // ShellViewsNeedPresent sees a difference and asks for another frame.
    s_Collection.drawnGeneration = GetShellViewsGeneration();
    // Also keeps the divisions below from meeting a zero size.
    if (pixelWidth <= 0 || pixelHeight <= 0 || pointWidth <= 0.0 || pointHeight <= 0.0)
        return s_Collection.quads;
    LayoutShellWindows();
    // Pixels per point: 800 pixels across 400 points give a scale of 2.
    const Target target = {pixelWidth / pointWidth, pixelHeight / pointHeight, pixelWidth, pixelHeight};
    for (ShellWindow* window : GetShellWindowsBottomToTop())
        CollectView(*window, 1.0f, target);
    s_Collection.lastQuadCount = uint32_t(s_Collection.quads.size());
    return s_Collection.quads;
}

bool ShellViewsNeedPresent()
{
    if (GetShellViewsGeneration() != shellviewquads::s_Collection.drawnGeneration)
        return true;
    // A running animation needs new frames even while the generation stands still.
    for (const ShellWindow* window : GetShellWindowsBottomToTop())
        if (shellviewquads::AnyAnimating(*window))
            return true;
    return false;
}

uint32_t GetShellViewQuadCount()
{
    return shellviewquads::s_Collection.lastQuadCount;
}
