// The image's tiled mesh (the inner region repeated and cut at the far edges, the border
// regions run along the sides with the inner tile size, the corners) and its filled mesh (a
// strip along an axis, or the quad, its halves or its quarters swept about a corner).
#include "Platform/ManagedRuntime/ManagedException.h"
#include "ScriptingAPI/Graphics/DataUtility.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"

namespace VornaEngine::UI
{
namespace
{
// The tile loops leave room for the four corners within the vertex helper's limit, so a too
// finely tiled image draws the tiles that fit.
constexpr int32_t kCornerVertices = 16;

// Asks for one more quad of four vertices on top of the reserve. The loops stop quietly when the
// answer is no.
bool HasRoomForTile(VertexHelper* vertices)
{
    return vertices->GetVertexCount() + 4 < VertexHelper::kVertexLimit - kCornerVertices;
}

// The next step of a tile loop from start: its end and, when it passes the limit, the end cut to
// the limit and the fraction of the tile's UV span kept; false when the step would not move.
bool NextTile(float start, float tile, float limit, float uvMin, float uvMax, float& end, float& clipUv)
{
    end = start + tile;
    // A tile tiny beside its start can vanish in float rounding, leaving end equal to start, and
    // the loop would then never finish. The negated comparison also turns away a NaN.
    if (!(end > start))
        return false;
    if (end > limit)
    {
        // Has to be worked out before end is cut, since it divides by the full step. From 90 with
        // a tile of 20 and a limit of 100, half the UV span is kept. For a whole tile clipUv is
        // left alone, so callers set it to the far UV beforehand.
        clipUv = uvMin + (uvMax - uvMin) * (limit - start) / (end - start);
        end = limit;
    }
    return true;
}

// Corners 0 and 1 at x0, 2 and 3 at x1; 0 and 3 at y0, 1 and 2 at y1.
void SetQuad(Vector3 (&corners)[4], float x0, float y0, float x1, float y1)
{
    corners[0] = Vector3{x0, y0, 0.0f};
    corners[1] = Vector3{x0, y1, 0.0f};
    corners[2] = Vector3{x1, y1, 0.0f};
    corners[3] = Vector3{x1, y0, 0.0f};
}

// The part (fx0..fx1, fy0..fy1) of a rectangle (xMin, yMin, xMax, yMax).
void SetQuadPart(Vector3 (&corners)[4], const Vector4& r, float fx0, float fx1, float fy0, float fy1)
{
    // Called with the same fractions for positions and for UVs, so both describe the same piece of
    // the picture.
    SetQuad(corners, Mathf::LerpClamped(r.x, r.z, fx0), Mathf::LerpClamped(r.y, r.w, fy0), Mathf::LerpClamped(r.x, r.z, fx1),
            Mathf::LerpClamped(r.y, r.w, fy1));
}
}

void Image::BuildTiledMesh(VertexHelper* vertices)
{
    Sprite* sprite = GetShownSprite();
    const bool hasSprite = VornaEngine::Object::OperatorBool(sprite);
    const Vector4 outer = hasSprite ? Sprites::DataUtility::GetOuterUV(sprite) : Vector4::GetZero();
    const Vector4 inner = hasSprite ? Sprites::DataUtility::GetInnerUV(sprite) : Vector4::GetZero();
    const Vector4 border = hasSprite ? sprite->GetBorder() : Vector4::GetZero();
    const Vector2 size = hasSprite ? sprite->GetRect().GetSize() : Vector2{100.0f, 100.0f};
    const Rect r = GetPixelSnappedRect();
    const float scale = GetSpritePixelScale();
    // The tile is the sprite's inner region in canvas units: 64 pixels with borders of 10 at scale
    // 1 give 44. It uses the border before fitting, so a small rectangle does not change the tile
    // size.
    float tileWidth = (size.x - border.x - border.z) / scale;
    float tileHeight = (size.y - border.y - border.w) / scale;
    const Vector4 a = FitBordersToRect(border / scale, r);
    const Vector2 uvMin{inner.x, inner.y};
    const Vector2 uvMax{inner.z, inner.w};
    // These edges are measured from the rectangle's lower left corner; the quad helper below adds
    // the origin.
    const float xMin = a.x, xMax = r.width - a.z, yMin = a.y, yMax = r.height - a.w;
    const Vector2 origin{r.x, r.y};
    auto quad = [&](float x0, float y0, float x1, float y1, Vector2 uv0, Vector2 uv1) {
        AppendQuad(vertices, Vector2{x0, y0} + origin, Vector2{x1, y1} + origin, GetTintColor(), uv0, uv1);
    };
    vertices->ResetStreams();
    // Borders that take up the whole sprite leave no inner region, so a single tile spans the
    // middle instead. The negated test catches a NaN as well.
    if (!(tileWidth > 0.0f))
        tileWidth = xMax - xMin;
    if (!(tileHeight > 0.0f))
        tileHeight = yMax - yMin;
    float x2 = 0.0f, y2 = 0.0f;
    // Without columns the rows would add nothing.
    if (m_DrawCenter && xMin < xMax)
    {
        // Changes just on a last row that is cut short. A middle 100 high with tiles of 44 has
        // rows ending at 44, 88 and 100, and the last keeps 12/44 of the V span.
        float clipV = uvMax.y;
        for (float y1 = yMin; y1 < yMax && HasRoomForTile(vertices) && NextTile(y1, tileHeight, yMax, uvMin.y, uvMax.y, y2, clipV); y1 = y2)
        {
            // Set afresh for each row: the last column of the row before may have cut it, and the
            // whole tiles of this row would otherwise be squeezed.
            float clipU = uvMax.x;
            for (float x1 = xMin; x1 < xMax && HasRoomForTile(vertices) && NextTile(x1, tileWidth, xMax, uvMin.x, uvMax.x, x2, clipU);
                 x1 = x2)
                quad(x1, y1, x2, y2, uvMin, Vector2{clipU, clipV});
        }
    }
    if (!HasSliceBorder())
        return;
    float clipV = uvMax.y;
    // Runs through the same rows as the middle, so the side strips line up with its tiles, and it
    // runs even when the middle is not drawn.
    for (float y1 = yMin; y1 < yMax && HasRoomForTile(vertices) && NextTile(y1, tileHeight, yMax, uvMin.y, uvMax.y, y2, clipV); y1 = y2)
    {
        quad(0.0f, y1, xMin, y2, Vector2{outer.x, uvMin.y}, Vector2{uvMin.x, clipV});
        quad(xMax, y1, r.width, y2, Vector2{uvMax.x, uvMin.y}, Vector2{outer.z, clipV});
    }
    float clipU = uvMax.x;
    // The bottom and top strips follow the columns in the same way, with U cut in the last one.
    for (float x1 = xMin; x1 < xMax && HasRoomForTile(vertices) && NextTile(x1, tileWidth, xMax, uvMin.x, uvMax.x, x2, clipU); x1 = x2)
    {
        quad(x1, 0.0f, x2, yMin, Vector2{uvMin.x, outer.y}, Vector2{clipU, uvMin.y});
        quad(x1, yMax, x2, r.height, Vector2{uvMin.x, uvMax.y}, Vector2{clipU, outer.w});
    }
    // Corners are drawn once and not repeated. A side without a border gives a quad of zero width
    // or height, which shows nothing.
    quad(0.0f, 0.0f, xMin, yMin, Vector2{outer.x, outer.y}, Vector2{uvMin.x, uvMin.y});
    quad(xMax, 0.0f, r.width, yMin, Vector2{uvMax.x, outer.y}, Vector2{outer.z, uvMin.y});
    quad(0.0f, yMax, xMin, r.height, Vector2{outer.x, uvMax.y}, Vector2{uvMin.x, outer.w});
    quad(xMax, yMax, r.width, r.height, Vector2{uvMax.x, uvMax.y}, Vector2{outer.z, outer.w});
}

void Image::BuildFillMesh(VertexHelper* vertices, bool keepAspect)
{
    const float f = m_FillFraction;
    // Emptied before the early return, so a fill near 0 leaves an empty mesh and not the previous
    // one.
    vertices->ResetStreams();
    if (f < 0.001f)
        return;
    Vector4 v = ComputeDrawRect(keepAspect);
    Sprite* sprite = GetShownSprite();
    Vector4 uv = VornaEngine::Object::OperatorBool(sprite) ? Sprites::DataUtility::GetOuterUV(sprite) : Vector4::GetZero();
    if (m_FillShape == FillShape::AcrossX)
    {
        // Position and UV are cut by the same share, so the picture is uncovered and not squeezed.
        // With f = 0.25 on a quad from 0 to 200, start 1 keeps 150 to 200 and any other start
        // keeps 0 to 50.
        const float du = (uv.z - uv.x) * f, w = (v.z - v.x) * f;
        if (m_FillStart == 1)
        {
            v.x = v.z - w;
            uv.x = uv.z - du;
        }
        else
        {
            v.z = v.x + w;
            uv.z = uv.x + du;
        }
    }
    else if (m_FillShape == FillShape::AcrossY)
    {
        const float dv = (uv.w - uv.y) * f, h = (v.w - v.y) * f;
        if (m_FillStart == 1)
        {
            v.y = v.w - h;
            uv.y = uv.w - dv;
        }
        else
        {
            v.w = v.y + h;
            uv.w = uv.y + dv;
        }
    }
    // A full sweep needs no cutting and falls through to the plain quad, as do the axis fills,
    // whose edges have been moved already.
    if (f < 1.0f && m_FillShape != FillShape::AcrossX && m_FillShape != FillShape::AcrossY)
    {
        AppendSweep(vertices, v, uv);
        return;
    }
    Vector3 positions[4], uvs[4];
    SetQuad(positions, v.x, v.y, v.z, v.w);
    SetQuad(uvs, uv.x, uv.y, uv.z, uv.w);
    AppendCorners(vertices, positions, GetTintColor(), uvs);
}

void Image::AppendSweep(VertexHelper* vertices, const Vector4& v, const Vector4& uv)
{
    const float f = m_FillFraction;
    const int32_t start = m_FillStart;
    Vector3 positions[4], uvs[4];
    // Draws one piece of the rectangle, cut about one of that piece's own corners. The amount is
    // clamped because the callers' formulas run below 0 for pieces not yet reached and above 1 for
    // pieces already passed.
    auto part = [&](float fx0, float fx1, float fy0, float fy1, float amount, int32_t corner) {
        SetQuadPart(positions, v, fx0, fx1, fy0, fy1);
        SetQuadPart(uvs, uv, fx0, fx1, fy0, fy1);
        if (CutQuad(positions, uvs, Mathf::ClampToUnit(amount), m_SweepClockwise, corner))
            AppendCorners(vertices, positions, GetTintColor(), uvs);
    };
    switch (m_FillShape)
    {
        case FillShape::QuarterSweep:
            SetQuad(positions, v.x, v.y, v.z, v.w);
            SetQuad(uvs, uv.x, uv.y, uv.z, uv.w);
            // One quad turns about the start corner itself, so the fraction is used as it stands.
            if (CutQuad(positions, uvs, f, m_SweepClockwise, start))
                AppendCorners(vertices, positions, GetTintColor(), uvs);
            break;
        case FillShape::HalfSweep:
            for (int32_t side = 0; side < 2; ++side)
            {
                // The halves turn about the middle of an edge: bottom, left, top and right for
                // starts 0 to 3. At start 0 side 0 is the left half, cut about its lower right
                // corner, and side 1 the right half, cut about its lower left; both are the bottom
                // middle.
                const int32_t even = start > 1 ? 1 : 0;
                const bool vertical = start == 0 || start == 2;
                const float lowX = vertical ? (side == even ? 0.0f : 0.5f) : 0.0f;
                const float highX = vertical ? (side == even ? 0.5f : 1.0f) : 1.0f;
                const float lowY = vertical ? 0.0f : (side == even ? 0.5f : 0.0f);
                const float highY = vertical ? 1.0f : (side == even ? 1.0f : 0.5f);
                // The second half begins once the first is full. At f = 0.75 clockwise, side 0
                // gets 1.5, clamped to 1, and side 1 gets 0.5; the other direction swaps them.
                const float amount = m_SweepClockwise ? 2.0f * f - float(side) : 2.0f * f - float(1 - side);
                part(lowX, highX, lowY, highY, amount, (side + start + 3) % 4);
            }
            break;
        case FillShape::FullSweep:
            for (int32_t quarter = 0; quarter < 4; ++quarter)
            {
                // Quarters are numbered like corners, from lower left by way of upper left and
                // upper right to lower right. Corner (quarter + 2) % 4 is the opposite one, which
                // is the centre of the whole rectangle.
                const bool left = quarter < 2;
                const bool lower = quarter == 0 || quarter == 3;
                // The quarter's place in the clockwise order. With start 1, quarter 3 gets 0 and
                // fills first. At f = 0.6 clockwise, places 0 and 1 are full, place 2 gets 0.4 and
                // place 3 is skipped.
                const int32_t j = (quarter + start) % 4;
                const float amount = m_SweepClockwise ? 4.0f * f - float(j) : 4.0f * f - float(3 - j);
                part(left ? 0.0f : 0.5f, left ? 0.5f : 1.0f, lower ? 0.0f : 0.5f, lower ? 0.5f : 1.0f, amount, (quarter + 2) % 4);
            }
            break;
        default:
            // A shape the image does not know draws nothing.
            break;
    }
}

bool Image::CutQuad(Vector3 (&positions)[4], Vector3 (&uvs)[4], float fill, bool invert, int32_t corner)
{
    if (fill < 0.001f)
        return false;
    // Corners next to each other are mirror images, so the same turning direction needs the
    // opposite flag at an odd corner.
    if ((corner & 1) == 1)
        invert = !invert;
    // The quad is whole, so it stays uncut. An inverted full fill needs no such exit: its angle is
    // 0, and that cut moves nothing.
    if (!invert && fill > 0.999f)
        return true;
    float angle = Mathf::ClampToUnit(fill);
    // The angle is measured from the horizontal side. An inverted fill keeps what lies beyond the
    // ray, so its angle is the part left uncovered: 0.25 gives three quarters of a right angle.
    if (invert)
        angle = 1.0f - angle;
    angle *= 1.5707964f;
    const float c = Mathf::CosFloat(angle), s = Mathf::SinFloat(angle);
    // The same ray cuts positions and UVs, which keeps the picture undistorted.
    CutCorners(positions, c, s, invert, corner);
    CutCorners(uvs, c, s, invert, corner);
    return true;
}

void Image::CutCorners(Vector3 (&xy)[4], float c, float s, bool invert, int32_t corner)
{
    // A corner outside 0..3 is taken modulo 4 (a negative one from the top).
    const int32_t k0 = ((corner % 4) + 4) % 4, k1 = (k0 + 1) % 4, k2 = (k0 + 2) % 4, k3 = (k0 + 3) % 4;
    // From an odd corner the next corner lies along x and the previous one along y; from an even
    // corner it is the other way round. The two branches are therefore mirror images and have to
    // be changed together.
    if ((k0 & 1) == 1)
    {
        if (s > c)
        {
            // Scales the ray so that its longer part is 1, which gives the point where it leaves
            // the quad as fractions of the sides. The division comes first, while s still has its
            // value.
            c /= s;
            s = 1.0f;
            if (invert)
            {
                xy[k1].x = Mathf::LerpClamped(xy[k0].x, xy[k2].x, c);
                xy[k2].x = xy[k1].x;
            }
        }
        else if (c > s)
        {
            s /= c;
            c = 1.0f;
            if (!invert)
            {
                xy[k2].y = Mathf::LerpClamped(xy[k0].y, xy[k2].y, s);
                xy[k3].y = xy[k2].y;
            }
        }
        else
            c = s = 1.0f;
        if (!invert)
            xy[k3].x = Mathf::LerpClamped(xy[k0].x, xy[k2].x, c);
        else
            xy[k1].y = Mathf::LerpClamped(xy[k0].y, xy[k2].y, s);
        return;
    }
    // At corner 0 of a 100 by 100 quad, not inverted, a ray at 30 degrees leaves at (100, 57.7).
    // Corners 1 and 2 both end up there, which leaves a triangle.
    if (c > s)
    {
        s /= c;
        c = 1.0f;
        if (!invert)
        {
            xy[k1].y = Mathf::LerpClamped(xy[k0].y, xy[k2].y, s);
            xy[k2].y = xy[k1].y;
        }
    }
    else if (s > c)
    {
        // The ray leaves through the horizontal far side. At 60 degrees, not inverted, just corner
        // 1 moves, to (57.7, 100), and the other three stay.
        c /= s;
        s = 1.0f;
        if (invert)
        {
            xy[k2].x = Mathf::LerpClamped(xy[k0].x, xy[k2].x, c);
            xy[k3].x = xy[k2].x;
        }
    }
    else
        c = s = 1.0f;
    // Interpolates along the axis of k2 that the steps above have not changed, so the original
    // extent of the quad is still there to measure by.
    if (invert)
        xy[k3].y = Mathf::LerpClamped(xy[k0].y, xy[k2].y, s);
    else
        xy[k1].x = Mathf::LerpClamped(xy[k0].x, xy[k2].x, c);
}

namespace
{
// The first four elements of a Vector3 array, read into and written back from a quad.
class ArrayQuad
{
public:
    // Checks and copies the array up front, so the cutting code can work on a fixed quad. The
    // array has to outlive this object, which keeps a plain pointer for Store.
    explicit ArrayQuad(System::Array* array) : m_Array(array)
    {
        if (array == nullptr)
            Managed::ThrowNullReference();
        if (array->GetLength() < 4)
            Managed::ThrowIndexOutOfRange();
        for (int32_t i = 0; i < 4; ++i)
            corners[i] = array->At<Vector3>(i);
    }
    // Nothing reaches the array until this is called; elements past the fourth stay untouched.
    void Store()
    {
        for (int32_t i = 0; i < 4; ++i)
            m_Array->At<Vector3>(i) = corners[i];
    }
    Vector3 corners[4];

private:
    System::Array* m_Array;
};
}

bool Image::CutRadial(System::Array* positions, System::Array* uvs, float fill, bool invert, int32_t corner)
{
    // Both arrays are checked before anything is cut, so a bad UV array raises with the positions
    // unchanged.
    ArrayQuad xy(positions), coordinates(uvs);
    const bool drawn = CutQuad(xy.corners, coordinates.corners, fill, invert, corner);
    // Also runs when nothing is drawn; CutQuad then returned before moving a corner, and the same
    // values are written back.
    xy.Store();
    coordinates.Store();
    return drawn;
}

void Image::CutRadialCorners(System::Array* corners, float cos, float sin, bool invert, int32_t corner)
{
    ArrayQuad xy(corners);
    // The flag goes straight to the cut, without the flip for odd corners that CutQuad makes, so
    // the caller has to pass it already flipped.
    CutCorners(xy.corners, cos, sin, invert, corner);
    xy.Store();
}
}
