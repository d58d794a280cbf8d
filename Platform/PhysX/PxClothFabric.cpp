/*
 * Turns a triangle mesh into the distance constraints and tethers that cloths share.
 * PxClothFabricCreate has the description validated first, because the helpers that read points,
 * weights and indices through raw strides check nothing themselves. It then gathers the edges in
 * an ordered map, noting the corners that face each one and how often it is a triangle's longest
 * side. That map decides the phase of each edge and its bending pair, and the geodesic tether
 * search walks the same map as its graph.
 */
#include "Platform/PhysX/PxClothFabric.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <queue>
#include <utility>

#include "Platform/PhysX/PxPhysics.h"

namespace physx
{
namespace
{
// Particle numbers are stored as PxU16, so 65536 points is the most that fits: the highest index
// is then 65535.
constexpr PxU32 kFabricMaxParticles = 65536;
// An edge within 45 degrees of gravity stretches vertically.
constexpr float kFabricVerticalCosine = 0.70710678f;

const PxVec3& FabricPoint(const PxClothMeshDesc& desc, PxU32 index)
{
    // The stride counts bytes, hence the byte pointer; the index is widened first so that the
    // product is not formed in 32 bits.
    return *reinterpret_cast<const PxVec3*>(static_cast<const PxU8*>(desc.points.data) + size_t(index) * desc.points.stride);
}

float FabricInvMass(const PxClothMeshDesc& desc, PxU32 index)
{
    if (desc.invMasses.data == nullptr)
        return 1.0f;
    return *reinterpret_cast<const float*>(static_cast<const PxU8*>(desc.invMasses.data) + size_t(index) * desc.invMasses.stride);
}

PxU32 FabricIndex(const PxClothMeshDesc& desc, PxU32 triangle, PxU32 corner)
{
    const PxU8* base = static_cast<const PxU8*>(desc.triangles.data) + size_t(triangle) * desc.triangles.stride;
    if ((desc.flags & kPxMesh16BitIndices) != 0)
        return reinterpret_cast<const PxU16*>(base)[corner];
    return reinterpret_cast<const PxU32*>(base)[corner];
}

// The phases are built in this order; empty ones are dropped at the end.
constexpr PxClothFabricPhaseType kFabricPhaseOrder[] = {PxClothFabricPhaseType::kVertical, PxClothFabricPhaseType::kHorizontal,
                                                        PxClothFabricPhaseType::kShearing, PxClothFabricPhaseType::kBending};

PxU32 FabricPhaseSlot(PxClothFabricPhaseType type)
{
    // The slot is an index into the phase list only while that list still holds every type in
    // build order, so it must not be used once empty phases are erased.
    return PxU32(std::find(std::begin(kFabricPhaseOrder), std::end(kFabricPhaseOrder), type) - std::begin(kFabricPhaseOrder));
}

using FabricEdge = std::pair<PxU32, PxU32>;

FabricEdge FabricMakeEdge(PxU32 a, PxU32 b)
{
    // Two triangles sharing an edge may name its ends in either order; putting the smaller index
    // first gives both the same key, so (7, 3) and (3, 7) meet at (3, 7).
    return a < b ? FabricEdge(a, b) : FabricEdge(b, a);
}

struct FabricEdgeInfo
{
    // Corners facing the edge, one per triangle bordering it (the first two kept).
    PxU32 opposite[2] = {0, 0};
    // Keeps counting past two, unlike opposite, because the shearing test compares longest with
    // the full number of triangles.
    PxU32 triangles = 0;
    // Triangles in which this edge is the longest side.
    PxU32 longest = 0;
};

float FabricDistance(const PxClothMeshDesc& desc, PxU32 a, PxU32 b)
{
    return (FabricPoint(desc, a) - FabricPoint(desc, b)).magnitude();
}

// Each free particle's nearest fixed particle: along the edges (Dijkstra from every fixed
// particle at once) or in a straight line.
PxClothFabric::TetherList FabricTethers(const PxClothMeshDesc& desc, const std::map<FabricEdge, FabricEdgeInfo>& edges, bool geodesic)
{
    const PxU32 count = desc.points.count;
    PxClothFabric::TetherList tethers;
    std::vector<PxU32> fixed;
    // The negated test also counts a negative or NaN weight as fixed; the final loop uses the same
    // comparison, so no particle is both anchor and tethered.
    for (PxU32 i = 0; i < count; ++i)
        if (!(FabricInvMass(desc, i) > 0.0f))
            fixed.push_back(i);
    if (fixed.empty())
        return tethers;
    // Infinity marks a particle not reached yet. It remains for a piece of mesh with no fixed
    // particle of its own, which then gets no geodesic tether.
    std::vector<float> distance(count, std::numeric_limits<float>::infinity());
    std::vector<PxU32> anchor(count, 0);
    if (geodesic)
    {
        std::vector<std::vector<PxU32>> neighbours(count);
        for (const auto& [edge, info] : edges)
        {
            neighbours[edge.first].push_back(edge.second);
            neighbours[edge.second].push_back(edge.first);
        }
        using Entry = std::pair<float, PxU32>;
        // std::greater puts the smallest distance on top, which the search needs to settle
        // particles in order of distance.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        for (PxU32 f : fixed)
        {
            distance[f] = 0.0f;
            anchor[f] = f;
            open.push(Entry(0.0f, f));
        }
        while (!open.empty())
        {
            const auto [d, at] = open.top();
            open.pop();
            // Improving a distance pushes a new entry and leaves the old one queued, so an entry
            // longer than the recorded distance is outdated and skipped.
            if (d > distance[at])
                continue;
            for (PxU32 next : neighbours[at])
            {
                const float through = d + FabricDistance(desc, at, next);
                if (through < distance[next])
                {
                    distance[next] = through;
                    // The anchor is passed along the path. With particle 0 fixed, edge 0-1 of
                    // length 1 and edge 1-2 of length 2, particle 2 ends with anchor 0 and length
                    // 3.
                    anchor[next] = anchor[at];
                    open.push(Entry(through, next));
                }
            }
        }
    }
    else
        for (PxU32 i = 0; i < count; ++i)
            for (PxU32 f : fixed)
            {
                const float d = FabricDistance(desc, i, f);
                // On equal distances the fixed particle with the lower index stays the anchor.
                if (d < distance[i])
                {
                    distance[i] = d;
                    anchor[i] = f;
                }
            }
    for (PxU32 i = 0; i < count; ++i)
        if (FabricInvMass(desc, i) > 0.0f && std::isfinite(distance[i]))
            tethers.push_back(PxClothFabric::Tether{PxU16(i), PxU16(anchor[i]), distance[i]});
    return tethers;
}
}

bool PxClothMeshDesc::isValid() const
{
    // These size and stride checks must come before the loops below, which already read through
    // the pointers.
    if (points.data == nullptr || points.count == 0 || points.count > kFabricMaxParticles || points.stride < sizeof(PxVec3))
        return false;
    if (invMasses.data != nullptr && (invMasses.count != points.count || invMasses.stride < sizeof(float)))
        return false;
    if (triangles.count != 0 && (triangles.data == nullptr || triangles.stride < 3 * ((flags & kPxMesh16BitIndices) != 0 ? 2u : 4u)))
        return false;
    for (PxU32 i = 0; i < points.count; ++i)
        if (!FabricPoint(*this, i).isFinite())
            return false;
    for (PxU32 t = 0; t < triangles.count; ++t)
        for (PxU32 c = 0; c < 3; ++c)
            if (FabricIndex(*this, t, c) >= points.count)
                return false;
    return true;
}

PxClothFabric::PxClothFabric(PxPhysics& physics, PxU32 particleCount, PhaseList phases, TetherList tethers)
    : PxRefCounted(physics), m_ParticleCount(particleCount), m_Phases(std::move(phases)), m_Tethers(std::move(tethers))
{
}

PxClothFabricPhaseType PxClothFabric::getPhaseType(PxU32 phase) const
{
    return phase < m_Phases.size() ? m_Phases[phase].type : PxClothFabricPhaseType::kInvalid;
}

PxClothFabric* PxClothFabricCreate(PxPhysics& physics, const PxClothMeshDesc& desc, const PxVec3& gravityDirection, bool useGeodesicTether)
{
    if (!desc.isValid())
    {
        physics.getFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                                      "PxClothFabricCreate: the mesh description is not valid");
        return nullptr;
    }
    std::map<FabricEdge, FabricEdgeInfo> edges;
    for (PxU32 t = 0; t < desc.triangles.count; ++t)
    {
        const PxU32 corners[3] = {FabricIndex(desc, t, 0), FabricIndex(desc, t, 1), FabricIndex(desc, t, 2)};
        // A triangle that repeats a corner would add an edge from a particle to itself, so it
        // contributes nothing.
        if (corners[0] == corners[1] || corners[1] == corners[2] || corners[0] == corners[2])
            continue;
        PxU32 longestSide = 0;
        // Starting below zero lets the first side win even at length 0. Ties keep the earlier
        // side, so each triangle marks exactly one longest side.
        float longestLength = -1.0f;
        for (PxU32 side = 0; side < 3; ++side)
        {
            const float length = FabricDistance(desc, corners[side], corners[(side + 1) % 3]);
            if (length > longestLength)
            {
                longestLength = length;
                longestSide = side;
            }
        }
        for (PxU32 side = 0; side < 3; ++side)
        {
            FabricEdgeInfo& info = edges[FabricMakeEdge(corners[side], corners[(side + 1) % 3])];
            // The facing corner is the one not on the side: side 1 joins corners 1 and 2, and (1 +
            // 2) % 3 gives corner 0.
            if (info.triangles < 2)
                info.opposite[info.triangles] = corners[(side + 2) % 3];
            ++info.triangles;
            if (side == longestSide)
                ++info.longest;
        }
    }

