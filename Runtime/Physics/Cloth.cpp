/*
 * Runs one skinned mesh as a PhysX cloth and writes the result back into the renderer's vertex
 * buffers. Initialize welds the mesh into particles and creates the fabric and the cloth; each
 * frame UpdateFromSkin turns the skinned vertices into constraints and keeps the buffer pointers,
 * and ReadBack, meant to run after the scene has stepped, fills those buffers. Both directions go
 * through m_Remap, which gives the particle of each mesh vertex. The parameter setters store their
 * value even with no kit cloth, and ApplyParameters sends the stored values to a new one. Live
 * records sit in one list, so that all of them can be told when the cloth scene goes away.
 */
#include "Runtime/Physics/Cloth.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysX/PxCloth.h"
#include "Platform/PhysX/PxClothFabric.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxScene.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsMeshServices.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// The largest float, equal to the default in ClothConstrainCoefficients, so an untouched limit
// reads as no limit.
constexpr float kClothInfinity = 3.4028235e38f;
constexpr float kClothNormalEpsilon = 1e-5f;
const char* const kClothNotNegative = "value must be greater than or equal to 0";
const char* const kClothAtMostOne = "value must be smaller than or equal to 1";
const char* const kClothPositive = "value must be greater than 0";
const char* const kClothAtLeastOne = "value must be greater than or equal to 1";

// The list head is made on first use and linked to itself once, while its next pointer is still
// null, so a record can join whatever the order of static initialisation.
ListElement& ClothLiveRecords()
{
    static ListElement s_Records;
    if (s_Records.next == nullptr)
        MakeEmptyList(s_Records);
    return s_Records;
}

float ClothCheckUnit(float value)
{
    if (value < 0.0f)
    {
        ErrorString(kClothNotNegative);
        return 0.0f;
    }
    if (value > 1.0f)
    {
        ErrorString(kClothAtMostOne);
        return 1.0f;
    }
    return value;
}

float ClothCheckNotNegative(float value)
{
    if (value < 0.0f)
    {
        ErrorString(kClothNotNegative);
        return 0.0f;
    }
    return value;
}

// The strict comparison makes the largest float count as unlimited along with infinity and NaN:
// 0.5 is finite, the default limit of 3.4028235e38 is not.
bool ClothIsFinite(float value)
{
    return value < kClothInfinity && std::isfinite(value);
}

// The stride is in bytes, hence the step through a byte pointer: index 2 at stride 24 is 48 bytes
// past the base.
Vector3f& ClothVertexAt(float* base, uint32_t stride, uint32_t index)
{
    return *reinterpret_cast<Vector3f*>(reinterpret_cast<uint8_t*>(base) + size_t(index) * stride);
}

// Position and rotation only. The pose carries no scale, which is why Initialize multiplies the
// scale into the particles themselves.
physx::PxTransform ClothPose(const Transform& transform)
{
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    return physx::PxTransform(ToPx(position), ToPx(rotation));
}
}

// The cross products are summed before any normalising, and their length is twice the triangle's
// area, so large triangles weigh more. The triangle (0,0,0), (1,0,0), (0,1,0) adds (0,0,1) to each
// of its corners. Left-over indices that make no full triangle are ignored.
void ComputeClothNormals(const Vector3f* vertices, uint32_t count, const uint16_t* triangles, uint32_t indexCount, Vector3f* normals)
{
    std::fill(normals, normals + count, Vector3f(0, 0, 0));
    for (uint32_t i = 0; i + 2 < indexCount; i += 3)
    {
        const uint16_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // A triangle naming a vertex outside the array is skipped whole, before anything is read
        // or written through its indices.
        if (a >= count || b >= count || c >= count)
            continue;
        const Vector3f n = Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const float length = Magnitude(normals[i]);
        normals[i] = length > kClothNormalEpsilon ? normals[i] / length : Vector3f(0, 0, 0);
    }
}

