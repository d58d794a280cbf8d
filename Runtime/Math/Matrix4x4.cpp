/*
 * Builds, multiplies, inverts and classifies 4×4 matrices and maps arrays of vectors with them.
 * Element (row, column) is at row + 4 * column, so the translation is in elements 12 to 14 and the
 * bottom row in 3, 7, 11 and 15; much of the code indexes m_Data directly and depends on this.
 * Invert handles a general matrix with shorter routes for affine ones, while InvertAffine works
 * from cofactors and takes the bottom row for granted. Products and inverses are worked out in
 * locals first, so the output may be one of the inputs.
 */
#include "Runtime/Math/Matrix4x4.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
const float kIdentityData[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

const Matrix4x4f Matrix4x4f::identity;

Matrix4x4f::Matrix4x4f(const float data[16])
{
    std::memcpy(m_Data, data, sizeof(m_Data));
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    std::memcpy(m_Data, kIdentityData, sizeof(m_Data));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    std::memset(m_Data, 0, sizeof(m_Data));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale)
{
    SetIdentity();
    m_Data[0] = scale.x;
    m_Data[5] = scale.y;
    m_Data[10] = scale.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& translation)
{
    SetIdentity();
    m_Data[12] = translation.x;
    m_Data[13] = translation.y;
    m_Data[14] = translation.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    return SetBasisAndTranslation(Vector3f::zero, x, y, z);
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetBasis(x, y, z);
    // Visits only the pairs above the diagonal; a full loop would swap each pair twice and undo
    // the transpose.
    for (int row = 0; row < 3; ++row)
        for (int column = row + 1; column < 3; ++column)
            std::swap(Get(row, column), Get(column, row));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasisAndTranslation(const Vector3f& origin, const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    // The origin goes in as the fourth column and gets w = 1; the axes get w = 0, so a translation
    // does not act on them.
    const Vector3f* columns[4] = {&x, &y, &z, &origin};
    for (int c = 0; c < 4; ++c)
    {
        m_Data[4 * c + 0] = columns[c]->x;
        m_Data[4 * c + 1] = columns[c]->y;
        m_Data[4 * c + 2] = columns[c]->z;
        m_Data[4 * c + 3] = c == 3 ? 1.0f : 0.0f;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::FromMatrix3x3(const Matrix3x3f& m)
{
    SetIdentity();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& scale)
{
    // Equals multiplying by a scale matrix on the right: the scale acts on a vector before the
    // existing transform, and the translation column stays as it was.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            m_Data[row + 4 * column] *= scale[column];
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    // Equals multiplying by a translation on the right, so t is measured in the matrix's input
    // space. With a scale of 2 on x, t = (1, 0, 0) moves element 12 by 2.
    for (int row = 0; row < 4; ++row)
        m_Data[12 + row] += m_Data[row] * t.x + m_Data[4 + row] * t.y + m_Data[8 + row] * t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Multiply(const Matrix4x4f& other)
{
    // Needed because other may be this matrix; writing in place would change operands still to be
    // read.
    float temp[16];
    for (int column = 0; column < 4; ++column)
    {
        const float* b = &other.m_Data[4 * column];
        for (int row = 0; row < 4; ++row)
        {
            float r = m_Data[row] * b[0];
            // Each fused step rounds once instead of twice, so results can differ in the last bits
            // from the plain sums in MultiplyMatrices3x4.
            r = std::fma(m_Data[row + 4], b[1], r);
            r = std::fma(m_Data[row + 8], b[2], r);
            r = std::fma(m_Data[row + 12], b[3], r);
            temp[row + 4 * column] = r;
        }
    }
    Matrix4x4Copy(temp, m_Data);
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    TransposeMatrix4x4(m_Data, m_Data);
    return *this;
}

double Matrix4x4f::GetDeterminant() const
{
    // In double the product of two floats is exact, so rounding starts only with the subtractions
    // in the minors.
    double m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = m_Data[i];
    // Laplace expansion along the first two rows: 2×2 minors of rows 0-1 and rows 2-3.
    auto at = [&m](int row, int column) { return m[row + 4 * column]; };
    // s0 to s5 take the column pairs 01, 02, 03, 12, 13 and 23 of the upper rows. c5 to c0 take
    // the complementary pairs of the lower rows, so s0 (columns 0, 1) goes with c5 (columns 2, 3).
    double s0 = at(0, 0) * at(1, 1) - at(1, 0) * at(0, 1);
    double s1 = at(0, 0) * at(1, 2) - at(1, 0) * at(0, 2);
    double s2 = at(0, 0) * at(1, 3) - at(1, 0) * at(0, 3);
    double s3 = at(0, 1) * at(1, 2) - at(1, 1) * at(0, 2);
    double s4 = at(0, 1) * at(1, 3) - at(1, 1) * at(0, 3);
    double s5 = at(0, 2) * at(1, 3) - at(1, 2) * at(0, 3);
    double c5 = at(2, 2) * at(3, 3) - at(3, 2) * at(2, 3);
    double c4 = at(2, 1) * at(3, 3) - at(3, 1) * at(2, 3);
    double c3 = at(2, 1) * at(3, 2) - at(3, 1) * at(2, 2);
    double c2 = at(2, 0) * at(3, 3) - at(3, 0) * at(2, 3);
    double c1 = at(2, 0) * at(3, 2) - at(3, 0) * at(2, 2);
    double c0 = at(2, 0) * at(3, 1) - at(3, 0) * at(2, 1);
    // A term is negative where the column numbers of its upper minor have an even sum: s1 (0 + 2)
    // and s4 (1 + 3).
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

namespace
{
// Outcome of an elimination. kNotFinite comes only from the three-row form and asks the caller to
// repeat the work with all four rows; it does not mean that no inverse exists.
enum class Elimination
{
    kInverted,
    kSingular,
    kNotFinite,
};

// Gauss-Jordan elimination on [M | I] with partial pivoting over the first kRows rows. With
// kRows 3 the matrix's bottom row is (0, 0, 0, 1) and is not carried: with finite values every
// step of the full elimination leaves that row [0 0 0 1 | 0 0 0 1] as it is (it is never a
// pivot, its multipliers are zero and its own column needs no elimination), so the top rows come
// out bit for bit the same; a value that is not finite stops it, as zero times it would reach
// the bottom row. out is written only when the result is kInverted.
template<int kRows>
Elimination EliminateRows(const Matrix4x4f& m, Matrix4x4f& out)
{
    float rows[kRows][8];
    // Pivoting swaps these pointers, not the eight floats of a row.
    float* r[kRows];
    for (int i = 0; i < kRows; ++i)
    {
        for (int c = 0; c < 4; ++c)
        {
            rows[i][c] = m.Get(i, c);
            rows[i][c + 4] = i == c ? 1.0f : 0.0f;
        }
        r[i] = rows[i];
    }

    for (int column = 0; column < kRows; ++column)
    {
        int pivot = column;
        // The strict comparison keeps the upper row on a tie. Choosing the largest entry keeps the
        // multipliers f at a magnitude of 1 or less for finite values, which limits rounding
        // error.
        for (int i = column + 1; i < kRows; ++i)
            if (std::fabs(r[i][column]) > std::fabs(r[pivot][column]))
                pivot = i;
        std::swap(r[column], r[pivot]);
        // Only an exact zero pivot counts as singular; a nearly singular matrix is still inverted
        // and can yield very large values.
        if (r[column][column] == 0.0f)
            return Elimination::kSingular;
        if constexpr (kRows == 3)
            for (int j = column; j < 8; ++j)
                if (!IsFinite(r[column][j]))
                    return Elimination::kNotFinite;
        for (int i = column + 1; i < kRows; ++i)
        {
            float f = r[i][column] / r[column][column];
            // Starts right of the pivot column: the entries below the pivot are left uncleared,
            // since neither later pivot searches nor the back substitution read them again.
            for (int j = column + 1; j < 8; ++j)
            {
                float s = r[column][j];
                if (s != 0.0f)
                    r[i][j] -= f * s;
            }
        }
    }

    // Without the bottom row, its back substitution: its identity part subtracts zeros, its last
    // column gives the translation column (still +0 where the row's entry is zero).
    if constexpr (kRows == 3)
        for (int i = 0; i < 3; ++i)
            if (r[i][3] != 0.0f)
                r[i][7] = -r[i][3];
    // Back substitution, last row first.
    for (int row = kRows - 1; row >= 0; --row)
    {
        // Only the right half is updated, as the left half now serves just as a source of
        // multipliers. With scale 2 and translation 5 on x, the right half starts as 1 and -5 and
        // becomes 0.5 and -2.5, the inverse of 2x + 5.
        float inverse = 1.0f / r[row][row];
        for (int j = 4; j < 8; ++j)
            r[row][j] *= inverse;
        for (int i = 0; i < row; ++i)
        {
            float f = r[i][row];
            if (f == 0.0f)
                continue;
            for (int j = 4; j < 8; ++j)
                r[i][j] -= f * r[row][j];
        }
    }

    // First write to out, after m has been copied and fully processed, so out may be m. The
    // identity also supplies the bottom row that the three-row form does not carry.
    out.SetIdentity();
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < 4; ++column)
            out.Get(row, column) = r[row][column + 4];
    return Elimination::kInverted;
}
}

bool Matrix4x4f::Invert(Matrix4x4f& out) const
{
    // This starting value sends a matrix whose bottom row is not (0, 0, 0, 1) straight to the
    // four-row elimination below; the three-row form can return the same value to get there too.
    Elimination result = Elimination::kNotFinite;
    // World matrices, the common case, skip the bottom row's work.
    if (m_Data[3] == 0.0f && m_Data[7] == 0.0f && m_Data[11] == 0.0f && m_Data[15] == 1.0f)
    {
        // A finite translation alone: the elimination subtracts only zeros and divides by ones,
        // leaving the identity and each translation value negated (+0 where it is zero).
        const float* m = m_Data;
        if (m[0] == 1.0f && m[5] == 1.0f && m[10] == 1.0f && m[1] == 0.0f && m[2] == 0.0f && m[4] == 0.0f &&
            m[6] == 0.0f && m[8] == 0.0f && m[9] == 0.0f && IsFinite(m[12]) && IsFinite(m[13]) && IsFinite(m[14]))
        {
            // Read before SetIdentity, because out may be this matrix. The test for zero avoids a
            // negative zero.
            const float x = m[12] != 0.0f ? -m[12] : 0.0f;
            const float y = m[13] != 0.0f ? -m[13] : 0.0f;
            const float z = m[14] != 0.0f ? -m[14] : 0.0f;
            out.SetIdentity();
            out.m_Data[12] = x;
            out.m_Data[13] = y;
            out.m_Data[14] = z;
            return true;
        }
        result = EliminateRows<3>(*this, out);
    }
    if (result == Elimination::kNotFinite)
        result = EliminateRows<4>(*this, out);
    if (result == Elimination::kSingular)
        out.SetZero();
    return result == Elimination::kInverted;
}

bool Matrix4x4f::InvertAffine(Matrix4x4f& out) const
{
    // The bottom row is not read but assumed to be (0, 0, 0, 1); for a projection matrix the
    // result would not be its inverse.
    const float* m = m_Data;
    // Determinant of the 3×3 part: the three positive and the three negative products of the
    // rule of Sarrus, summed separately.
    float positive = m[0] * m[5] * m[10] + m[1] * m[6] * m[8] + m[2] * m[4] * m[9];
    float negative = -(m[2] * m[5] * m[8]) - m[1] * m[4] * m[10] - m[0] * m[6] * m[9];
    float det = positive + negative;

    // Refuses determinants of a magnitude below about 3.2e-13. A uniform scale of 0.0001
    // (determinant 1e-12) still passes, while 0.00005 (1.25e-13) does not.
    if (static_cast<double>(det) * static_cast<double>(det) < 1e-25)
    {
        out.SetZero();
        return false;
    }

    float inverseDet = 1.0f / det;
    float r[9];
    // Transposed cofactors divided by the determinant, stored by column. They and the translation
    // are held in locals because writing through o may overwrite m.
    r[0] = (m[5] * m[10] - m[6] * m[9]) * inverseDet;
    r[1] = -(m[1] * m[10] - m[2] * m[9]) * inverseDet;
    r[2] = (m[1] * m[6] - m[2] * m[5]) * inverseDet;
    r[3] = -(m[4] * m[10] - m[6] * m[8]) * inverseDet;
    r[4] = (m[0] * m[10] - m[2] * m[8]) * inverseDet;
    r[5] = -(m[0] * m[6] - m[2] * m[4]) * inverseDet;
    r[6] = (m[4] * m[9] - m[5] * m[8]) * inverseDet;
    r[7] = -(m[0] * m[9] - m[1] * m[8]) * inverseDet;
    r[8] = (m[0] * m[5] - m[1] * m[4]) * inverseDet;
    float tx = m[12], ty = m[13], tz = m[14];

    float* o = out.m_Data;
    for (int c = 0; c < 3; ++c)
    {
        o[4 * c + 0] = r[3 * c + 0];
        o[4 * c + 1] = r[3 * c + 1];
        o[4 * c + 2] = r[3 * c + 2];
        o[4 * c + 3] = 0.0f;
    }
    // The inverse translation is the old one mapped by the inverted 3×3 part and negated, so that
    // the old origin maps back to zero.
    o[12] = -(r[0] * tx + r[3] * ty + r[6] * tz);
    o[13] = -(r[1] * tx + r[4] * ty + r[7] * tz);
    o[14] = -(r[2] * tx + r[5] * ty + r[8] * tz);
    o[15] = 1.0f;
    return true;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& translation, const Quaternionf& rotation)
{
    QuaternionToMatrix(rotation, *this);
    m_Data[12] = translation.x;
    m_Data[13] = translation.y;
    m_Data[14] = translation.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& translation, const Quaternionf& rotation, const Vector3f& scale)
{
    QuaternionToMatrix(rotation, *this);
    // Scaling the columns gives rotation times scale, so the scale acts first, along the unrotated
    // axes. The loop stops before the translation column, which is not scaled.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            m_Data[row + 4 * column] *= scale[column];
    m_Data[12] = translation.x;
    m_Data[13] = translation.y;
    m_Data[14] = translation.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& translation, const Quaternionf& rotation)
{
    // The conjugate is the inverse rotation only for a unit quaternion. Translate multiplies on
    // the right, so a point is first moved by -translation and then rotated back, the reverse of
    // SetTR.
    QuaternionToMatrix(Conjugate(rotation), *this);
    return Translate(-translation);
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovyDegrees, float aspect, float zNear, float zFar)
{
    float halfAngle = fovyDegrees * (kPI / 180.0f) * 0.5f;
    float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Only the x scale depends on the aspect ratio, taken as width over height. A 90 degree angle
    // gives a cotangent of 1, and with aspect 2 this element becomes 0.5.
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotanHalfFov, float zNear, float zFar)
{
    SetZero();
    // Negative when zFar is beyond zNear. The view looks down -z and depth ends up in -1..1: with
    // near 1 and far 3, elements 10 and 14 are -2 and -3, so z = -1 gives -1 / 1 = -1 and z = -3
    // gives 3 / 3 = 1.
    float depth = zNear - zFar;
    m_Data[0] = cotanHalfFov;
    m_Data[5] = cotanHalfFov;
    m_Data[10] = (zNear + zFar) / depth;
    m_Data[11] = -1.0f;
    m_Data[14] = 2.0f * zNear * zFar / depth;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    // Maps the box to -1..1 on each axis and keeps the bottom row (0, 0, 0, 1), by which
    // AdjustDepthRange recognizes an orthographic matrix. Opposite planes must differ, as their
    // distances are divisors.
    SetIdentity();
    m_Data[0] = 2.0f / (right - left);
    m_Data[5] = 2.0f / (top - bottom);
    m_Data[10] = -2.0f / (zFar - zNear);
    m_Data[12] = -(left + right) / (right - left);
    m_Data[13] = -(bottom + top) / (top - bottom);
    m_Data[14] = -(zNear + zFar) / (zFar - zNear);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero();
    m_Data[0] = 2.0f * zNear / (right - left);
    m_Data[5] = 2.0f * zNear / (top - bottom);
    // Elements 8 and 9 shift an off-centre frustum; they are zero when left = -right and bottom =
    // -top.
    m_Data[8] = (left + right) / (right - left);
    m_Data[9] = (top + bottom) / (top - bottom);
    m_Data[10] = -(zFar + zNear) / (zFar - zNear);
    m_Data[11] = -1.0f;
    m_Data[14] = -2.0f * zFar * zNear / (zFar - zNear);
    return *this;
}

void Matrix4x4f::AdjustDepthRange(float previousNear, float newNear, float newFar)
{
    bool orthographic = m_Data[3] == 0.0f && m_Data[7] == 0.0f && m_Data[11] == 0.0f && m_Data[15] == 1.0f;
    if (orthographic)
    {
        // In an orthographic matrix x and y do not depend on the depth planes, so only the two
        // depth elements change.
        m_Data[10] = -2.0f / (newFar - newNear);
        m_Data[14] = -(newNear + newFar) / (newFar - newNear);
        return;
    }

    // The frustum's extent at the previous near plane, from 0 = 2n/(r − l) and 8 = (l + r)/(r − l).
    float width = 2.0f * previousNear / m_Data[0];
    float height = 2.0f * previousNear / m_Data[5];
    float centerX = m_Data[8] * width * 0.5f;
    float centerY = m_Data[9] * height * 0.5f;
    // The extents grow in proportion to the near distance, which keeps the view angles. With
    // previousNear 1 and element 0 at 1 the width is 2; newNear 0.5 gives left -0.5 and right 0.5,
    // and SetFrustum again puts 1 in element 0.
    float scale = newNear / previousNear;
    float left = (centerX - width * 0.5f) * scale;
    float right = (centerX + width * 0.5f) * scale;
    float bottom = (centerY - height * 0.5f) * scale;
    float top = (centerY + height * 0.5f) * scale;
    SetFrustum(left, right, bottom, top, newNear, newFar);
}

// Returns 0 for axes of unit length, 1 for one scale common to the three axes and 2 for differing
// scales. Sign is not seen, so a mirrored matrix can also return 0 or 1.
int Matrix4x4f::ClassifyScale(float epsilon) const
{
    float lengths[3];
    // These are squared lengths, so for the unit test epsilon allows a deviation of only about
    // half as much in the length itself.
    for (int c = 0; c < 3; ++c)
        lengths[c] = SqrMagnitude(Vector3f(&m_Data[4 * c]));

    bool unit = true;
    for (float l : lengths)
        if (l < 1.0f - epsilon || l > 1.0f + epsilon)
            unit = false;
    if (unit)
        return 0;

    float shortest = std::min(lengths[0], std::min(lengths[1], lengths[2]));
    float longest = std::max(lengths[0], std::max(lengths[1], lengths[2]));
    // Axis lengths 2, 2, 2 have ratio 1 and return 1; lengths 1, 1, 2 have ratio 2 and return 2.
    // The zero test prevents a division by zero, and a matrix with a zero axis returns 2.
    if (shortest != 0.0f && std::sqrt(longest) / std::sqrt(shortest) < 1.0f + epsilon)
        return 1;
    return 2;
}

float Matrix4x4f::GetAxisXLength() const
{
    return Magnitude(GetAxisX());
}

void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    float temp[16];
    for (int column = 0; column < 4; ++column)
    {
        const float* bc = &b.m_Data[4 * column];
        for (int row = 0; row < 3; ++row)
        {
            // The bottom rows of a and b are taken to be (0, 0, 0, 1) without being read. That is
            // why a's translation is added for the last column alone, with weight 1.
            float r = a.m_Data[row] * bc[0] + a.m_Data[row + 4] * bc[1] + a.m_Data[row + 8] * bc[2];
            if (column == 3)
                r += a.m_Data[row + 12];
            temp[row + 4 * column] = r;
        }
        temp[3 + 4 * column] = column == 3 ? 1.0f : 0.0f;
    }
    Matrix4x4Copy(temp, out.m_Data);
}

bool CompareApproximatelyMatrix(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon)
{
    // Written as a negated <= so that a NaN difference counts as unequal; equal infinities also
    // differ here, as their difference is NaN.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) <= epsilon))
            return false;
    return true;
}

void TransformDirections3x3(const Matrix4x4f& m, int count, const Vector3f* in, Vector3f* out)
{
    // The result is returned by value before it is stored, so in and out may be the same array.
    for (int i = 0; i < count; ++i)
        out[i] = m.MultiplyVector3(in[i]);
}

namespace
{
// Vectors packed at any stride (in place too): each one read, mapped and written back unaligned.
template<Vector3f (Matrix4x4f::*Map)(const Vector3f&) const>
void TransformStrided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count)
{
    const unsigned char* src = static_cast<const unsigned char*>(in);
    unsigned char* dst = static_cast<unsigned char*>(out);
    // Strides are in bytes. When both buffers start at the same place, an outStride larger than
    // inStride would overwrite vectors not yet read.
    for (int i = 0; i < count; ++i, src += inStride, dst += outStride)
    {
        Vector3f v;
        std::memcpy(&v, src, sizeof(v));
        v = (m.*Map)(v);
        // Writes only the vector's own bytes, so other data interleaved between the output vectors
        // is kept.
        std::memcpy(dst, &v, sizeof(v));
    }
}
} // namespace

void TransformDirections3x3Strided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count)
{
    // The mapping function is a template argument, fixed at compile time for each instance instead
    // of being passed in at run time.
    TransformStrided<&Matrix4x4f::MultiplyVector3>(m, in, inStride, out, outStride, count);
}

void TransformPoints3x4Strided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count)
{
    TransformStrided<&Matrix4x4f::MultiplyPoint3>(m, in, inStride, out, outStride, count);
}
