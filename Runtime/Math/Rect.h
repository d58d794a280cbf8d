// Axis-aligned rectangle: position of its minimum corner and its size.
#pragma once

// Stores a rectangle as minimum corner and size, and derives the maximum edges on demand for its
// point test, overlap test and clipping. The maximum edges are exclusive, so rectangles laid side
// by side share no point, and one with zero or negative size contains none.
struct Rectf
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rectf() = default;
    constexpr Rectf(float inX, float inY, float inWidth, float inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}

    float GetXMax() const { return x + width; }
    float GetYMax() const { return y + height; }
    // Exact float comparison without tolerance.
    bool operator==(const Rectf& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    bool operator!=(const Rectf& r) const { return !(*this == r); }

    // Minimum edges inclusive, maximum edges exclusive.
    bool Contains(float px, float py) const { return px >= x && px < GetXMax() && py >= y && py < GetYMax(); }
    // Strict comparisons, so touching edges do not count: spans 0..10 and 10..20 do not intersect.
    bool Intersects(const Rectf& r) const { return r.GetXMax() > x && r.x < GetXMax() && r.GetYMax() > y && r.y < GetYMax(); }
    // The part inside the clip rectangle; an empty overlap has width or height 0.
    Rectf Intersect(const Rectf& clip) const
    {
        const float nx = x > clip.x ? x : clip.x;
        const float ny = y > clip.y ? y : clip.y;
        const float right = GetXMax() < clip.GetXMax() ? GetXMax() : clip.GetXMax();
        const float top = GetYMax() < clip.GetYMax() ? GetYMax() : clip.GetYMax();
        // Spans 0..10 and 6..16 give nx = 6, right = 10 and width 4. For a clip starting at 20,
        // right - nx is -10, so the width becomes 0 while x stays at 20.
        return Rectf(nx, ny, right - nx > 0.0f ? right - nx : 0.0f, top - ny > 0.0f ? top - ny : 0.0f);
    }

    static const char* GetTypeString() { return "Rectf"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
    }
};
