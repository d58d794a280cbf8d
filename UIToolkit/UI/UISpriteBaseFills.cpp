// The filled type (bars and radial sweeps) and the advanced type of UISpriteBase.
#include <cmath>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/UI/UISpriteBase.h"

using VornaEngine::Color;
using VornaEngine::Color32;
using VornaEngine::Mathf;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

// Loads the scratch quad with the part of v, and of texture rectangle u, between the given
// fractions of each axis. Both vectors hold x start, y start, x end, y end. The corner order
// (x0,y0), (x0,y1), (x1,y1), (x1,y0) is what the corner numbers in the sector code rely on.
void UISpriteBase::SetPiece(const Vector4& v, const Vector4& u, float fx0, float fx1, float fy0, float fy1)
{
    System::Array& xy = ScratchCorners();
    System::Array& uv = ScratchTexCorners();
    const float x0 = Mathf::LerpClamped(v.x, v.z, fx0), x1 = Mathf::LerpClamped(v.x, v.z, fx1);
    const float y0 = Mathf::LerpClamped(v.y, v.w, fy0), y1 = Mathf::LerpClamped(v.y, v.w, fy1);
    const float a0 = Mathf::LerpClamped(u.x, u.z, fx0), a1 = Mathf::LerpClamped(u.x, u.z, fx1);
    const float b0 = Mathf::LerpClamped(u.y, u.w, fy0), b1 = Mathf::LerpClamped(u.y, u.w, fy1);
    xy.At<Vector2>(0) = Vector2{x0, y0};
    xy.At<Vector2>(1) = Vector2{x0, y1};
    xy.At<Vector2>(2) = Vector2{x1, y1};
    xy.At<Vector2>(3) = Vector2{x1, y0};
    uv.At<Vector2>(0) = Vector2{a0, b0};
    uv.At<Vector2>(1) = Vector2{a0, b1};
    uv.At<Vector2>(2) = Vector2{a1, b1};
    uv.At<Vector2>(3) = Vector2{a1, b0};
}

// Appends whatever quad the scratch arrays hold at that moment, so a piece must be emitted before
// the next one is loaded. Each corner adds one entry to each list, which keeps the three in step.
void UISpriteBase::EmitPiece(Vertices* verts, TexCoords* uvs, Colors* cols, Color32 color)
{
    System::Array& xy = ScratchCorners();
    System::Array& uv = ScratchTexCorners();
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector2 p = xy.At<Vector2>(i);
        verts->Add(Vector3{p.x, p.y, 0.0f});
        uvs->Add(uv.At<Vector2>(i));
        cols->Add(color);
    }
}

