#include "Tests/Runtime/Camera/RenderLoops/LightProbeFixture.h"

namespace probetest
{
Tetrahedron MakeInnerCell(const LightProbeData& data, int32_t a, int32_t b, int32_t c, int32_t d, const int32_t (&neighbours)[4])
{
    Tetrahedron cell = {};
    const int32_t corners[4] = {a, b, c, d};
    for (int32_t k = 0; k < 4; ++k)
    {
        cell.indices[k] = corners[k];
        cell.neighbours[k] = neighbours[k];
    }
    // Columns of T are the first three corners minus corner 3; the matrix holds T⁻¹ by rows.
    const Vector3f p3 = data.m_Positions[d];
    const Vector3f col[3] = {data.m_Positions[a] - p3, data.m_Positions[b] - p3, data.m_Positions[c] - p3};
    double t[3][3];
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t column = 0; column < 3; ++column)
            t[row][column] = (&col[column].x)[row];
    const double det = t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1]) - t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0]) +
                       t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0]);
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t column = 0; column < 3; ++column)
        {
            // Inverse entry (row, column) = cofactor (column, row) / det.
            const int32_t r0 = (column + 1) % 3, r1 = (column + 2) % 3;
            const int32_t c0 = (row + 1) % 3, c1 = (row + 2) % 3;
            const double cofactor = t[r0][c0] * t[r1][c1] - t[r0][c1] * t[r1][c0];
            cell.matrix[row + 3 * column] = float(cofactor / det);
        }
    return cell;
}

void MakeFixture(LightProbes& probes)
{
    LightProbeData& data = probes.m_Data;
    const Vector3f positions[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    for (const Vector3f& p : positions)
    {
        data.m_Positions.push_back(p);
        data.m_HullRays.push_back(Vector3f(0, 0, -1));
    }
    // Below: the face opposite probe 0 is the shared one, the face opposite probe 3 the bottom.
    data.m_Tetrahedra.push_back(MakeInnerCell(data, 0, 1, 2, 3, {kCellAbove, kCellOuter, kCellOuter, kCellOuter}));
    data.m_Tetrahedra.push_back(MakeInnerCell(data, 4, 1, 2, 3, {kCellBelow, kCellBelow, kCellBelow, kCellBelow}));
    // The bottom face extruded down: u t² + v t + w with u = 0, v = 1, w = p.z, so t = -p.z.
    Tetrahedron outer = {};
    outer.indices[0] = 0, outer.indices[1] = 1, outer.indices[2] = 2, outer.indices[3] = -2;
    for (int32_t& n : outer.neighbours)
        n = kCellBelow;
    outer.matrix[8] = 1.0f;
    outer.offsets[1] = 1.0f;
    data.m_Tetrahedra.push_back(outer);
    for (int32_t i = 0; i < 5; ++i)
    {
        SphericalHarmonicsL2 sh;
        for (float& k : sh.sh)
            k = 10.0f * float(i + 1);
        probes.m_BakedCoefficients.push_back(sh);
    }
}

float BlendedConstant(const int32_t* indices, const Vector4f& weights, int32_t count)
{
    float sum = 0.0f;
    for (int32_t k = 0; k < count; ++k)
        sum += (&weights.x)[k] * 10.0f * float(indices[k] + 1);
    return sum;
}
} // namespace probetest
