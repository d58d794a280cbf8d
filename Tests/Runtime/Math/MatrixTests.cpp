/*
 * Checks the 4x4 and 3x3 matrices: products, inverses, projections, scale classes and rotations.
 * Elements are stored column by column, so index = row + 4 * column in the 4x4 case. Results are
 * compared with hand-worked numbers or with a second route to the same matrix. Where two routes
 * must round alike the bytes are compared, and elsewhere a small tolerance is used.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
// A general matrix with rotation, non-uniform scale, translation and a projective row.
Matrix4x4f MakeGeneralMatrix()
{
    // Each group of four values is one column, so the bottom row is (0.1, -0.2, 0.05, 1). Since it
    // is not (0, 0, 0, 1), shortcuts meant for affine matrices do not apply to this matrix.
    const float data[16] = {2, 0.5f, -1, 0.1f, 0.3f, 3, 0.25f, -0.2f, -0.7f, 0.4f, 1.5f, 0.05f, 4, -5, 6, 1};
    return Matrix4x4f(data);
}

Matrix4x4f MakeAffineMatrix()
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, -2, 3), Normalize(Quaternionf(0.1f, 0.7f, -0.2f, 0.6f)), Vector3f(2, 0.5f, 3));
    return m;
}

void ExpectMatrixNear(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], epsilon) << "element " << i;
}

TEST(MatrixKernels, IdentityProductAndDoubleTransposeReturnTheInput)
{
    Matrix4x4f m = MakeGeneralMatrix();
    Matrix4x4f out;
    MultiplyMatrices4x4(Matrix4x4f::identity.GetPtr(), m.GetPtr(), out.GetPtr());
    // 64 bytes are sixteen floats. Comparing bytes demands the same bits, so even a zero of the
    // other sign would fail.
    EXPECT_EQ(0, std::memcmp(out.GetPtr(), m.GetPtr(), 64));

    Matrix4x4f t, tt;
    TransposeMatrix4x4(m.GetPtr(), t.GetPtr());
    // Transposing twice would also pass if the function merely copied its input, so single
    // elements are checked first.
    EXPECT_EQ(t.Get(0, 1), m.Get(1, 0));
    EXPECT_EQ(t.Get(3, 0), m.Get(0, 3));
    TransposeMatrix4x4(t.GetPtr(), tt.GetPtr());
    EXPECT_EQ(0, std::memcmp(tt.GetPtr(), m.GetPtr(), 64));
}

TEST(MatrixKernels, ProductIsColumnMajorAndMayOverwriteItsInputs)
{
    Matrix4x4f translate, scale;
    translate.SetTranslate(Vector3f(10, 0, 0));
    scale.SetScale(Vector3f(2, 2, 2));
    // Translation after scale: the point is scaled first.
    Matrix4x4f out;
    MultiplyMatrices4x4(translate.GetPtr(), scale.GetPtr(), out.GetPtr());
    // Scaling first gives (2, 4, 6) and moving then gives (12, 4, 6). The other order would give x
    // = (1 + 10) * 2 = 22.
    EXPECT_EQ(out.MultiplyPoint3(Vector3f(1, 2, 3)), Vector3f(12, 4, 6));

    Matrix4x4f a = MakeGeneralMatrix();
    Matrix4x4f b = MakeAffineMatrix();
    Matrix4x4f expected;
    MultiplyMatrices4x4(a.GetPtr(), b.GetPtr(), expected.GetPtr());
    Matrix4x4f inPlace = b;
    // The output is also the second input, so the kernel must read what it still needs before it
    // overwrites it.
    MultiplyMatrices4x4(a.GetPtr(), inPlace.GetPtr(), inPlace.GetPtr());
    EXPECT_EQ(0, std::memcmp(inPlace.GetPtr(), expected.GetPtr(), 64));
}

TEST(MatrixKernels, ArrayProductsWithBaseMayWriteOverTheFirstArray)
{
    Matrix4x4f base = MakeAffineMatrix();
    Matrix4x4f a[3] = {MakeGeneralMatrix(), MakeAffineMatrix(), Matrix4x4f::identity};
    Matrix4x4f b[3] = {MakeAffineMatrix(), MakeGeneralMatrix(), MakeGeneralMatrix()};
    Matrix4x4f expected[3];
    for (int i = 0; i < 3; ++i)
    {
        Matrix4x4f temp;
        // The expected value is (base * a) * b. The grouping matters: base * (a * b) is equal on
        // paper but may round differently and fail the byte comparison.
        MultiplyMatrices4x4(base.GetPtr(), a[i].GetPtr(), temp.GetPtr());
        MultiplyMatrices4x4(temp.GetPtr(), b[i].GetPtr(), expected[i].GetPtr());
    }
    // The results replace the first array, so each a[i] must be read before its own product is
    // stored.
    MultiplyMatrixArrayWithBase4x4(base.GetPtr(), a[0].GetPtr(), b[0].GetPtr(), a[0].GetPtr(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0, std::memcmp(a[i].GetPtr(), expected[i].GetPtr(), 64)) << i;

    Matrix4x4f products[2];
    MultiplyMatrixArray4x4(b[0].GetPtr(), b[1].GetPtr(), products[0].GetPtr(), 1);
    Matrix4x4f single;
    MultiplyMatrices4x4(b[0].GetPtr(), b[1].GetPtr(), single.GetPtr());
    EXPECT_EQ(0, std::memcmp(products[0].GetPtr(), single.GetPtr(), 64));
}

TEST(Matrix4x4f, MultiplyIsAFusedMultiplyAddChain)
{
    // Element 0 is −1 + (1 + 2⁻¹²)²: fused it keeps the 2⁻²⁴ term that a rounded product loses.
    const float e = 1.0f + std::ldexp(1.0f, -12);
    Matrix4x4f a, b;
    a[0] = -1.0f;
    a[4] = e;
    b[1] = e;
    Matrix4x4f plain;
    MultiplyMatrices4x4(a.GetPtr(), b.GetPtr(), plain.GetPtr());
    // The plain product is taken first, because Multiply overwrites a. The square of e is 1 + 2⁻¹¹
    // + 2⁻²⁴, and floats just above 1 are 2⁻²³ apart, so rounding it alone drops the last term.
    // The two multiplications are therefore not interchangeable bit for bit.
    a.Multiply(b);
    EXPECT_EQ(a[0], std::ldexp(1.0f, -11) + std::ldexp(1.0f, -24));
    EXPECT_EQ(plain[0], std::ldexp(1.0f, -11));
}

TEST(Matrix4x4f, PointsAndDirections)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(10, 0, 0));
    EXPECT_EQ(m.MultiplyPoint3(Vector3f(1, 2, 3)), Vector3f(11, 2, 3));
    EXPECT_EQ(m.MultiplyVector3(Vector3f(1, 2, 3)), Vector3f(1, 2, 3));

    Vector3f points[2] = {Vector3f(1, 2, 3), Vector3f(-1, 0, 4)};
    float strided[8] = {};
    // The output stride of 16 bytes is four floats, so the second point starts at strided + 4. The
    // input is tightly packed.
    TransformPoints3x4Strided(m, points, sizeof(Vector3f), strided, 16, 2);
    EXPECT_EQ(Vector3f(strided), Vector3f(11, 2, 3));
    EXPECT_EQ(Vector3f(strided + 4), Vector3f(9, 0, 4));
    TransformDirections3x3Strided(m, points, sizeof(Vector3f), strided, 16, 2);
    EXPECT_EQ(Vector3f(strided + 4), Vector3f(-1, 0, 4));
    Vector3f directions[2];
    TransformDirections3x3(m, 2, points, directions);
    EXPECT_EQ(directions[1], points[1]);
}

TEST(Matrix4x4f, InvertGivesTheInverseOrZeroWhenSingular)
{
    Matrix4x4f m = MakeGeneralMatrix();
    Matrix4x4f inverse;
    ASSERT_TRUE(m.Invert(inverse));
    Matrix4x4f product = m;
    product.Multiply(inverse);
    ExpectMatrixNear(product, Matrix4x4f::identity, 1e-5f);

    // A column of zeros makes the determinant 0. The output starts with other values, so the check
    // proves that a failed inversion clears it.
    Matrix4x4f singular = MakeGeneralMatrix();
    for (int row = 0; row < 4; ++row)
        singular.Get(row, 2) = 0.0f;
    Matrix4x4f out = MakeGeneralMatrix();
    EXPECT_FALSE(singular.Invert(out));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], 0.0f);

    // In place.
    ASSERT_TRUE(m.Invert(m));
    // A tolerance of 0 means that inverting in place must give the same values as writing to a
    // separate matrix.
    ExpectMatrixNear(m, inverse, 0.0f);
}

// The full Gauss-Jordan elimination with partial pivoting over all four rows: world matrices
// take a shorter path through Invert that must give exactly this.
bool InvertByFullElimination(const Matrix4x4f& m, Matrix4x4f& out)
{
    // Each row holds the matrix on the left and the identity on the right. The same row steps
    // applied to both halves turn the right half into the inverse.
    float rows[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            rows[r][c] = m.Get(r, c);
            rows[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    // Pivoting swaps these pointers instead of moving the row data.
    float* r[4] = {rows[0], rows[1], rows[2], rows[3]};
    for (int column = 0; column < 4; ++column)
    {
        // The largest magnitude in the column is chosen. The strict comparison keeps the upper row
        // on a tie and passes over a NaN candidate, and the shorter path must choose the same rows
        // to match bit for bit.
        int pivot = column;
        for (int i = column + 1; i < 4; ++i)
            if (std::fabs(r[i][column]) > std::fabs(r[pivot][column]))
                pivot = i;
        std::swap(r[column], r[pivot]);
        // Even the largest candidate is 0, so the matrix is singular. A NaN pivot does not equal 0
        // and carries on, which spreads NaN through the result.
        if (r[column][column] == 0.0f)
        {
            out.SetZero();
            return false;
        }
        for (int i = column + 1; i < 4; ++i)
        {
            float f = r[i][column] / r[column][column];
            // The eliminated entry itself is not cleared, as it is not read again. Skipping zeros
            // below is part of the result: an infinite f times 0 would give NaN, and subtracting
            // -0 would turn -0 into +0.
            for (int j = column + 1; j < 8; ++j)
                if (r[column][j] != 0.0f)
                    r[i][j] -= f * r[column][j];
        }
    }
    // Back substitution from the last row up. Only the right half is updated, because the left
    // half is no longer needed once its factors have been read.
    for (int row = 3; row >= 0; --row)
    {
        float inverse = 1.0f / r[row][row];
        for (int j = 4; j < 8; ++j)
            r[row][j] *= inverse;
        for (int i = 0; i < row; ++i)
        {
            float f = r[i][row];
            if (f != 0.0f)
                for (int j = 4; j < 8; ++j)
                    r[i][j] -= f * r[row][j];
        }
    }
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out.Get(row, column) = r[row][column + 4];
    return true;
}

TEST(Matrix4x4f, InvertOfWorldMatricesMatchesTheFullEliminationBitForBit)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Matrix4x4f> cases;
    std::mt19937 random(136);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> exponent(-20.0f, 20.0f);
    for (int k = 0; k < 2000; ++k)
    {
        // Rotations, scales and translations over many magnitudes, some pure translations.
        Matrix4x4f m;
        // Each component is a value in -1 to 1 times a power between 2⁻²⁰ and 2²⁰, so large and
        // tiny numbers meet in one matrix.
        const Vector3f translation(unit(random) * std::exp2(exponent(random)), unit(random) * std::exp2(exponent(random)),
                                   unit(random) * std::exp2(exponent(random)));
        // One case in four is a pure translation. The others have a negative y scale, which
        // mirrors the matrix and makes its determinant negative.
        if (k % 4 == 0)
            m.SetTranslate(translation);
        else
            m.SetTRS(translation, Normalize(Quaternionf(unit(random), unit(random), unit(random), unit(random))),
                     Vector3f(std::exp2(exponent(random)), -std::exp2(exponent(random) * 0.5f), std::exp2(exponent(random))));
        cases.push_back(m);
    }
    // Pivoting rows, zeros of both signs, a singular column, overflow inside the elimination,
    // values that are not finite and a bottom row of negative zeros.
    const float specials[][16] = {
        {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 5, -0.0f, 0, 1},
        {-0.0f, 0, 2, 0, 3, -0.0f, 0, 0, 0, 4, 0, 0, 0, 0, -0.0f, 1},
        {1, 2, 3, 0, 4, 5, 6, 0, 0, 0, 0, 0, 7, 8, 9, 1},
        {1e-30f, 1, 0, 0, 1, 1e-30f, 0, 0, 0, 0, 1, 0, 1e30f, 3e38f, -3e38f, 1},
        {3e38f, 1, 1, 0, 1, 3e38f, 1, 0, 1, 1, 1e-38f, 0, 1, 1, 1, 1},
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, inf, 2, 3, 1},
        {1, 0, 0, 0, 0, nan, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1},
        {2, 0, 0, -0.0f, 0, 2, 0, -0.0f, 0, 0, 2, -0.0f, 1, 1e-45f, -1, 1},
        {1, -0.0f, 0, 0, 0, 1, -0.0f, 0, -0.0f, 0, 1, -0.0f, 0, -0.0f, 1e-45f, 1},
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, nan, 3, 1},
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, -inf, 1},
    };
    // The third of these matrices has a zero column, so both versions must return false and write
    // zeros for it.
    for (const auto& data : specials)
        cases.push_back(Matrix4x4f(data));
    for (size_t k = 0; k < cases.size(); ++k)
    {
        Matrix4x4f expected, actual;
        const bool expectedResult = InvertByFullElimination(cases[k], expected);
        const bool actualResult = cases[k].Invert(actual);
        ASSERT_EQ(actualResult, expectedResult) << "case " << k;
        // Comparing bytes tells -0 from +0 and, unlike ==, can accept a NaN as equal to the same
        // NaN.
        ASSERT_EQ(0, std::memcmp(actual.GetPtr(), expected.GetPtr(), 64)) << "case " << k;
        // In place.
        Matrix4x4f inPlace = cases[k];
        inPlace.Invert(inPlace);
        ASSERT_EQ(0, std::memcmp(inPlace.GetPtr(), expected.GetPtr(), 64)) << "case " << k;
    }
}

TEST(Matrix4x4f, InvertAffine)
{
    Matrix4x4f m = MakeAffineMatrix();
    Matrix4x4f inverse, general;
    ASSERT_TRUE(m.InvertAffine(inverse));
    ASSERT_TRUE(m.Invert(general));
    ExpectMatrixNear(inverse, general, 1e-5f);
    // The bottom row must be exactly (0, 0, 0, 1), not just close to it.
    EXPECT_EQ(inverse.Get(3, 0), 0.0f);
    EXPECT_EQ(inverse[15], 1.0f);

    // Determinant 1e-21: its square is below 1e-25.
    Matrix4x4f tiny;
    tiny.SetScale(Vector3f(1e-7f, 1e-7f, 1e-7f));
    // Starting from a filled matrix shows that the failure writes zeros. The tiny scale has an
    // inverse on paper, but it is rejected all the same.
    Matrix4x4f out = m;
    EXPECT_FALSE(tiny.InvertAffine(out));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(out[i], 0.0f);
}

TEST(Matrix4x4f, DeterminantInDoublePrecision)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(2, 3, 4));
    EXPECT_EQ(m.GetDeterminant(), 24.0);
    Matrix4x4f tiny;
    tiny.SetScale(Vector3f(1e-20f, 1e-20f, 1e-20f));
    // A float product would underflow to zero.
    EXPECT_NEAR(tiny.GetDeterminant(), 1e-60, 1e-64);
    Matrix4x4f general = MakeGeneralMatrix();
    Matrix4x4f inverse;
    ASSERT_TRUE(general.Invert(inverse));
    // The determinant of an inverse is the reciprocal of the original determinant, so the product
    // must be 1.
    EXPECT_NEAR(general.GetDeterminant() * inverse.GetDeterminant(), 1.0, 1e-5);
}

TEST(Matrix4x4f, ProjectionsHaveTheirElements)
{
    Matrix4x4f p;
    // The cotangent of half the angle, 45 degrees, is 1, which gives element 5; dividing by the
    // aspect 2 gives 0.5 in element 0. Element 11 = -1 puts -z into w, so that the division by w
    // creates the perspective.
    p.SetPerspective(90.0f, 2.0f, 1.0f, 101.0f);
    EXPECT_NEAR(p[0], 0.5f, 1e-6f);
    EXPECT_NEAR(p[5], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(p[10], 102.0f / -100.0f);
    EXPECT_FLOAT_EQ(p[14], 2.0f * 101.0f / -100.0f);
    EXPECT_EQ(p[11], -1.0f);
    EXPECT_EQ(p[15], 0.0f);
    EXPECT_EQ(p[12], 0.0f);

    Matrix4x4f o;
    // Width 8, height 4 and depth 10 give the scales 2/8, 2/4 and -2/10. The offsets are -(6 -
    // 2)/8, -(3 - 1)/4 and -(10.5 + 0.5)/10.
    o.SetOrtho(-2, 6, -1, 3, 0.5f, 10.5f);
    EXPECT_EQ(o[0], 0.25f);
    EXPECT_EQ(o[5], 0.5f);
    EXPECT_EQ(o[10], -0.2f);
    EXPECT_EQ(o[12], -0.5f);
    EXPECT_EQ(o[13], -0.5f);
    EXPECT_EQ(o[14], -1.1f);
    EXPECT_EQ(o[15], 1.0f);

    Matrix4x4f f;
    // The x window from -1 to 3 is off centre, so element 8 is (3 - 1)/4 = 0.5, while the
    // symmetric y window gives 0. Depth gives -(11 + 1)/10 = -1.2 and -2 * 11/10 = -2.2.
    f.SetFrustum(-1, 3, -2, 2, 1, 11);
    EXPECT_EQ(f[0], 0.5f);
    EXPECT_EQ(f[5], 0.5f);
    EXPECT_EQ(f[8], 0.5f);
    EXPECT_EQ(f[9], 0.0f);
    EXPECT_EQ(f[10], -1.2f);
    EXPECT_EQ(f[14], -2.2f);
    EXPECT_EQ(f[11], -1.0f);
}

TEST(Matrix4x4f, AdjustDepthRangeKeepsFieldOfViewAndShift)
{
    Matrix4x4f p, expected;
    p.SetFrustum(-0.2f, 0.6f, -0.3f, 0.3f, 0.5f, 100.0f);
    // The same frustum seen from near plane 2.
    expected.SetFrustum(-0.8f, 2.4f, -1.2f, 1.2f, 2.0f, 50.0f);
    // The arguments are the old near, new near and new far distances. Moving the near plane from
    // 0.5 to 2 widens its window four times, so -0.2 becomes -0.8 and the angles stay the same.
    p.AdjustDepthRange(0.5f, 2.0f, 50.0f);
    ExpectMatrixNear(p, expected, 1e-5f);

    Matrix4x4f o, expectedOrtho;
    o.SetOrtho(-2, 2, -1, 1, 0.1f, 10.0f);
    expectedOrtho.SetOrtho(-2, 2, -1, 1, 1.0f, 5.0f);
    // An orthographic window does not grow with distance, so only the depth elements may change
    // here.
    o.AdjustDepthRange(0.1f, 1.0f, 5.0f);
    ExpectMatrixNear(o, expectedOrtho, 0.0f);
}

TEST(Matrix4x4f, ClassifyScale)
{
    struct Case
    {
        Vector3f scale;
        int expected;
    };
    // 1.00004 is within the tolerance of 1 and counts as unscaled. A mirrored scale of -2 on each
    // axis still counts as uniform, while a zero scale falls into class 2.
    const Case cases[] = {
        {Vector3f(1, 1, 1), 0},
        {Vector3f(1, 1, 1.00004f), 0},
        {Vector3f(2, 2, 2), 1},
        {Vector3f(2, 2, 3), 2},
        {Vector3f(0, 0, 0), 2},
        {Vector3f(-2, -2, -2), 1},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetTRS(Vector3f(5, 6, 7), Normalize(Quaternionf(0.3f, 0.2f, 0.1f, 0.9f)), c.scale);
        EXPECT_EQ(m.ClassifyScale(1e-4f), c.expected) << c.scale.x << " " << c.scale.z;
    }
    Matrix4x4f s;
    s.SetScale(Vector3f(3, 1, 1));
    EXPECT_FLOAT_EQ(s.GetAxisXLength(), 3.0f);
}

TEST(Matrix4x4f, TRSInverseUndoesTR)
{
    Quaternionf q = Normalize(Quaternionf(0.2f, -0.4f, 0.1f, 0.8f));
    Vector3f t(3, -1, 2);
    Matrix4x4f tr, inverse;
    tr.SetTR(t, q);
    inverse.SetTRInverse(t, q);
    Matrix4x4f product = inverse;
    product.Multiply(tr);
    ExpectMatrixNear(product, Matrix4x4f::identity, 1e-6f);

    // Translate and Scale post-multiply.
    Matrix4x4f composed = tr;
    composed.Translate(Vector3f(1, 2, 3)).Scale(Vector3f(2, 2, 2));
    Vector3f p(0.5f, -1, 1);
    // The last operation added acts first: p is doubled, then moved by (1, 2, 3), and only then
    // goes through the original rotation and translation.
    Vector3f direct = tr.MultiplyPoint3(Vector3f(1, 2, 3) + p * 2.0f);
    Vector3f viaComposed = composed.MultiplyPoint3(p);
    EXPECT_NEAR(direct.x, viaComposed.x, 1e-5f);
    EXPECT_NEAR(direct.y, viaComposed.y, 1e-5f);
    EXPECT_NEAR(direct.z, viaComposed.z, 1e-5f);
}

TEST(Matrix4x4f, MultiplyMatrices3x4MatchesTheFullProductOfAffineMatrices)
{
    Matrix4x4f a = MakeAffineMatrix();
    Matrix4x4f b;
    b.SetTRS(Vector3f(-4, 0.5f, 2), Normalize(Quaternionf(0.5f, 0.1f, 0.3f, 0.4f)), Vector3f(1, 2, 1));
    Matrix4x4f full, affine;
    MultiplyMatrices4x4(a.GetPtr(), b.GetPtr(), full.GetPtr());
    // The full product is already computed, so spoiling b now affects the affine version alone,
    // which must ignore the value and still write (0, 0, 0, 1) as its bottom row.
    b[3] = 7.0f; // the bottom row is not read
    MultiplyMatrices3x4(a, b, affine);
    ExpectMatrixNear(affine, full, 1e-5f);
    EXPECT_EQ(affine[3], 0.0f);
    EXPECT_EQ(affine[15], 1.0f);
    EXPECT_TRUE(CompareApproximatelyMatrix(affine, full, 1e-5f));
    full[7] += 0.1f;
    EXPECT_FALSE(CompareApproximatelyMatrix(affine, full, 1e-5f));
}

TEST(Matrix4x4f, BasisConstruction)
{
    Vector3f x(1, 2, 3), y(4, 5, 6), z(7, 8, 9);
    Matrix4x4f m;
    m.SetBasisAndTranslation(Vector3f(10, 11, 12), x, y, z);
    EXPECT_EQ(m.GetAxisY(), y);
    EXPECT_EQ(m.GetPosition(), Vector3f(10, 11, 12));
    EXPECT_EQ(m[15], 1.0f);
    // The vectors now become rows: element (1, 0) is y.x = 4 and element (0, 1) is x.y = 2. The
    // call also clears the translation set before.
    m.SetBasisTransposed(x, y, z);
    EXPECT_EQ(m.Get(1, 0), 4.0f);
    EXPECT_EQ(m.Get(0, 1), 2.0f);
    EXPECT_EQ(m.GetPosition(), Vector3f(0, 0, 0));
}

TEST(Matrix3x3f, InvertAndInvertTranspose)
{
    Matrix3x3f m(MakeAffineMatrix());
    Matrix3x3f inverse = m;
    ASSERT_TRUE(inverse.Invert());
    Matrix3x3f product = m;
    product *= inverse;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(product.Get(r, c), r == c ? 1.0f : 0.0f, 1e-5f);

    Matrix3x3f normal = m;
    ASSERT_TRUE(normal.InvertTranspose());
    // The comparison is exact, so both methods must compute each element in the same way and
    // differ only in where they store it.
    EXPECT_EQ(normal.Get(0, 1), inverse.Get(1, 0));

    Matrix3x3f singular;
    // The first two axes are parallel, so the determinant is 0 and no inverse exists.
    singular.SetAxes(Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 0, 1));
    EXPECT_FALSE(singular.Invert());
}

TEST(Matrix3x3f, AxisAngleAndScale)
{
    Matrix3x3f m;
    // A positive angle about z turns x toward y, which fixes the sign convention for the rotation.
    m.SetAxisAngle(Vector3f(0, 0, 1), kPI * 0.5f);
    Vector3f v = m.MultiplyVector3(Vector3f(1, 0, 0));
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
    m.SetIdentity().Scale(Vector3f(2, 3, 4));
    EXPECT_EQ(m.MultiplyVector3(Vector3f(1, 1, 1)), Vector3f(2, 3, 4));
}

TEST(Matrix3x3f, EulerToMatrixIsRyRxRz)
{
    Vector3f euler(0.3f, -0.7f, 1.1f);
    Matrix3x3f m, rx, ry, rz;
    EulerToMatrix(euler, m);
    rx.SetAxisAngle(Vector3f(1, 0, 0), euler.x);
    ry.SetAxisAngle(Vector3f(0, 1, 0), euler.y);
    rz.SetAxisAngle(Vector3f(0, 0, 1), euler.z);
    // Each *= multiplies on the right, so the product is ry * rx * rz and a vector is turned about
    // z first, then x, then y.
    Matrix3x3f product = ry;
    product *= rx;
    product *= rz;
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m[i], product[i], 1e-6f);
}

TEST(Matrix3x3f, FromToRotationTakesOneDirectionToTheOther)
{
    // Opposite directions are the hard case: their cross product is zero, so it gives no axis to
    // turn about. Equal directions must give a rotation that leaves the vector alone.
    const Vector3f pairs[][2] = {
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(-2, 0.5f, 1))},
        {Vector3f(0, 0, 1), Vector3f(0, 0, -1)},
        {Vector3f(1, 0, 0), Vector3f(-1, 0, 0)},
        {Normalize(Vector3f(1, 1, 0)), Normalize(Vector3f(1, 1, 0))},
    };
    for (const auto& pair : pairs)
    {
        Matrix3x3f m;
        FromToRotationMatrix(pair[0], pair[1], m);
        Vector3f rotated = m.MultiplyVector3(pair[0]);
        EXPECT_NEAR(rotated.x, pair[1].x, 1e-5f);
        EXPECT_NEAR(rotated.y, pair[1].y, 1e-5f);
        EXPECT_NEAR(rotated.z, pair[1].z, 1e-5f);
        // A rotation: orthonormal columns.
        EXPECT_NEAR(Dot(m.GetColumn(0), m.GetColumn(1)), 0.0f, 1e-5f);
        EXPECT_NEAR(SqrMagnitude(m.GetColumn(2)), 1.0f, 1e-5f);
    }
}

TEST(Matrix3x3f, LookRotationFailures)
{
    Matrix3x3f m;
    // The forward vector has length 5, yet the columns must be unit length. The x axis comes out
    // as up × forward = (1, 0, 0).
    ASSERT_TRUE(LookRotationToMatrix(Vector3f(0, 0, 5), Vector3f(0, 1, 0), &m));
    EXPECT_EQ(m.GetColumn(0), Vector3f(1, 0, 0));
    EXPECT_EQ(m.GetColumn(2), Vector3f(0, 0, 1));

    // Clearing the matrix first shows that the failing call writes the identity itself.
    m.SetZero();
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 0, 0), Vector3f(0, 1, 0), &m));
    EXPECT_EQ(m.Get(1, 1), 1.0f); // identity written
    m.SetZero();
    // Here forward is parallel to up, so no sideways axis can be formed even though neither vector
    // is zero.
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 2, 0), Vector3f(0, 1, 0), &m));
    EXPECT_EQ(m.Get(2, 2), 1.0f);
}
}