// Only joins the live list; no kit object is made yet. The first UpdateFromSkin finds a mesh that
// differs from the empty m_Mesh and calls Initialize.
Cloth::Cloth(GameObject& gameObject)
    : m_GameObject(&gameObject), m_Vertices(kMemPhysics), m_Triangles(kMemPhysics), m_Remap(kMemPhysics), m_Normals(kMemPhysics),
      m_Coefficients(kMemPhysics), m_SphereColliders(kMemPhysics), m_CapsuleColliders(kMemPhysics), m_UniqueSpheres(kMemPhysics),
      m_Capsules(kMemPhysics), m_SphereCentres(kMemPhysics), m_SphereRadii(kMemPhysics)
{
    m_LiveNode.InsertBefore(ClothLiveRecords());
}

// The node must leave the list here, or ForgetAllClothScenes would later walk into a destroyed
// record.
Cloth::~Cloth()
{
    Release();
    m_LiveNode.RemoveFromList();
}

// The mesh, the vertex count and the coefficients are left alone, so the rebuild sees the same
// mesh with the same count and keeps the coefficients. With the output pointers null, ReadBack
// does nothing until the next update.
void Cloth::ForgetAllClothScenes()
{
    ListElement& records = ClothLiveRecords();
    for (ListElement* at = records.next; at != &records; at = at->next)
    {
        Cloth& cloth = *static_cast<ListNode<Cloth>*>(at)->owner;
        // The scene frees its actors; the fabric the record made is its own to release.
        cloth.m_Cloth = nullptr;
        cloth.m_ClothScene = nullptr;
        // The next update builds the cloth again in a new scene.
        cloth.m_SceneLost = true;
        cloth.m_OutputPositions = cloth.m_OutputNormals = nullptr;
        if (cloth.m_Fabric != nullptr)
            cloth.m_Fabric->release();
        cloth.m_Fabric = nullptr;
    }
}

// Looked up afresh on each call, so a game object or renderer that has gone gives null instead of
// a stale pointer.
SkinnedMeshRenderer* Cloth::GetRenderer() const
{
    GameObject* gameObject = m_GameObject;
    return gameObject != nullptr ? gameObject->QueryComponent<SkinnedMeshRenderer>() : nullptr;
}

Transform* Cloth::GetRendererTransform() const
{
    SkinnedMeshRenderer* renderer = GetRenderer();
    return renderer != nullptr ? renderer->GetActualRootBone() : nullptr;
}

// The cloth is released before the fabric it was created from. Parameters, colliders, coefficients
// and m_Mesh survive for a later Initialize; the vertex count of 0 makes the next UpdateFromSkin
// build again if the mesh has vertices.
void Cloth::Release()
{
    if (m_Cloth != nullptr)
        m_Cloth->release();
    m_Cloth = nullptr;
    if (m_Fabric != nullptr)
        m_Fabric->release();
    m_Fabric = nullptr;
    m_ClothScene = nullptr;
    // Cleared only when the renderer is bound to this record, so releasing one record does not
    // unbind another that has taken its place.
    if (SkinnedMeshRenderer* renderer = GetRenderer(); renderer != nullptr && renderer->GetCloth() == this)
        renderer->SetCloth(nullptr);
    m_ParticleCount = 0;
    m_VertexCount = 0;
    m_OutputPositions = m_OutputNormals = nullptr;
}

