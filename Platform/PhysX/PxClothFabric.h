// A cloth's fabric: the distance constraints made from a triangle mesh, grouped in phases by
// kind (vertical and horizontal stretch, shearing across a quad, bending across an edge), with
// their rest lengths, and the tethers that tie every free particle to its nearest fixed one.
// Made once from the mesh; the cloths built on it hold a reference.
#pragma once

#include <vector>

#include "Platform/PhysX/PxCooking.h"
#include "Platform/PhysX/PxMesh.h"

namespace physx
{
// Points (PxVec3 at the stride), inverse masses (floats at the stride, one per point; none means
// all free), triangles (three indices, 16-bit with kPxMesh16BitIndices, else 32-bit).
struct PxClothMeshDesc
{
    PxBoundedData points;
    PxBoundedData invMasses;
    PxBoundedData triangles;
    PxU32 flags = 0;

    bool isValid() const;
};

enum class PxClothFabricPhaseType : PxU32
{
    kInvalid = 0,
    kVertical = 1,
    kHorizontal = 2,
    kBending = 3,
    kShearing = 4,
};

class PxClothFabric : public PxRefCounted
{
public:
    struct Constraint
    {
        PxU16 particles[2];
        float restLength;
    };
    using ConstraintList = std::vector<Constraint, PxAllocator<Constraint>>;
    struct Phase
    {
        PxClothFabricPhaseType type;
        ConstraintList constraints;
    };
    struct Tether
    {
        PxU16 particle;
        PxU16 anchor;
        float length;
    };
    using PhaseList = std::vector<Phase, PxAllocator<Phase>>;
    using TetherList = std::vector<Tether, PxAllocator<Tether>>;

    PxClothFabric(PxPhysics& physics, PxU32 particleCount, PhaseList phases, TetherList tethers);

    PxU32 getNbParticles() const { return m_ParticleCount; }
    // Phases without constraints are left out.
    PxU32 getNbPhases() const { return PxU32(m_Phases.size()); }
    PxClothFabricPhaseType getPhaseType(PxU32 phase) const;
    PxU32 getNbTethers() const { return PxU32(m_Tethers.size()); }

    // --- The layer's own use ---
    const PhaseList& getPhases() const { return m_Phases; }
    const TetherList& getTethers() const { return m_Tethers; }

private:
    PxU32 m_ParticleCount;
    PhaseList m_Phases;
    TetherList m_Tethers;
};

// The fabric of the mesh: an edge more along gravityDirection than across it is vertical, else
// horizontal, and an edge that is the longest side of every triangle it borders is shearing;
// the two corners facing an edge shared by two triangles are a bending pair. Tethers measure
// along the mesh's edges (geodesic) or straight. Null, after a report, for a description that
// is not valid (no points, more than 65,536, an index beyond them, a non-finite point).
PxClothFabric* PxClothFabricCreate(PxPhysics& physics, const PxClothMeshDesc& desc, const PxVec3& gravityDirection,
                                   bool useGeodesicTether = true);
}