void UISpriteBase::FillPartial(Vertices* verts, TexCoords* uvs, Colors* cols)
{
    // Returns before the lists are checked, so null lists raise only when there is something to
    // draw.
    if (fillFraction < 0.001f)
        return;
    if (verts == nullptr || uvs == nullptr || cols == nullptr)
        Managed::Raise<System::NullReferenceException>();
    const Color32 col = DrawColor();
    Vector4 v = GetFillBounds();
    Vector4 u = GetDrawTexCoords();
    if (fillDirection == VerticalBar)
    {
        // Position and texture shrink by the same fraction, so the picture is cut off and not
        // squeezed. With v.y = 0, v.w = 200 and a fraction of 0.25, fv is 50: the bar covers 0 to
        // 50, or 150 to 200 when reversed.
        const float fu = (u.w - u.y) * fillFraction, fv = (v.w - v.y) * fillFraction;
        if (fillReversed)
        {
            v.y = v.w - fv;
            u.y = u.w - fu;
        }
        else
        {
            v.w = v.y + fv;
            u.w = u.y + fu;
        }
    }
    else if (fillDirection == HorizontalBar)
    {
        const float fu = (u.z - u.x) * fillFraction, fv = (v.z - v.x) * fillFraction;
        if (fillReversed)
        {
            v.x = v.z - fv;
            u.x = u.z - fu;
        }
        else
        {
            v.z = v.x + fv;
            u.z = u.x + fu;
        }
    }
    // The quarter sweep cuts this quad as it stands, the other two sweeps reload the arrays for
    // each piece, and bars or a full fill emit it unchanged.
    System::Array& xy = ScratchCorners();
    System::Array& uv = ScratchTexCorners();
    xy.At<Vector2>(0) = Vector2{v.x, v.y};
    xy.At<Vector2>(1) = Vector2{v.x, v.w};
    xy.At<Vector2>(2) = Vector2{v.z, v.w};
    xy.At<Vector2>(3) = Vector2{v.z, v.y};
    uv.At<Vector2>(0) = Vector2{u.x, u.y};
    uv.At<Vector2>(1) = Vector2{u.x, u.w};
    uv.At<Vector2>(2) = Vector2{u.z, u.w};
    uv.At<Vector2>(3) = Vector2{u.z, u.y};
    if (fillFraction < 1.0f && fillDirection == Sweep90)
    {
        if (CutToSector(&xy, &uv, fillFraction, fillReversed, 0))
            EmitPiece(verts, uvs, cols, col);
        return;
    }
    if (fillFraction < 1.0f && fillDirection == Sweep180)
    {
        for (int32_t h = 0; h < 2; ++h)
        {
            SetPiece(v, u, h == 0 ? 0.0f : 0.5f, h == 0 ? 0.5f : 1.0f, 0.0f, 1.0f);
            // Doubling gives each half its own range from 0 to 1. At 0.75 the left half gets 1.5,
            // clamped to 1, and the right half 0.5; reversed, the left gets 0.5 and the right 1.
            const float f = Mathf::ClampToUnit(fillFraction * 2.0f - float(fillReversed ? 1 - h : h));
            // Corner 3 of the left half and corner 0 of the right are the same point, the middle
            // of the low y edge. The flag is negated because this sweep turns the opposite way to
            // the quarter and full sweeps.
            if (CutToSector(&xy, &uv, f, !fillReversed, XeloMath::WrapIndex(h + 3, 4)))
                EmitPiece(verts, uvs, cols, col);
        }
        return;
    }
    if (fillFraction < 1.0f && fillDirection == Sweep360)
    {
        for (int32_t j = 0; j < 4; ++j)
        {
            const bool rightHalf = j >= 2, topHalf = j == 1 || j == 2;
            SetPiece(v, u, rightHalf ? 0.5f : 0.0f, rightHalf ? 1.0f : 0.5f, topHalf ? 0.5f : 0.0f, topHalf ? 1.0f : 0.5f);
            // The corner opposite to j is the one lying at the centre of the whole rectangle, so
            // all four quarters pivot on the same point.
            const int32_t w = XeloMath::WrapIndex(j + 2, 4);
            // At 0.6 unreversed the scaled fraction is 2.4: upper left (w = 3) and lower left (w =
            // 2) are full, lower right (w = 1) gets 0.4, and upper right (w = 0) clamps to 0 and
            // is skipped.
            const float f = Mathf::ClampToUnit(fillFraction * 4.0f - float(fillReversed ? w : 3 - w));
            if (CutToSector(&xy, &uv, f, fillReversed, w))
                EmitPiece(verts, uvs, cols, col);
        }
        return;
    }
    EmitPiece(verts, uvs, cols, col);
}

// Cuts both arrays in place to the part swept around the given corner; false tells the caller to
// emit nothing. Both get the same cosine and sine, so the texture stays aligned with the shape.
bool UISpriteBase::CutToSector(System::Array* xy, System::Array* uv, float fill, bool invert, int32_t corner)
{
    if (fill < 0.001f)
        return false;
    // False keeps the side along the pivot's horizontal edge, true the side along its vertical
    // edge. Flipping it on odd corners makes one invert value turn the same way at every corner,
    // so that neighbouring pieces join up.
    const bool k = ((corner & 1) == 1) != invert;
    if (fill > 0.999f && !k)
        return true;
    float a = Mathf::ClampToUnit(fill);
    // The angle is measured from the horizontal edge, so a sector starting at the vertical edge
    // uses the remainder: a fill of 0.25 becomes 0.75, a line at 67.5 degrees with the kept part
    // beyond it.
    if (k)
        a = 1.0f - a;
    const float angle = a * 1.5707964f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    MoveSectorCorners(xy, c, s, k, corner);
    MoveSectorCorners(uv, c, s, k, corner);
    return true;
}