// Can be called again at any time, since it releases the old cloth first. Each early return leaves
// m_Cloth null, and UpdateFromSkin and ReadBack then have no effect.
void Cloth::Initialize()
{
    // The release forgets the vertex count; the coefficients are kept against the one before.
    const uint32_t previousVertexCount = m_VertexCount;
    Release();
    m_SceneLost = false;
    SkinnedMeshRenderer* renderer = GetRenderer();
    if (renderer == nullptr)
    {
        ErrorStringObject("Cannot initialize Cloth: Missing SkinnedMeshRenderer component", m_GameObject.GetInstanceID());
        return;
    }
    // Bound before the steps that can fail, so a record whose start fails stays bound until
    // Release.
    renderer->SetCloth(this);
    Mesh* mesh = renderer->GetMesh();
    Transform* transform = GetRendererTransform();
    // Leaving here keeps the vertex count at 0, so with a mesh but no root transform the start is
    // tried again at later updates.
    if (mesh == nullptr || transform == nullptr)
        return;
    m_LastPosition = transform->GetPosition();
    // Coefficients are indexed by particle and mean nothing on another mesh. A Release called from
    // outside also sets the earlier count to 0, so they are dropped after that too.
    if (m_Mesh.GetInstanceID() != mesh->GetInstanceID() || previousVertexCount != mesh->GetVertexCount())
        m_Coefficients.clear();
    m_Mesh = mesh;
    // Counted now, so that a failed start is tried again only when the mesh changes.
    m_VertexCount = mesh->GetVertexCount();

    if (!ExtractCollisionMesh(*mesh, m_Vertices, m_Triangles, m_Remap))
    {
        ErrorStringObject("Cannot initialize Cloth: Unable to extract collision mesh", m_GameObject.GetInstanceID());
        return;
    }
    // Drops triangles that welding has collapsed onto a shared corner. The last triangle is copied
    // over the bad one and t stays put, so the moved one is tested as well: with 9 indices and a
    // bad triangle at 3, indices 6 to 8 move to 3 to 5, the size becomes 6 and slot 3 is tested
    // again. Triangle order is not kept.
    for (size_t t = 0; t + 2 < m_Triangles.size();)
    {
        const uint16_t a = m_Triangles[t], b = m_Triangles[t + 1], c = m_Triangles[t + 2];
        if (a != b && b != c && a != c)
        {
            t += 3;
            continue;
        }
        const size_t last = m_Triangles.size() - 3;
        std::copy(m_Triangles.begin() + last, m_Triangles.end(), m_Triangles.begin() + t);
        m_Triangles.resize_uninitialized(last);
    }
    const uint32_t particleCount = uint32_t(m_Vertices.size());
    m_Normals.resize_uninitialized(particleCount);
    ComputeClothNormals(m_Vertices.data(), particleCount, m_Triangles.data(), uint32_t(m_Triangles.size()), m_Normals.data());

    physx::PxScene* scene = GetPhysicsManager().CreateClothScene();
    physx::PxPhysics* physics = GetPxPhysics();
    if (scene == nullptr || physics == nullptr)
        return;
    // The fabric is built from vertices in the root's frame, so gravity is turned into that frame
    // by the inverse rotation. For a root turned 90 degrees about z, (0, -9.81, 0) becomes (-9.81,
    // 0, 0).
    const Vector3f gravity = RotateVectorByQuat(Conjugate(transform->GetRotation()), FromPx(scene->getGravity()));

    // Existing coefficients are kept and missing ones get the unlimited default.
    m_Coefficients.resize(particleCount, ClothConstrainCoefficients());
    m_HasFixedParticles = false;
    const Matrix4x4f scale(transform->GetWorldScaleMatrix());
    dynamic_array<physx::PxClothParticle> particles(kMemTempAlloc);
    particles.resize_uninitialized(particleCount);
    bool anyFree = false;
    for (uint32_t i = 0; i < particleCount; ++i)
    {
        m_Vertices[i] = scale.MultiplyVector3(m_Vertices[i]);
        // A maximum distance of 0 or less pins the particle by giving it an inverse mass of 0.
        // This is decided only here, so a later change of coefficients does not pin or free a
        // particle until the next Initialize.
        const bool free = m_Coefficients[i].maxDistance > 0.0f;
        particles[i] = physx::PxClothParticle{ToPx(m_Vertices[i]), free ? 1.0f : 0.0f};
        m_HasFixedParticles |= !free;
        anyFree |= free;
    }
    // An empty mesh also ends here, before particles[0] is touched below.
    if (!anyFree)
    {
        LogStringObject("All cloth particles are fixed so the Cloth component is not initialized", m_GameObject.GetInstanceID());
        return;
    }

    physx::PxClothMeshDesc desc;
    // Positions and inverse masses are read from the same interleaved array, so both use the size
    // of a whole particle as their stride. The 16-bit flag must agree with the element type of
    // m_Triangles.
    desc.points = physx::PxBoundedData{&particles[0].pos, sizeof(physx::PxClothParticle), particleCount};
    desc.invMasses = physx::PxBoundedData{&particles[0].invWeight, sizeof(physx::PxClothParticle), particleCount};
    desc.triangles = physx::PxBoundedData{m_Triangles.data(), 3 * sizeof(uint16_t), uint32_t(m_Triangles.size() / 3)};
    desc.flags = physx::kPxMesh16BitIndices;
    m_Fabric = physx::PxClothFabricCreate(*physics, desc, ToPx(gravity), true);
    if (m_Fabric == nullptr)
    {
        ErrorStringObject("Cannot initialize Cloth: Could not create PhysX PxClothFabric", m_GameObject.GetInstanceID());
        return;
    }
    m_Cloth = physics->createCloth(physx::PxTransform(), *m_Fabric, particles.data(), 0);
    if (m_Cloth == nullptr)
    {
        // Without a cloth the fabric has no user, so it is given back at once.
        m_Fabric->release();
        m_Fabric = nullptr;
        return;
    }
    m_Cloth->userData = this;
    m_ParticleCount = particleCount;
    // Needs m_Cloth, which is why it waits until the cloth exists. ApplyParameters below needs it
    // too, and also reads m_HasFixedParticles through the tethers.
    SetupCollision();
    scene->addActor(*m_Cloth);
    m_ClothScene = scene;
    m_OutputPositions = m_OutputNormals = nullptr;
    UpdateBounds();
    ApplyParameters();
}