    const float gravityLength = gravityDirection.magnitude();
    // Normalised so that the dot product with a unit edge is a cosine; a zero gravity direction
    // falls back to negative y.
    const PxVec3 down = gravityLength > 0.0f ? gravityDirection * (1.0f / gravityLength) : PxVec3(0.0f, -1.0f, 0.0f);
    PxClothFabric::PhaseList phases;
    for (PxClothFabricPhaseType type : kFabricPhaseOrder)
        phases.push_back(PxClothFabric::Phase{type, PxClothFabric::ConstraintList()});
    std::map<FabricEdge, bool> bendingPairs;
    for (const auto& [edge, info] : edges)
    {
        const float length = FabricDistance(desc, edge.first, edge.second);
        PxClothFabricPhaseType type = PxClothFabricPhaseType::kShearing;
        // In a unit square cut in two, the diagonal (1.414) is longest in both triangles, so 2 < 2
        // fails and it stays shearing; a side has 0 < 1 and goes on to the gravity test.
        if (info.longest < info.triangles)
        {
            const PxVec3 direction = (FabricPoint(desc, edge.second) - FabricPoint(desc, edge.first)) * (length > 0.0f ? 1.0f / length : 0.0f);
            // The absolute value makes the order of the edge's ends irrelevant. An edge of length
            // 0 has a zero direction and so counts as horizontal.
            type = std::fabs(direction.dot(down)) >= kFabricVerticalCosine ? PxClothFabricPhaseType::kVertical : PxClothFabricPhaseType::kHorizontal;
        }
        phases[FabricPhaseSlot(type)].constraints.push_back(PxClothFabric::Constraint{{PxU16(edge.first), PxU16(edge.second)}, length});
        // Different edges can face the same two corners; emplace succeeds only for the first, so a
        // pair is not constrained twice.
        if (info.triangles >= 2 && info.opposite[0] != info.opposite[1] &&
            bendingPairs.emplace(FabricMakeEdge(info.opposite[0], info.opposite[1]), true).second)
            phases[FabricPhaseSlot(PxClothFabricPhaseType::kBending)].constraints.push_back(PxClothFabric::Constraint{{PxU16(info.opposite[0]), PxU16(info.opposite[1])},
                                                       FabricDistance(desc, info.opposite[0], info.opposite[1])});
    }
    phases.erase(std::remove_if(phases.begin(), phases.end(), [](const PxClothFabric::Phase& phase) { return phase.constraints.empty(); }), phases.end());
    PxClothFabric* fabric = PxNew<PxClothFabric>("PxClothFabric", physics, desc.points.count, std::move(phases),
                                                 FabricTethers(desc, edges, useGeodesicTether));
    physics.addRefCounted(*fabric);
    return fabric;
}
}