// p0 is the pivot and p2 the corner opposite. For corner 0 of a unit square with inv false, a fill
// of 0.25 gives s / c = 0.414: p1 and p2 both land on (1, 0.414), leaving a triangle. A fill of
// 0.75 gives c / s = 0.414: p1 moves to (0.414, 1) and four distinct points remain.
void UISpriteBase::MoveSectorCorners(System::Array* corners, float c, float s, bool inv, int32_t k)
{
    if (corners == nullptr)
        Managed::Raise<System::NullReferenceException>();
    System::Array& xy = *corners;
    Vector2& p0 = xy.At<Vector2>(XeloMath::WrapIndex(k, 4));
    Vector2& p1 = xy.At<Vector2>(XeloMath::WrapIndex(k + 1, 4));
    Vector2& p2 = xy.At<Vector2>(XeloMath::WrapIndex(k + 2, 4));
    Vector2& p3 = xy.At<Vector2>(XeloMath::WrapIndex(k + 3, 4));
    float cr = 1.0f, sr = 1.0f;
    // On odd corners p1 is the pivot's horizontal neighbour and p3 the vertical one; on even
    // corners it is the reverse, so the same moves appear below with p1 and p3 swapped.
    if ((k & 1) == 1)
    {
        if (s > c)
        {
            cr = c / s;
            if (inv)
            {
                // p2 is read before it is overwritten, because the interpolation needs its uncut
                // position. The step after these branches reads only p2's other axis, which is
                // still untouched.
                p1.x = Mathf::LerpClamped(p0.x, p2.x, cr);
                p2.x = p1.x;
            }
        }
        else if (c > s)
        {
            sr = s / c;
            if (!inv)
            {
                p2.y = Mathf::LerpClamped(p0.y, p2.y, sr);
                p3.y = p2.y;
            }
        }
        if (inv)
            p1.y = Mathf::LerpClamped(p0.y, p2.y, sr);
        else
            p3.x = Mathf::LerpClamped(p0.x, p2.x, cr);
        return;
    }
    if (c > s)
    {
        sr = s / c;
        if (!inv)
        {
            p1.y = Mathf::LerpClamped(p0.y, p2.y, sr);
            p2.y = p1.y;
        }
    }
    else if (s > c)
    {
        cr = c / s;
        if (inv)
        {
            p2.x = Mathf::LerpClamped(p0.x, p2.x, cr);
            p3.x = p2.x;
        }
    }
    if (inv)
        p3.y = Mathf::LerpClamped(p0.y, p2.y, sr);
    else
        p1.x = Mathf::LerpClamped(p0.x, p2.x, cr);
}

void UISpriteBase::AppendQuad(Vertices* verts, TexCoords* uvs, Colors* cols, float x0, float x1, float y0, float y1, float a0, float a1,
                              float b0, float b1, const Color& color)
{
    if (verts == nullptr || uvs == nullptr || cols == nullptr)
        Managed::Raise<System::NullReferenceException>();
    AppendCorners(verts, uvs, x0, x1, y0, y1, a0, a1, b0, b1);
    const Color32 c = Color32::FromColor(color);
    for (int32_t i = 0; i < 4; ++i)
        cols->Add(c);
}

// Adds no colours, so the caller must append four of its own to keep the lists the same length.
void UISpriteBase::AppendCorners(Vertices* verts, TexCoords* uvs, float x0, float x1, float y0, float y1, float a0, float a1,
                                 float b0, float b1)
{
    verts->Add(Vector3{x0, y0, 0.0f});
    verts->Add(Vector3{x0, y1, 0.0f});
    verts->Add(Vector3{x1, y1, 0.0f});
    verts->Add(Vector3{x1, y0, 0.0f});
    uvs->Add(Vector2{a0, b0});
    uvs->Add(Vector2{a0, b1});
    uvs->Add(Vector2{a1, b1});
    uvs->Add(Vector2{a1, b0});
}

void UISpriteBase::AppendQuadColors(Colors* cols, int32_t bottomRow, int32_t topRow, Color32 plain)
{
    if (!gradientEnabled)
    {
        for (int32_t i = 0; i < 4; ++i)
            cols->Add(plain);
        return;
    }
    // Bottom, top, top, bottom matches the y0, y1, y1, y0 order in which AppendCorners adds the
    // corners.
    AppendGradientColor(cols, bottomRow);
    AppendGradientColor(cols, topRow);
    AppendGradientColor(cols, topRow);
    AppendGradientColor(cols, bottomRow);
}

// innerTexRect holds fractions of the texture: a width of 0.25 on a 256 pixel texture with a pixel
// size of 1 gives 64. Without a texture, size is left alone.
bool UISpriteBase::InnerTexRectSize(Vector2& size)
{
    Managed::Ref<VornaEngine::Texture> tex = GetMainTexture();
    if (!VornaEngine::Object::OperatorBool(tex.Get()))
        return false;
    const float pixel = GetPixelSize();
    size = Vector2{innerTexRect.width * float(tex->GetWidth()) * pixel, innerTexRect.height * float(tex->GetHeight()) * pixel};
    return true;
}

