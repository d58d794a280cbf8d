/*
 * Does the affine maths for turning between orientation codes. A code gives a rotation, two
 * rotations combine into the turn from one code to another, and a turn's angle leads back to a
 * code through small tables. No state is kept between calls.
 */
#include "Classes/Views/OrientationSupport.h"

#include <cmath>

#include "Classes/ShellAssertion.h"
#include "Runtime/Utilities/Logging.h"

// Only codes above 4 change: 5 gives 1, while 0 and negative codes pass through.
int32_t ClampOrientation(int32_t code)
{
    return code > 4 ? 1 : code;
}

int32_t OrientationMask(int32_t code)
{
    return 1 << code;
}

ShellAffineTransform RotationTransformOfOrientation(int32_t code)
{
    double angle = 0.0;
    if (code == 2)
        angle = M_PI;
    else if (code == 3)
        angle = M_PI / 2.0;
    else if (code == 4)
        angle = -M_PI / 2.0;
    else
        return {};
    const double cosine = std::cos(angle), sine = std::sin(angle);
    ShellAffineTransform transform;
    transform.a = cosine;
    transform.b = sine;
    transform.c = -sine;
    transform.d = cosine;
    return transform;
}

// The first transform applies first, so its offset is carried through the second before the
// second's own offset is added.
ShellAffineTransform ConcatTransforms(const ShellAffineTransform& t1, const ShellAffineTransform& t2)
{
    ShellAffineTransform r;
    r.a = t1.a * t2.a + t1.b * t2.c;
    r.b = t1.a * t2.b + t1.b * t2.d;
    r.c = t1.c * t2.a + t1.d * t2.c;
    r.d = t1.c * t2.b + t1.d * t2.d;
    r.tx = t1.tx * t2.a + t1.ty * t2.c + t2.tx;
    r.ty = t1.tx * t2.b + t1.ty * t2.d + t2.ty;
    return r;
}

ShellAffineTransform InvertTransform(const ShellAffineTransform& t)
{
    const double determinant = t.a * t.d - t.b * t.c;
    // A transform that flattens the plane has no inverse and comes back unchanged; the rotations
    // made here have a determinant of 1.
    if (determinant == 0.0)
        return t;
    ShellAffineTransform r;
    r.a = t.d / determinant;
    r.b = -t.b / determinant;
    r.c = -t.c / determinant;
    r.d = t.a / determinant;
    r.tx = (t.c * t.ty - t.d * t.tx) / determinant;
    r.ty = (t.b * t.tx - t.a * t.ty) / determinant;
    return r;
}

ShellAffineTransform TransformFromOrientation(int32_t from, int32_t to)
{
    // From 3 to 2 this is a turn back by 90 degrees and then one of 180, so 90 in all.
    return ConcatTransforms(InvertTransform(RotationTransformOfOrientation(from)), RotationTransformOfOrientation(to));
}

int32_t OrientationAfterTransform(int32_t code, const ShellAffineTransform& transform)
{
    const float radians = std::atan2(static_cast<float>(transform.b), static_cast<float>(transform.a));
    // Rounding absorbs the tiny errors of sine and cosine. The angle lies between -180 and 180, so
    // three quarter turns read as -90 and a half turn may carry either sign.
    const int32_t degrees = static_cast<int32_t>(std::lround(radians * 57.29577951308232));
    if (degrees == 0)
        return code;
    // Each table is indexed by code - 1: a turn of 90 takes code 3 to entry 2, which is code 2.
    static const int32_t kHalfTurn[4] = {2, 1, 4, 3};
    static const int32_t kQuarterTurn[4] = {3, 4, 2, 1};
    static const int32_t kQuarterTurnBack[4] = {4, 3, 1, 2};
    const int32_t* table = nullptr;
    if (degrees == 180 || degrees == -180)
        table = kHalfTurn;
    else if (degrees == 90)
        table = kQuarterTurn;
    else if (degrees == -90)
        table = kQuarterTurnBack;
    if (table == nullptr)
    {
        VORNA_SHELL_ASSERT_AT("Classes/UI/OrientationSupport", 78,
                              "rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180");
        return code;
    }
    // Code 0 has no table entry, so it must be turned away before the lookup.
    if (code < 1 || code > 4)
    {
        PrintConsole("rotation unhandled: %d\n", degrees);
        return code;
    }
    return table[code - 1];
}