void Cloth::UpdateBounds()
{
    if (m_Cloth == nullptr)
        return;
    const physx::PxBounds3 bounds = m_Cloth->getWorldBounds(1.0f);
    // Empty bounds are ignored, so the last good ones stay in place here and in the renderer.
    if (bounds.isEmpty())
        return;
    m_Bounds = AABB::FromMinMax(FromPx(bounds.minimum), FromPx(bounds.maximum));
    if (SkinnedMeshRenderer* renderer = GetRenderer())
        renderer->SetClothWorldBounds(m_Bounds);
}

// --- Parameters ---

void Cloth::ApplyStretchStiffness()
{
    if (m_Cloth == nullptr)
        return;
    for (physx::PxClothFabricPhaseType type : {physx::PxClothFabricPhaseType::kVertical, physx::PxClothFabricPhaseType::kHorizontal})
    {
        // The configuration is read first and only its stiffness replaced, so the phase's other
        // settings are kept. Bending has its own setter.
        physx::PxClothStretchConfig config = m_Cloth->getStretchConfig(type);
        config.stiffness = m_StretchingStiffness;
        m_Cloth->setStretchConfig(type, config);
    }
}

void Cloth::ApplyTethers()
{
    // Tethers hold particles to fixed ones, so they get stiffness only when some particle is
    // fixed, whatever the stored wish says.
    if (m_Cloth != nullptr)
        m_Cloth->setTetherConfig(physx::PxClothTetherConfig{m_UseTethers && m_HasFixedParticles ? 1.0f : 0.0f, 1.0f});
}

void Cloth::SetBendingStiffness(float value)
{
    m_BendingStiffness = ClothCheckUnit(value);
    if (m_Cloth == nullptr)
        return;
    physx::PxClothStretchConfig config = m_Cloth->getStretchConfig(physx::PxClothFabricPhaseType::kBending);
    config.stiffness = m_BendingStiffness;
    m_Cloth->setStretchConfig(physx::PxClothFabricPhaseType::kBending, config);
}

void Cloth::SetStretchingStiffness(float value)
{
    if (value <= 0.0f)
    {
        ErrorString(kClothPositive);
        value = 0.0f;
    }
    else if (value > 1.0f)
    {
        ErrorString(kClothAtMostOne);
        value = 1.0f;
    }
    m_StretchingStiffness = value;
    ApplyStretchStiffness();
}

void Cloth::SetUseTethers(bool value)
{
    m_UseTethers = value;
    ApplyTethers();
}

void Cloth::SetUseGravity(bool value)
{
    m_UseGravity = value;
    // The kit's flag turns gravity off, hence the negation.
    if (m_Cloth != nullptr)
        m_Cloth->setActorFlag(physx::kPxActorDisableGravity, !value);
}

