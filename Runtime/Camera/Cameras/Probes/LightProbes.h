// The scene's light probes: points storing incoming light as SH, a tetrahedralisation over them
// (inner cells of four probes, outer cells of a hull face extruded along the probes' hull rays),
// the probe sets the realtime GI hands coefficients to, and the realtime coefficients themselves.
// No class loads probe data here: the lightmap settings hold a record that callers supply.
#pragma once

#include <cstdint>

#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/dynamic_array.h"

struct Tetrahedron
{
    // An outer cell has its hull face's probes first and a negative fourth index: -1 solves the
    // extrusion as a cubic, any other negative value as a quadratic.
    int32_t indices[4];
    // The cell across the face opposite each corner.
    int32_t neighbours[4];
    // The k-th value is a dot product with (m_k, m_k+3, m_k+6).
    float matrix[9];
    // Outer cells: the constant terms of the extrusion polynomial.
    float offsets[3];
};

struct ProbeSetInfo
{
    Hash128 hash;
    int32_t firstProbe = 0;
    int32_t probeCount = 0;
};

// Per probe: the baked light whose shadow it stores, and how much of that light reaches it.
struct ProbeOcclusion
{
    int32_t occludingLight = -1;
    float occlusion = 1.0f;
};

struct LightProbeData
{
    dynamic_array<Tetrahedron> m_Tetrahedra;
    dynamic_array<Vector3f> m_HullRays;
    dynamic_array<ProbeSetInfo> m_ProbeSets;
    dynamic_array<Vector3f> m_Positions;

    int32_t GetProbeCount() const { return int32_t(m_Positions.size()); }
    // Walks from the hint's cell towards the position; the hint ends at the last cell examined,
    // whose weights are returned. A hint outside the cells starts at cell 0.
    void FindTetrahedron(const Vector3f& position, int32_t& hint, Vector4f& weights, float& t) const;
    // The weights of an outer cell: (0, 0, 0, -1) on the inner side of its face.
    void SolveOuterCell(const Tetrahedron& cell, const Vector3f& position, Vector4f& weights, float& t) const;
};

class LightProbes
{
public:
    struct ProbeSetIndexEntry
    {
        Hash128 key;
        ProbeSetInfo info;
    };

    LightProbeData m_Data;
    dynamic_array<SphericalHarmonicsL2> m_BakedCoefficients;
    dynamic_array<ProbeOcclusion> m_BakedLightOcclusion;
    dynamic_array<ProbeSetIndexEntry> m_ProbeSetIndex;

    void RebuildProbeSetIndex();
    // The set's first probe index, or -1.
    int32_t FindProbeSet(const Hash128& hash) const;
    // Accepted only with one entry per probe (or none for no probes); waits for the device's
    // render jobs before the swap, then tells the lightProbesUpdated callbacks. Not owned.
    void SetRealtimeCoefficients(const SphericalHarmonicsL2* coefficients, size_t count);
    // Forgets the coefficients whatever the probe count (their owner is going).
    void ClearRealtimeCoefficients();
    const SphericalHarmonicsL2* GetRealtimeCoefficients() const { return m_RealtimeCoefficients; }

private:
    const SphericalHarmonicsL2* m_RealtimeCoefficients = nullptr;
};

// The lightmap settings' light probes, or null.
LightProbes* GetLightProbes();
