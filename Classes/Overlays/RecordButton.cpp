/*
 * Derives the button's shapes from its width and paints them into a straight-alpha image: a faint
 * shadow, a white ring, then a red circle or, while recording, a red rounded square. Geometry is
 * in points and is multiplied by the scale at drawing time. The painting order matters, since each
 * layer is blended over the ones before it.
 */
#include "Classes/Overlays/RecordButton.h"

#include <algorithm>
#include <cmath>

namespace recordbutton
{
// The factors are single-precision constants widened to double, as the layers take them.
const double kBorder = double(0.12f);
const double kInset = double(0.052f);
const double kShadowGrowth = double(0.02f);

// How much of the pixel (x, y) a rounded rectangle covers (anti-aliased over one pixel).
double RoundedRectCoverage(double px, double py, double x, double y, double side, double radius)
{
    // Finds the nearest point of the rectangle shrunk by the radius; the distance to it, less the
    // radius, is negative inside the shape and 0 on its edge, where coverage is 0.5. A radius of
    // half the side gives a circle, and a larger one would put clamp's bounds in the wrong order.
    const double cx = std::clamp(px, x + radius, x + side - radius);
    const double cy = std::clamp(py, y + radius, y + side - radius);
    const double distance = std::hypot(px - cx, py - cy) - radius;
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

// Straight-alpha "over".
void Over(uint8_t* p, const double rgb[3], double alpha)
{
    const double da = p[3] / 255.0;
    // White at 0.5 over black at 0.2 gives alpha 0.5 + 0.2 * 0.5 = 0.6 and a shade of about 212.
    // The test below avoids dividing by zero when both are fully clear.
    const double outA = alpha + da * (1.0 - alpha);
    for (int c = 0; c < 3; ++c)
        p[c] = uint8_t(std::lround(outA > 0.0 ? (rgb[c] * 255.0 * alpha + p[c] * da * (1.0 - alpha)) / outA : 0.0));
    p[3] = uint8_t(std::lround(outA * 255.0));
}
}

RecordButtonGeometry ComputeRecordButtonGeometry(double w)
{
    using namespace recordbutton;
    RecordButtonGeometry g;
    g.cornerRadius = 0.5 * w;
    g.borderWidth = kBorder * w;
    // For a width of 100 this is 50 - 51 = -1 with a side of 102, so the shadow stays centred on
    // the button.
    g.shadowOrigin = 0.5 * w - (0.5 + kShadowGrowth / 2.0) * w;
    g.shadowSide = (1.0 + kShadowGrowth) * w;
    // For a width of 100 the border is 12, the circle starts at 17.2 and its side is 65.6.
    g.circleOrigin = g.borderWidth + kInset * w;
    g.circleSide = w - 2.0 * g.circleOrigin;
    g.squareOrigin = 0.25 * w;
    g.squareSide = 0.5 * w;
    g.squareCornerRadius = kBorder * w;
    return g;
}

std::shared_ptr<ShellImage> DrawRecordButtonImage(double width, double scale, bool recording)
{
    using namespace recordbutton;
    const RecordButtonGeometry g = ComputeRecordButtonGeometry(width);
    const int32_t side = std::max(1, int32_t(std::lround(width * scale)));
    const uint8_t clear[4] = {0, 0, 0, 0};
    std::shared_ptr<ShellImage> image = MakeShellImage(side, side, scale, clear);
    const double black[3] = {0.0, 0.0, 0.0}, white[3] = {1.0, 1.0, 1.0}, red[3] = {1.0, 0.0, 0.0};
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
        {
            // The pixel's centre in points.
            const double px = (x + 0.5) / scale, py = (y + 0.5) / scale;
            uint8_t* p = image->rgba.data() + (size_t(y) * size_t(side) + size_t(x)) * 4;
            // Measured in pixels rather than points, so the soft edge is one image pixel wide at
            // any scale.
            const double shadow = RoundedRectCoverage(px * scale, py * scale, g.shadowOrigin * scale, g.shadowOrigin * scale,
                                                      g.shadowSide * scale, g.shadowSide * scale / 2.0);
            Over(p, black, 0.2 * shadow);
            const double outer = RoundedRectCoverage(px * scale, py * scale, 0.0, 0.0, width * scale, g.cornerRadius * scale);
            // Moving in by the border and shortening the radius by the same amount keeps the ring
            // equally thick all round; subtracting this from the outer disc leaves just the ring.
            const double inner = RoundedRectCoverage(px * scale, py * scale, g.borderWidth * scale, g.borderWidth * scale,
                                                     (width - 2.0 * g.borderWidth) * scale, (g.cornerRadius - g.borderWidth) * scale);
            Over(p, white, std::max(0.0, outer - inner));
            const double mark = recording ? RoundedRectCoverage(px * scale, py * scale, g.squareOrigin * scale, g.squareOrigin * scale,
                                                                g.squareSide * scale, g.squareCornerRadius * scale)
                                          : RoundedRectCoverage(px * scale, py * scale, g.circleOrigin * scale, g.circleOrigin * scale,
                                                                g.circleSide * scale, g.circleSide * scale / 2.0);
            Over(p, red, mark);
        }
    return image;
}