void Cloth::SetDamping(float value)
{
    m_Damping = ClothCheckUnit(value);
    if (m_Cloth != nullptr)
        m_Cloth->setDampingCoefficient(physx::PxVec3(m_Damping, m_Damping, m_Damping));
}

void Cloth::SetInertiaScale(float value)
{
    m_InertiaScale = value;
    if (m_Cloth != nullptr)
        m_Cloth->setInertiaScale(value);
}

void Cloth::SetFriction(float value)
{
    m_Friction = ClothCheckUnit(value);
    if (m_Cloth != nullptr)
        m_Cloth->setFrictionCoefficient(m_Friction);
}

void Cloth::SetCollisionMassScale(float value)
{
    m_CollisionMassScale = ClothCheckNotNegative(value);
    if (m_Cloth != nullptr)
        m_Cloth->setCollisionMassScale(m_CollisionMassScale);
}

void Cloth::SetUseContinuousCollision(bool value)
{
    m_UseContinuousCollision = value;
    if (m_Cloth != nullptr)
        m_Cloth->setClothFlag(physx::kPxClothSweptContact, value);
}

void Cloth::SetUseVirtualParticles(bool value)
{
    m_UseVirtualParticles = value;
    if (m_Cloth == nullptr)
        return;
    if (!value)
    {
        // Zero counts take away any virtual particles set before.
        m_Cloth->setVirtualParticles(0, nullptr, 0, nullptr);
        return;
    }
    // One virtual particle in the middle of each triangle.
    const uint32_t triangles = uint32_t(m_Triangles.size() / 3);
    // Four entries per triangle: three particle indices, then an index into the weight table.
    // Triangle 2 fills entries 8 to 11 from m_Triangles 6 to 8. The table has a single row of
    // thirds, so the last entry is 0.
    dynamic_array<physx::PxU32> indices(kMemTempAlloc);
    indices.resize_uninitialized(size_t(triangles) * 4);
    for (uint32_t t = 0; t < triangles; ++t)
    {
        indices[t * 4] = m_Triangles[t * 3];
        indices[t * 4 + 1] = m_Triangles[t * 3 + 1];
        indices[t * 4 + 2] = m_Triangles[t * 3 + 2];
        indices[t * 4 + 3] = 0;
    }
    const physx::PxVec3 weight(0.33333334f, 0.33333334f, 0.33333334f);
    m_Cloth->setVirtualParticles(triangles, indices.data(), 1, &weight);
}

void Cloth::SetSolverFrequency(float value)
{
    if (value < 1.0f)
    {
        ErrorString(kClothAtLeastOne);
        value = 1.0f;
    }
    m_SolverFrequency = value;
    if (m_Cloth != nullptr)
        m_Cloth->setSolverFrequency(value);
}

void Cloth::SetSleepThreshold(float value)
{
    m_SleepThreshold = ClothCheckNotNegative(value);
    if (m_Cloth != nullptr)
        m_Cloth->setSleepLinearVelocity(m_SleepThreshold);
}

// Goes through the public setters, so stored values pass the same checks as new ones.
void Cloth::ApplyParameters()
{
    SetBendingStiffness(m_BendingStiffness);
    SetStretchingStiffness(m_StretchingStiffness);
    SetUseTethers(m_UseTethers);
    SetUseGravity(m_UseGravity);
    SetDamping(m_Damping);
    SetInertiaScale(m_InertiaScale);
    SetFriction(m_Friction);
    SetCollisionMassScale(m_CollisionMassScale);
    SetUseContinuousCollision(m_UseContinuousCollision);
    SetUseVirtualParticles(m_UseVirtualParticles);
    SetSolverFrequency(m_SolverFrequency);
    SetSleepThreshold(m_SleepThreshold);
}

// Expects at least one entry per particle, because UpdateFromSkin indexes the array by particle.
// New distances reach the constraints at the next update.
void Cloth::SetCoefficients(const dynamic_array<ClothConstrainCoefficients>& coefficients)
{
    m_Coefficients = coefficients;
}

// --- Collision ---

