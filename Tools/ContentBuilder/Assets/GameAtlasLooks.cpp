/*
 * Defines the game's sprites as shapes computed from formulas, so there are no image files to
 * load. The look list gives each sprite its size, inset, shape and colour. PaintGameSprite takes
 * sample points inside a texel, asks Sample which layer each one hits, colours the hits through
 * BodyColour and averages them. Coordinates are in pixels with y pointing down. Most shape
 * measures are fractions of the sprite's size, while corner radii and edge widths are often fixed
 * pixel counts.
 */
#include "Tools/ContentBuilder/Assets/GameAtlasLooks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "Game/GameNames.h"

namespace gameatlaslooks
{
namespace Atlas = GameNames::Atlas;
using Shape = GameSpriteShape;

constexpr ColorRGBA32 kWhite(255, 255, 255, 255);
constexpr ColorRGBA32 kGo(70, 200, 90, 255);
constexpr ColorRGBA32 kReady(240, 170, 40, 255);
// Area 1 to 6: park green, dusk orange, harbour blue, desert sand, forest teal, night violet.
constexpr ColorRGBA32 kAreaColours[] = {{96, 176, 72, 255}, {226, 122, 58, 255}, {58, 124, 206, 255},
                                        {214, 182, 96, 255}, {40, 150, 140, 255}, {120, 84, 190, 255}};

// Columns are name, width, height, inset, shape and colour. Where a look has rounded corners and
// an inset, the two belong together: the panel's inset of 12 covers its 10-pixel corner radius, so
// change them as a pair.
const GameSpriteLook kShapeLooks[] = {
    {Atlas::kWhite, 8, 8, 0, Shape::Solid, kWhite},
    {Atlas::kPanel, 32, 32, 12, Shape::Panel, kWhite},
    {Atlas::kButton, 48, 48, 16, Shape::Button, kWhite},
    {Atlas::kRound, 64, 64, 0, Shape::Disc, kWhite},
    {Atlas::kLock, 32, 40, 0, Shape::Padlock, kWhite},
    {Atlas::kTile, 64, 64, 12, Shape::Tile, kWhite},
    {Atlas::kBar, 48, 16, 7, Shape::Bar, kWhite},
    {Atlas::kFrame, 32, 32, 8, Shape::Frame, kWhite},
    {Atlas::kUnlitMarker, 24, 24, 0, Shape::Ring, kWhite},
    {Atlas::kPause, 32, 32, 0, Shape::Pause, kWhite},
    {Atlas::kArrow, 32, 32, 0, Shape::Arrow, kWhite},
    {GameNames::LevelButtons::kLitMarkerSprite, 24, 24, 0, Shape::Disc, kWhite},
    {GameNames::FrontMenu::kLockedSprite, 48, 60, 0, Shape::Padlock, kWhite},
    {GameNames::RunEnd::kMarkDoneSprite, 32, 32, 0, Shape::Check, kWhite},
    {GameNames::RunEnd::kMarkOpenSprite, 32, 32, 0, Shape::Ring, kWhite},
    {GameNames::UIStates::kStartNoticeSpriteA, 192, 64, 0, Shape::NoticeGo, kGo},
    {GameNames::UIStates::kStartNoticeSpriteB, 192, 64, 0, Shape::NoticeReady, kReady},
};

// Joins the fixed looks with those derived from the game's own name tables. Area colours are taken
// by the same index as the area sprites, so a new area sprite needs a colour in the same position.
std::vector<GameSpriteLook> MakeLooks()
{
    std::vector<GameSpriteLook> looks(std::begin(kShapeLooks), std::end(kShapeLooks));
    for (size_t area = 0; area < std::size(GameNames::LevelList::kAreaSprites); ++area)
        looks.push_back({GameNames::LevelList::kAreaSprites[area], 96, 96, 16, Shape::AreaTile, kAreaColours[area]});
    // The garage's riders and bikes, told apart by the pose their preview plays.
    for (const GameNames::GameDataSetup::GarageLook& item : GameNames::GameDataSetup::kGarageLooks)
    {
        // Any garage item whose clip is not the rider's preview clip gets the bike icon.
        const bool rider = std::strcmp(item.previewClip, GameNames::GameDataSetup::kRiderPreviewClip) == 0;
        looks.push_back({item.iconSprite, 64, 64, 0, rider ? Shape::RiderIcon : Shape::BikeIcon, kWhite});
    }
    return looks;
}

// What a sample point shows: nothing, the shape's body or its darker edge.
enum class Layer : uint8_t
{
    None,
    Body,
    Edge,
};

struct Point
{
    float x, y;
};

// Signed distance to the box [margin, size - margin] with corners of the radius.
float RoundedBoxDistance(Point p, float w, float h, float radius, float margin)
{
    // Folds the point into one quadrant and measures it from the centre of that corner's arc. For
    // a 32 x 32 box with radius 10 and no margin, the point (0, 0) gives q = (10, 10) and a
    // distance of 14.14 - 10 = 4.14, so it is outside. The centre gives q = (-6, -6) and -16, well
    // inside.
    const float qx = std::fabs(p.x - w * 0.5f) - (w * 0.5f - margin) + radius;
    const float qy = std::fabs(p.y - h * 0.5f) - (h * 0.5f - margin) + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

bool InBox(Point p, float x0, float y0, float x1, float y1)
{
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

float SegmentDistance(Point p, Point a, Point b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    // The clamp keeps the nearest point on the segment, which gives strokes round ends. The two
    // end points must differ, since the squared length is the divisor.
    const float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Inside the triangle a, b, c (either winding).
bool InTriangle(Point p, Point a, Point b, Point c)
{
    // The sign tells which side of the line u to v the point is on. A point is inside when the
    // three signs agree, and zero counts for both, so the outline belongs to the triangle.
    auto side = [p](Point u, Point v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
    const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    return (s0 >= 0.0f && s1 >= 0.0f && s2 >= 0.0f) || (s0 <= 0.0f && s1 <= 0.0f && s2 <= 0.0f);
}

// A rounded box with an edge band of the thickness inside its outline.
Layer EdgedBox(Point p, float w, float h, float radius, float edge)
{
    if (RoundedBoxDistance(p, w, h, radius, 0.0f) > 0.0f)
        return Layer::None;
    // The inner box is smaller by the edge on each side and its radius shrinks by the same amount,
    // so both corner arcs share a centre and the band keeps an even width. For the panel, radius
    // 10 and edge 2 give an inner radius of 8.
    return RoundedBoxDistance(p, w, h, std::max(radius - edge, 0.0f), edge) > 0.0f ? Layer::Edge : Layer::Body;
}

// Decides what one point of a sprite shows. Most shapes answer only body or nothing; the darker
// edge comes solely from EdgedBox.
Layer Sample(const GameSpriteLook& look, Point p)
{
    const float w = float(look.width), h = float(look.height);
    // Stops one pixel short of the sprite's border, so a round shape has room for its soft rim: a
    // 64-pixel disc has radius 31.
    const float radius = std::min(w, h) * 0.5f - 1.0f;
    const float distance = std::hypot(p.x - w * 0.5f, p.y - h * 0.5f);
    auto body = [](bool inside) { return inside ? Layer::Body : Layer::None; };
    switch (look.shape)
    {
        case Shape::Solid:
            return Layer::Body;
        case Shape::Panel:
            return EdgedBox(p, w, h, 10.0f, 2.0f);
        case Shape::Button:
            return EdgedBox(p, w, h, 14.0f, 2.0f);
        case Shape::Tile:
            return EdgedBox(p, w, h, 8.0f, 3.0f);
        case Shape::AreaTile:
            return EdgedBox(p, w, h, 12.0f, 3.0f);
        case Shape::Bar:
            return body(RoundedBoxDistance(p, w, h, h * 0.5f, 0.0f) <= 0.0f);
        case Shape::Frame:
            // Keeps what lies inside the outer box but outside one set in by 4 pixels, which
            // leaves a 4-pixel border around an empty middle.
            return body(RoundedBoxDistance(p, w, h, 6.0f, 0.0f) <= 0.0f && RoundedBoxDistance(p, w, h, 2.0f, 4.0f) > 0.0f);
        case Shape::Disc:
            return body(distance <= radius);
        case Shape::Ring:
            // A 24-pixel ring has radius 11 and is hollow within 8.
            return body(distance <= radius && distance >= radius - 3.0f);
        case Shape::Padlock:
        {
            const Point shackle{w * 0.5f, h * 0.45f};
            const float reach = std::hypot(p.x - shackle.x, p.y - shackle.y);
            // The upper half of a ring around the shackle point: at 32 x 40 it is centred on (16,
            // 18) and lies between radii 6.08 and 9.6.
            const bool arch = p.y <= shackle.y && reach <= w * 0.3f && reach >= w * 0.19f;
            const bool keyhole = std::hypot(p.x - w * 0.5f, p.y - h * 0.64f) <= w * 0.08f || InBox(p, w * 0.46f, h * 0.64f, w * 0.54f, h * 0.8f);
            const bool block = RoundedBoxDistance({p.x, p.y - h * 0.225f}, w, h * 0.55f, w * 0.08f, w * 0.12f) <= 0.0f;
            return body(arch || (block && !keyhole));
        }
        case Shape::Check:
        {
            const Point a{w * 0.28f, h * 0.52f}, b{w * 0.44f, h * 0.68f}, c{w * 0.74f, h * 0.34f};
            // The tick is cut out of the disc, so whatever is behind the sprite shows through it.
            // The value is half the stroke's width.
            const bool stroke = std::min(SegmentDistance(p, a, b), SegmentDistance(p, b, c)) <= w * 0.07f;
            return body(distance <= radius && !stroke);
        }
        case Shape::Pause:
            return body(InBox(p, w * 0.22f, h * 0.18f, w * 0.42f, h * 0.82f) || InBox(p, w * 0.58f, h * 0.18f, w * 0.78f, h * 0.82f));
        case Shape::Arrow:
            return body(InTriangle(p, {w * 0.25f, h * 0.15f}, {w * 0.25f, h * 0.85f}, {w * 0.85f, h * 0.5f}));
        case Shape::NoticeGo:
        {
            // The triangle is a hole in the notice. Its width is measured in heights around the
            // middle, so a wider notice does not stretch it: at 192 x 64 it runs from x 84.48 to
            // 112.64.
            const bool symbol = InTriangle(p, {w * 0.5f - h * 0.18f, h * 0.22f}, {w * 0.5f - h * 0.18f, h * 0.78f}, {w * 0.5f + h * 0.26f, h * 0.5f});
            return symbol ? Layer::None : EdgedBox(p, w, h, h * 0.25f, 3.0f);
        }
        case Shape::RiderIcon:
        {
            // The nearest of three strokes: one across for the arms and two spreading downwards
            // for the legs. The trunk is thicker, and the head is a circle centred a fifth of the
            // way down.
            const float limb = std::min(SegmentDistance(p, {w * 0.3f, h * 0.5f}, {w * 0.7f, h * 0.5f}),
                                        std::min(SegmentDistance(p, {w * 0.5f, h * 0.7f}, {w * 0.35f, h * 0.93f}),
                                                 SegmentDistance(p, {w * 0.5f, h * 0.7f}, {w * 0.65f, h * 0.93f})));
            const bool trunk = SegmentDistance(p, {w * 0.5f, h * 0.4f}, {w * 0.5f, h * 0.7f}) <= w * 0.1f;
            return body(std::hypot(p.x - w * 0.5f, p.y - h * 0.2f) <= w * 0.13f || trunk || limb <= w * 0.055f);
        }
        case Shape::BikeIcon:
        {
            const Point rear{w * 0.24f, h * 0.66f}, front{w * 0.76f, h * 0.66f}, crank{w * 0.47f, h * 0.66f};
            const Point seat{w * 0.4f, h * 0.42f}, head{w * 0.68f, h * 0.42f}, bars{w * 0.66f, h * 0.28f};
            const float wheel = w * 0.19f;
            // A tyre is a thin band on both sides of the wheel's radius: at 64 pixels, within 2.24
            // of 12.16.
            const bool tyres = std::fabs(std::hypot(p.x - rear.x, p.y - rear.y) - wheel) <= w * 0.035f ||
                               std::fabs(std::hypot(p.x - front.x, p.y - front.y) - wheel) <= w * 0.035f;
            // The joints are shared points, so moving one moves each tube that meets there. The
            // last two pairs are the short level strokes at the seat and the handlebars.
            const Point tubes[][2] = {{rear, crank}, {crank, seat}, {seat, head}, {crank, head}, {head, front}, {head, bars},
                                      {{w * 0.34f, h * 0.4f}, {w * 0.46f, h * 0.4f}}, {{w * 0.6f, h * 0.28f}, {w * 0.74f, h * 0.28f}}};
            bool frame = false;
            for (const auto& tube : tubes)
                frame = frame || SegmentDistance(p, tube[0], tube[1]) <= w * 0.03f;
            return body(tyres || frame);
        }
        case Shape::NoticeReady:
        {
            // The unit for the two upright holes, each 2 units wide with 1 unit between them. At
            // 192 x 64 the unit is 6.4, so they span x 80 to 92.8 and 99.2 to 112.
            const float bar = h * 0.1f;
            const bool symbol = InBox(p, w * 0.5f - 2.5f * bar, h * 0.22f, w * 0.5f - 0.5f * bar, h * 0.78f) ||
                                InBox(p, w * 0.5f + 0.5f * bar, h * 0.22f, w * 0.5f + 2.5f * bar, h * 0.78f);
            return symbol ? Layer::None : EdgedBox(p, w, h, h * 0.25f, 3.0f);
        }
    }
    return Layer::None;
}

// The colour a body sample shows: buttons shade downwards, area looks carry light stripes.
ColorRGBAf BodyColour(const GameSpriteLook& look, Point p)
{
    // Alpha stays 1 because coverage is counted by the caller, not carried in the colour.
    ColorRGBAf colour(look.colour.r / 255.0f, look.colour.g / 255.0f, look.colour.b / 255.0f, 1.0f);
    float scale = 1.0f;
    // A 48-pixel-high button goes from full brightness at the top to 0.82 of it at the bottom.
    if (look.shape == Shape::Button)
        scale = 1.0f - 0.18f * p.y / float(look.height);
    float whiten = 0.0f;
    // Since x + y is constant along a diagonal, this gives slanted stripes, 12 on and 12 off along
    // either axis. A striped sample moves a fifth of the way to white, so a red of 96 becomes 128.
    if (look.shape == Shape::AreaTile && std::fmod(p.x + p.y, 24.0f) < 12.0f)
        whiten = 0.2f;
    colour.r = (colour.r + (1.0f - colour.r) * whiten) * scale;
    colour.g = (colour.g + (1.0f - colour.g) * whiten) * scale;
    colour.b = (colour.b + (1.0f - colour.b) * whiten) * scale;
    return colour;
}

uint8_t ToByte(float value)
{
    // Rounds to the nearest byte instead of cutting off, so 0.5 gives 128. The clamp keeps the
    // value from wrapping in the cast.
    return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
}

const std::vector<GameSpriteLook>& GetGameSpriteLooks()
{
    // The atlas layout stores pointers to these elements, so the list must not change once it is
    // built.
    static const std::vector<GameSpriteLook> s_Looks = gameatlaslooks::MakeLooks();
    return s_Looks;
}

ColorRGBA32 PaintGameSprite(const GameSpriteLook& look, int32_t x, int32_t y)
{
    using namespace gameatlaslooks;
    // 4 x 4 samples per texel, averaged with premultiplied alpha.
    constexpr int32_t kSamples = 4;
    // The colour sums cover only the samples that hit the shape, and a counts those hits.
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    for (int32_t sy = 0; sy < kSamples; ++sy)
        for (int32_t sx = 0; sx < kSamples; ++sx)
        {
            // Samples sit at the centres of a 4 x 4 grid, at 0.125, 0.375, 0.625 and 0.875 of the
            // texel each way.
            const Point p{float(x) + (float(sx) + 0.5f) / kSamples, float(y) + (float(sy) + 0.5f) / kSamples};
            const Layer layer = Sample(look, p);
            if (layer == Layer::None)
                continue;
            const ColorRGBAf colour = BodyColour(look, p);
            // An edge sample darkens the colour but counts fully towards alpha, so a white edge
            // comes out as an opaque 184.
            const float shade = layer == Layer::Edge ? 0.72f : 1.0f;
            r += colour.r * shade;
            g += colour.g * shade;
            b += colour.b * shade;
            a += 1.0f;
        }
    // Clear texels keep the sprite's colour, so filtering at its edges blends in no black.
    if (a == 0.0f)
        return ColorRGBA32(look.colour.r, look.colour.g, look.colour.b, 0);
    // Colour is divided by the hits and alpha by all 16 samples, so a partly covered texel keeps
    // its full colour and only fades. A white shape hitting 4 of 16 samples gives 255 in each
    // colour channel and alpha 64.
    return ColorRGBA32(ToByte(r / a), ToByte(g / a), ToByte(b / a), ToByte(a / float(kSamples * kSamples)));
}