void UISpriteBase::FillAdvanced(Vertices* verts, TexCoords* uvs, Colors* cols)
{
    Vector2 tile;
    if (!InnerTexRectSize(tile))
        return;
    const Vector4 b = GetBorderInsets() * GetPixelSize();
    if (b.x == 0.0f && b.y == 0.0f && b.z == 0.0f && b.w == 0.0f)
    {
        FillSimple(verts, uvs, cols);
        return;
    }
    const Color col = Color32::ToColor(DrawColor());
    // Tiles below a pixel are drawn a pixel wide, so the tiling loops always end.
    tile.x = tile.x < 1.0f ? 1.0f : tile.x;
    tile.y = tile.y < 1.0f ? 1.0f : tile.y;
    // Must run before the cells, which read their grid lines from the scratch arrays.
    BuildSlicedGrid(GetFillBounds(), b);
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 3; ++y)
            FillAdvancedCell(verts, uvs, cols, x, y, tile, col);
}

// Scratch point i holds the x of column line i and the y of row line i, so cell (x, y) spans p(x)
// to p(x + 1) and q(y) to q(y + 1).
void UISpriteBase::FillAdvancedCell(Vertices* verts, TexCoords* uvs, Colors* cols, int32_t x, int32_t y, const Vector2& tile,
                                    const Color& col)
{
    System::Array& grid = ScratchCorners();
    System::Array& tex = ScratchTexCorners();
    auto p = [&](int32_t i) { return grid.At<Vector2>(i).x; };
    auto q = [&](int32_t i) { return grid.At<Vector2>(i).y; };
    auto s = [&](int32_t i) { return tex.At<Vector2>(i).x; };
    auto t = [&](int32_t i) { return tex.At<Vector2>(i).y; };
    // Columns of the centre (or of a strip along x) from p1 to p2; the last one cut.
    auto tileAlongX = [&](float y0, float y1, float b0, float b1) {
        for (float x0 = p(1); x0 < p(2); x0 += tile.x)
        {
            float x1 = x0 + tile.x, ta = s(2);
            // From 10 to 110 with tiles 40 wide, columns start at 10, 50 and 90. The last would
            // end at 130, so it stops at 110 and shows (110 - 90) / 40, half of the texture width.
            if (x1 > p(2))
            {
                ta = Mathf::LerpClamped(s(1), s(2), (p(2) - x0) / tile.x);
                x1 = p(2);
            }
            AppendQuad(verts, uvs, cols, x0, x1, y0, y1, s(1), ta, b0, b1, col);
        }
    };
    // Rows from q1 to q2, the last one cut; each row goes to the callback with its top texture row.
    auto tileAlongY = [&](auto&& row) {
        for (float y0 = q(1); y0 < q(2); y0 += tile.y)
        {
            float y1 = y0 + tile.y, tb = t(2);
            if (y1 > q(2))
            {
                tb = Mathf::LerpClamped(t(1), t(2), (q(2) - y0) / tile.y);
                y1 = q(2);
            }
            row(y0, y1, tb);
        }
    };
    if (x == 1 && y == 1)
    {
        if (centerType == Stretched)
            AppendQuad(verts, uvs, cols, p(1), p(2), q(1), q(2), s(1), s(2), t(1), t(2), col);
        else if (centerType == Repeated)
            tileAlongY([&](float y0, float y1, float tb) { tileAlongX(y0, y1, t(1), tb); });
        return;
    }
    if (x == 1)
    {
        // An edge strip repeats along its length only; across it, the texture spans the full
        // border.
        const int32_t mode = y == 0 ? bottomEdgeType : topEdgeType;
        if (mode == Stretched)
            AppendQuad(verts, uvs, cols, p(1), p(2), q(y), q(y + 1), s(1), s(2), t(y), t(y + 1), col);
        else if (mode == Repeated)
            tileAlongX(q(y), q(y + 1), t(y), t(y + 1));
        return;
    }
    if (y == 1)
    {
        const int32_t mode = x == 0 ? leftEdgeType : rightEdgeType;
        if (mode == Stretched)
            AppendQuad(verts, uvs, cols, p(x), p(x + 1), q(1), q(2), s(x), s(x + 1), t(1), t(2), col);
        else if (mode == Repeated)
            tileAlongY([&](float y0, float y1, float tb) { AppendQuad(verts, uvs, cols, p(x), p(x + 1), y0, y1, s(x), s(x + 1), t(1), tb, col); });
        return;
    }
    // A corner has no type of its own: it is left out only when both edges that meet there are
    // Hidden.
    const int32_t beside = x == 0 ? leftEdgeType : rightEdgeType;
    const int32_t across = y == 0 ? bottomEdgeType : topEdgeType;
    if (beside != Hidden || across != Hidden)
        AppendQuad(verts, uvs, cols, p(x), p(x + 1), q(y), q(y + 1), s(x), s(x + 1), t(y), t(y + 1), col);
}