void Cloth::SetupCollision()
{
    // Gives each distinct sphere one slot, then two slots to each capsule collider. Pairs (A,B)
    // and (B,C) plus one capsule give A 0, B 1, C 2 and the capsule 3 and 4, so m_Capsules holds
    // 0,1, 1,2, 3,4. This order must match the one in which UpdateCollisionSpheres appends its
    // centres.
    m_UniqueSpheres.clear();
    m_Capsules.clear();
    auto slotOf = [this](int32_t instanceID) {
        const auto found = std::find(m_UniqueSpheres.begin(), m_UniqueSpheres.end(), instanceID);
        if (found != m_UniqueSpheres.end())
            return uint32_t(found - m_UniqueSpheres.begin());
        m_UniqueSpheres.push_back(instanceID);
        return uint32_t(m_UniqueSpheres.size() - 1);
    };
    for (const ClothSphereColliderPair& pair : m_SphereColliders)
    {
        SphereCollider* first = pair.first;
        SphereCollider* second = pair.second;
        const uint32_t firstSlot = first != nullptr ? slotOf(first->GetInstanceID()) : 0;
        const uint32_t secondSlot = second != nullptr ? slotOf(second->GetInstanceID()) : 0;
        // A pair with one collider missing, or the same collider twice, stays a lone sphere. The
        // slot 0 given for a null is never used.
        if (first != nullptr && second != nullptr && first != second)
        {
            m_Capsules.push_back(firstSlot);
            m_Capsules.push_back(secondSlot);
        }
    }
    uint32_t slot = uint32_t(m_UniqueSpheres.size());
    for (const PPtr<CapsuleCollider>& capsule : m_CapsuleColliders)
    {
        if (capsule.Get() == nullptr)
            continue;
        m_Capsules.push_back(slot);
        m_Capsules.push_back(slot + 1);
        slot += 2;
    }
    // Runs before the test for a cloth, so the centres and radii can be read even without one.
    UpdateCollisionSpheres();
    if (m_Cloth == nullptr)
        return;
    dynamic_array<physx::PxClothCollisionSphere> spheres(kMemTempAlloc);
    for (size_t i = 0; i < m_SphereCentres.size(); ++i)
        spheres.push_back(physx::PxClothCollisionSphere{ToPx(m_SphereCentres[i]), m_SphereRadii[i]});
    // Spheres go in first, since the capsules name them by index.
    m_Cloth->setCollisionSpheres(spheres.data(), physx::PxU32(spheres.size()));
    for (size_t i = 0; i + 1 < m_Capsules.size(); i += 2)
        m_Cloth->addCollisionCapsule(m_Capsules[i], m_Capsules[i + 1]);
}

void Cloth::UpdateCollisionSpheres()
{
    m_SphereCentres.clear();
    m_SphereRadii.clear();
    Transform* transform = GetRendererTransform();
    // The scale is left out because the particles already contain it; world-sized radii and
    // lengths therefore fit this frame as they are.
    const Matrix4x4f toLocal = transform != nullptr ? transform->GetWorldToLocalMatrixNoScale() : Matrix4x4f::identity;
    for (int32_t instanceID : m_UniqueSpheres)
    {
        PPtr<SphereCollider> reference;
        reference.SetInstanceID(instanceID);
        SphereCollider* sphere = reference;
        // A collider gone since the set-up keeps its slot, empty, so the capsules' slots hold.
        m_SphereCentres.push_back(sphere != nullptr ? toLocal.MultiplyPoint3(sphere->GetWorldCenter()) : Vector3f(0, 0, 0));
        m_SphereRadii.push_back(sphere != nullptr ? sphere->ComputeScaledRadius() : 0.0f);
    }
    for (const PPtr<CapsuleCollider>& reference : m_CapsuleColliders)
    {
        CapsuleCollider* capsule = reference;
        if (capsule == nullptr)
            continue;
        Matrix4x4f pose = toLocal;
        pose.Multiply(capsule->GetShapeWorldPoseMatrix());
        const CapsuleCollider::ScaledSize size = capsule->ComputeScaledSize();
        // The capsule's length runs along its pose's x axis, and cylinderLength excludes the round
        // ends. A length of 2 with radius 0.5 puts the centres 1 either side of the middle, 3 from
        // tip to tip. The plus end takes the first slot.
        const Vector3f axis = pose.GetAxisX() * (0.5f * size.cylinderLength);
        m_SphereCentres.push_back(pose.GetPosition() + axis);
        m_SphereCentres.push_back(pose.GetPosition() - axis);
        m_SphereRadii.push_back(size.radius);
        m_SphereRadii.push_back(size.radius);
    }
}

