/*
 * Locates a position in the probe tetrahedralisation and manages the probe-set lookup and the
 * realtime coefficients. FindTetrahedron walks from cell to cell, using matrix products for inner
 * cells and SolveOuterCell, with its polynomial solvers, for outer ones. RebuildProbeSetIndex must
 * run after the probe sets change, since FindProbeSet searches its sorted copy. Changes of the
 * realtime coefficients wait for pending jobs, swap the pointer and then tell the callbacks, so
 * listeners see the new state.
 */
#include "Runtime/Camera/Cameras/Probes/LightProbes.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace lightprobes
{
float DotColumn(const Tetrahedron& cell, int32_t k, const Vector3f& v)
{
    return v.x * cell.matrix[k] + v.y * cell.matrix[k + 3] + v.z * cell.matrix[k + 6];
}

// Real cube root with its sign kept.
double SignedCubeRoot(double value)
{
    // std::pow gives NaN for a negative base with a fractional exponent, hence the absolute value.
    const double root = std::pow(std::fabs(value), 1.0 / 3.0);
    return value < 0.0 ? -root : root;
}

// The extrusion t of t³ + u t² + v t + w = 0.
double SolveCubic(double u, double v, double w)
{
    // Substituting t = s - a removes the square term and leaves s³ + 3b s + 2d = 0; the sign of
    // disc tells one real root from three.
    const double a = u / 3.0;
    const double b = v / 3.0 - a * a;
    const double d = a * a * a - a * v / 2.0 + w / 2.0;
    const double disc = b * b * b + d * d;
    if (disc >= 0.0)
    {
        double t = SignedCubeRoot(std::sqrt(disc) - d);
        // t is 0 only when b is too, and b / t would be 0 / 0: the root is then the other
        // cube root's alone.
        if (t == 0.0)
            return SignedCubeRoot(-std::sqrt(disc) - d) - a;
        // The two cube roots multiply to -b, so the second is -b / t.
        return t - a - b / t;
    }
    // Three real roots: b is negative here, so r is real and above zero. theta / 3 is at most 60
    // degrees, which selects the largest root: u = -6, v = 11, w = -6 has roots 1, 2 and 3 and
    // gives 3.
    const double r = std::sqrt(-b * b * b);
    const double theta = std::acos(std::clamp(-d / r, -1.0, 1.0));
    const double root = std::pow(r, 1.0 / 3.0);
    return (root - b / root) * std::cos(theta / 3.0) - a;
}

// The extrusion t of u t² + v t + w = 0.
double SolveQuadratic(double u, double v, double w)
{
    // Nearly no square term: solved as a line, or 0 when the slope vanishes too.
    if (std::fabs(u) < 1e-5)
        return std::fabs(v) > 1e-5 ? -w / v : 0.0;
    const double disc = v * v - 4.0 * u * w;
    // For positive u this is the larger root: u = 1, v = -3, w = 2 gives (1 + 3) / 2 = 2. Without
    // a real root the extrusion is 0.
    return disc < 0.0 ? 0.0 : (std::sqrt(disc) - v) / (2.0 * u);
}

bool IsProbe(const LightProbeData& data, int32_t index)
{
    // The hull rays are checked as well as the positions, because SolveOuterCell indexes both
    // arrays with the same number.
    return index >= 0 && index < data.GetProbeCount() && index < int32_t(data.m_HullRays.size());
}
} // namespace lightprobes

void LightProbeData::SolveOuterCell(const Tetrahedron& cell, const Vector3f& p, Vector4f& weights, float& t) const
{
    using namespace lightprobes;
    const Vector3f& a = m_Positions[cell.indices[0]];
    const Vector3f& b = m_Positions[cell.indices[1]];
    const Vector3f& c = m_Positions[cell.indices[2]];
    const float side = Dot(p - a, Cross(c - a, b - a));
    // Behind the face, the fourth weight of -1 is the smallest, so FindTetrahedron steps through
    // the face to neighbours[3].
    if (side < 0.0f)
    {
        weights = Vector4f(0.0f, 0.0f, 0.0f, -1.0f);
        t = side;
        return;
    }
    const double u = double(cell.offsets[0]) + DotColumn(cell, 0, p);
    const double v = double(cell.offsets[1]) + DotColumn(cell, 1, p);
    const double w = double(cell.offsets[2]) + DotColumn(cell, 2, p);
    // t is how far the face's corners slide along their hull rays until the triangle's plane
    // contains p; the weights are then barycentric in that triangle.
    t = float(cell.indices[3] == -1 ? SolveCubic(u, v, w) : SolveQuadratic(u, v, w));
    const Vector3f barycentric = ComputeTriangleBarycentric(a + m_HullRays[cell.indices[0]] * t, b + m_HullRays[cell.indices[1]] * t,
                                                            c + m_HullRays[cell.indices[2]] * t, p);
    weights = Vector4f(barycentric.x, barycentric.y, barycentric.z, 0.0f);
}