// --- Per frame ---

void Cloth::UpdateFromSkin(float* positions, float* normals, uint32_t stride)
{
    SkinnedMeshRenderer* renderer = GetRenderer();
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    // Rebuilds after a lost scene, a different mesh or a changed vertex count. The mesh is
    // compared by instance ID, so no old pointer is followed.
    if (mesh != nullptr && (m_SceneLost || mesh->GetInstanceID() != m_Mesh.GetInstanceID() || mesh->GetVertexCount() != m_VertexCount))
        Initialize();
    Transform* transform = GetRendererTransform();
    // m_Remap is indexed by mesh vertex below, so its size must equal the vertex count.
    if (m_Cloth == nullptr || transform == nullptr || positions == nullptr || m_Remap.size() != m_VertexCount)
        return;
    const physx::PxTransform pose = ClothPose(*transform);
    m_Cloth->setTargetPose(pose);
    const uint32_t vertexCount = m_VertexCount;

    // While the world is not playing this happens at each update, so the cloth just follows the
    // skin.
    if (m_ResetRequested || !IsWorldPlaying())
    {
        m_ResetRequested = false;
        if (physx::PxClothParticleData* data = m_Cloth->lockParticleData(physx::kPxDataAccessReadable | physx::kPxDataAccessWritable))
        {
            for (uint32_t v = 0; v < vertexCount; ++v)
            {
                const physx::PxVec3 skinned = ToPx(ClothVertexAt(positions, stride, v));
                data->particles[m_Remap[v]].pos = skinned;
                // Current and previous positions are made equal so that the particle starts with
                // no velocity. The inverse weights are not touched, so pinned particles stay
                // pinned.
                data->previousParticles[m_Remap[v]].pos = skinned;
            }
            data->unlock();
        }
        // Sets the pose directly and clears the interpolation, so the jump to the new place is not
        // taken for motion that would fling the cloth.
        m_Cloth->setGlobalPose(pose);
        m_Cloth->clearInterpolation();
    }

    const Vector3f lossy = transform->GetLossyScale();
    // A constraint has a single radius, so uneven scale is averaged: scale (1, 2, 3) gives 2, and
    // a distance of 0.1 becomes 0.2.
    const float u = (lossy.x + lossy.y + lossy.z) / 3.0f;
    dynamic_array<physx::PxClothParticleMotionConstraint> constraints(kMemTempAlloc);
    // Left uninitialised and filled through m_Remap, so each particle must have at least one mesh
    // vertex.
    constraints.resize_uninitialized(m_ParticleCount);
    bool anyFinite = false;
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        const uint16_t particle = m_Remap[v];
        const float maxDistance = m_Coefficients[particle].maxDistance;
        const bool finite = ClothIsFinite(maxDistance);
        anyFinite |= finite;
        // An unlimited distance is passed on unscaled; multiplying the largest float by a scale
        // above 1 would overflow.
        constraints[particle] = physx::PxClothParticleMotionConstraint{ToPx(ClothVertexAt(positions, stride, v)), finite ? maxDistance * u : maxDistance};
    }
    // With a weight below 1 the constraints are set even if none limits anything, because ReadBack
    // takes the skinned positions from them.
    if (anyFinite || m_SimulationWeight < 1.0f)
        m_Cloth->setMotionConstraints(constraints.data());
    else if (m_Cloth->getNbMotionConstraints() != 0)
        m_Cloth->setMotionConstraints(nullptr);

    if (normals != nullptr)
    {
        const float boundsLength = Magnitude(mesh->GetLocalAABB().m_Extent);
        bool anySeparation = false;
        for (uint32_t v = 0; v < vertexCount; ++v)
        {
            const uint16_t particle = m_Remap[v];
            const ClothConstrainCoefficients& coefficients = m_Coefficients[particle];
            // The separation sphere has radius m and its centre lies r behind the vertex, so its
            // near side is collisionSphereDistance behind the skin. At scale 1, with bounds length
            // 10, maximum distance 0.1 and collision distance 0.05, m is 0.2 and r is 0.25. The
            // bounds length caps m when the maximum distance is unlimited.
            const float m = std::min(boundsLength, 2.0f * coefficients.maxDistance);
            const float r = coefficients.collisionSphereDistance + m;
            const bool finite = ClothIsFinite(r);
            anySeparation |= finite;
            const Vector3f centre = ClothVertexAt(positions, stride, v) - ClothVertexAt(normals, stride, v) * r;
            constraints[particle] = physx::PxClothParticleMotionConstraint{ToPx(centre), finite ? m * u : m};
        }
        if (anySeparation)
            m_Cloth->setSeparationConstraints(constraints.data());
        else if (m_Cloth->getNbSeparationConstraints() != 0)
            m_Cloth->setSeparationConstraints(nullptr);
    }

    // The buffers still belong to the caller and must stay valid until ReadBack has written to
    // them.
    m_OutputPositions = positions;
    m_OutputNormals = normals;
    m_OutputStride = stride;
    UpdateCollisionSpheres();
    if (!m_SphereCentres.empty())
    {
        dynamic_array<physx::PxClothCollisionSphere> spheres(kMemTempAlloc);
        for (size_t i = 0; i < m_SphereCentres.size(); ++i)
            spheres.push_back(physx::PxClothCollisionSphere{ToPx(m_SphereCentres[i]), m_SphereRadii[i]});
        // Only the spheres move each frame; the capsules keep the slot pairs given in
        // SetupCollision.
        m_Cloth->setCollisionSpheres(spheres.data(), physx::PxU32(spheres.size()));
    }
}

// Does nothing until an update has supplied buffers. m_Vertices ends up holding the latest output
// positions, one per particle.
void Cloth::ReadBack()
{
    if (m_OutputPositions == nullptr || m_Cloth == nullptr)
        return;
    physx::PxClothParticleData* data = m_Cloth->lockParticleData(physx::kPxDataAccessReadable);
    if (data == nullptr)
        return;
    const float w = m_SimulationWeight;
    dynamic_array<physx::PxClothParticleMotionConstraint> constraints(kMemTempAlloc);
    // The skinned positions come from the motion constraints, so without any the simulated ones
    // are written unblended. A weight of 0.25 gives a quarter simulated and three quarters
    // skinned.
    const bool blend = w != 1.0f && m_Cloth->getNbMotionConstraints() != 0;
    if (blend)
    {
        constraints.resize_uninitialized(m_ParticleCount);
        m_Cloth->getMotionConstraints(constraints.data());
    }
    for (uint32_t p = 0; p < m_ParticleCount; ++p)
    {
        const physx::PxVec3 simulated = data->particles[p].pos;
        m_Vertices[p] = FromPx(blend ? simulated * w + constraints[p].pos * (1.0f - w) : simulated);
    }
    // Undoes the welding: mesh vertices that share a particle all receive its position.
    for (uint32_t v = 0; v < m_VertexCount; ++v)
        ClothVertexAt(m_OutputPositions, m_OutputStride, v) = m_Vertices[m_Remap[v]];
    if (m_OutputNormals != nullptr)
    {
        // Normals are worked out on the welded particles after blending, so vertices split along a
        // seam get the same normal and no crease shows.
        ComputeClothNormals(m_Vertices.data(), m_ParticleCount, m_Triangles.data(), uint32_t(m_Triangles.size()), m_Normals.data());
        for (uint32_t v = 0; v < m_VertexCount; ++v)
            ClothVertexAt(m_OutputNormals, m_OutputStride, v) = m_Normals[m_Remap[v]];
    }
    // The lock is given back before UpdateBounds queries the cloth again. A new early return above
    // must unlock too.
    data->unlock();
    UpdateBounds();
}