void LightProbeData::FindTetrahedron(const Vector3f& position, int32_t& hint, Vector4f& weights, float& t) const
{
    using namespace lightprobes;
    const int32_t n = int32_t(m_Tetrahedra.size());
    if (hint < 0 || hint >= n)
        hint = 0;
    weights = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    t = 0.0f;
    if (n == 0)
        return;
    int32_t oneBack = -1;
    int32_t twoBack = -1;
    // At most one step per cell, so bad neighbour data cannot loop for ever. A walk cut short can
    // return negative weights.
    for (int32_t step = 0; step < n; ++step)
    {
        const int32_t c = hint;
        const Tetrahedron& cell = m_Tetrahedra[c];
        const bool outer = cell.indices[3] < 0;
        // Supplied data naming probes that do not exist ends the walk where it stands.
        if (!IsProbe(*this, cell.indices[0]) || !IsProbe(*this, cell.indices[1]) || !IsProbe(*this, cell.indices[2]) ||
            (!outer && !IsProbe(*this, cell.indices[3])))
            return;
        if (outer)
            SolveOuterCell(cell, position, weights, t);
        else
        {
            // Measured from the fourth probe: at that probe d is zero and the weights are (0, 0,
            // 0, 1).
            const Vector3f d = position - m_Positions[cell.indices[3]];
            weights.x = DotColumn(cell, 0, d);
            weights.y = DotColumn(cell, 1, d);
            weights.z = DotColumn(cell, 2, d);
            weights.w = 1.0f - weights.x - weights.y - weights.z;
        }
        if (weights.x >= 0.0f && weights.y >= 0.0f && weights.z >= 0.0f && weights.w >= 0.0f)
            return;
        // Going 5, 6, 5 means two cells send the position back and forth, as rounding on a shared
        // face can cause; the walk settles for the current one.
        if (c == twoBack)
            return;
        twoBack = oneBack;
        oneBack = c;
        // The most negative weight belongs to the corner whose opposite face the position lies
        // furthest beyond in barycentric terms, so the walk leaves there. Ties go to the later
        // corner.
        int32_t corner = 3;
        if (weights.x < weights.y && weights.x < weights.z && weights.x < weights.w)
            corner = 0;
        else if (weights.y < weights.z && weights.y < weights.w)
            corner = 1;
        else if (weights.z < weights.w)
            corner = 2;
        const int32_t next = cell.neighbours[corner];
        // A neighbour outside the cells stops the walk with this cell's weights.
        if (next < 0 || next >= n || step + 1 == n)
            return;
        hint = next;
    }
}

void LightProbes::RebuildProbeSetIndex()
{
    m_ProbeSetIndex.clear();
    for (const ProbeSetInfo& info : m_Data.m_ProbeSets)
        m_ProbeSetIndex.push_back(ProbeSetIndexEntry{info.hash, info});
    // FindProbeSet's binary search relies on this order by hash.
    std::sort(m_ProbeSetIndex.begin(), m_ProbeSetIndex.end(),
              [](const ProbeSetIndexEntry& a, const ProbeSetIndexEntry& b) { return a.key < b.key; });
}

int32_t LightProbes::FindProbeSet(const Hash128& hash) const
{
    const ProbeSetIndexEntry* found = std::lower_bound(m_ProbeSetIndex.begin(), m_ProbeSetIndex.end(), hash,
                                                       [](const ProbeSetIndexEntry& entry, const Hash128& key) { return entry.key < key; });
    return found != m_ProbeSetIndex.end() && found->key == hash ? found->info.firstProbe : -1;
}

void LightProbes::SetRealtimeCoefficients(const SphericalHarmonicsL2* coefficients, size_t count)
{
    const size_t probeCount = size_t(m_Data.GetProbeCount());
    // Null is accepted just when there are no probes; otherwise the count must match, since
    // readers index the array by probe.
    const bool accepted = coefficients != nullptr ? count == probeCount : probeCount == 0;
    if (!accepted)
        return;
    // Render jobs may still read the old array.
    GfxDevice::WaitForPendingJobsGlobal();
    m_RealtimeCoefficients = coefficients;
    GetEngineCallbackRegistry().lightProbesUpdated.Invoke();
}

void LightProbes::ClearRealtimeCoefficients()
{
    // Nothing to drop, so neither the wait nor the callbacks are needed.
    if (m_RealtimeCoefficients == nullptr)
        return;
    GfxDevice::WaitForPendingJobsGlobal();
    m_RealtimeCoefficients = nullptr;
    GetEngineCallbackRegistry().lightProbesUpdated.Invoke();
}

LightProbes* GetLightProbes()
{
    LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->GetLightProbes() : nullptr;
}
