/*
 * Creates and tracks the scenes, materials, joints and meshes of the single physics object, and
 * installs the Bullet hooks that route shape pairs and contact points back to PxShape.
 * PxCreateBasePhysics makes the object and release() destroys it; objects with a list leave it
 * through the forget functions. The destructor drains the lists in dependency order, joints first
 * and meshes last. The hooks and the sleep delay are Bullet globals, set by the constructor and
 * put back by the destructor, so two objects at once would overwrite each other's setup.
 */
#include "Platform/PhysX/PxPhysics.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "Platform/PhysX/PxJoint.h"
#include "Platform/PhysX/PxMaterial.h"
#include "Platform/PhysX/PxMesh.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Platform/PhysX/PxScene.h"
#include "Platform/PhysX/PxScenePairs.h"

namespace physx
{
namespace
{
PxPhysics* s_PhysicsObject = nullptr;
// Seconds below the sleep threshold before a body sleeps, and Bullet's own default.
constexpr float kPxSleepDelay = 0.4f;
constexpr float kPxBulletSleepDelay = 2.0f;

PxShape* PhysicsShapeOf(const btCollisionShape* shape)
{
    return shape != nullptr ? static_cast<PxShape*>(shape->getUserPointer()) : nullptr;
}

// Compound children: the scene's shape-pair filter.
bool PhysicsChildShapePair(const btCollisionShape* bulletShape0, const btCollisionShape* bulletShape1)
{
    PxShape* shape0 = PhysicsShapeOf(bulletShape0);
    PxShape* shape1 = PhysicsShapeOf(bulletShape1);
    // A pair that cannot be traced to a shape in a scene has no filter to ask, so it is allowed to
    // collide. Shape 0's scene answers for both shapes.
    if (shape0 == nullptr || shape1 == nullptr || shape0->getActor()->getScene() == nullptr)
        return true;
    return shape0->getActor()->getScene()->getPairs().shapesMayCollide(*shape0, *shape1);
}

// A new contact point takes the combined values of its two shapes' materials.
bool PhysicsContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                         const btCollisionObjectWrapper* wrapper1, int, int)
{
    const PxShape* shape0 = PhysicsShapeOf(wrapper0->getCollisionShape());
    const PxShape* shape1 = PhysicsShapeOf(wrapper1->getCollisionShape());
    // Leaving early keeps the combined values Bullet has already put in the point.
    if (shape0 == nullptr || shape1 == nullptr)
        return false;
    float friction = 0.0f;
    float restitution = 0.0f;
    PxCombineMaterials(shape0->getMaterial(), shape1->getMaterial(), friction, restitution);
    point.m_combinedFriction = friction;
    point.m_combinedRestitution = restitution;
    return true;
}

bool PhysicsValidMaterialValues(float staticFriction, float dynamicFriction, float restitution)
{
    // The finite checks matter for friction, which has no upper bound to stop infinity. Static
    // friction may be lower than dynamic friction.
    return std::isfinite(staticFriction) && std::isfinite(dynamicFriction) && std::isfinite(restitution) && staticFriction >= 0.0f &&
           dynamicFriction >= 0.0f && restitution >= 0.0f && restitution <= 1.0f;
}
}

PxPhysics::PxPhysics(PxFoundation& foundation, const PxTolerancesScale& scale) : m_Foundation(foundation), m_Scale(scale)
{
    // Both compound hooks share one filter, so a compound against a single shape and a compound
    // against a compound follow the same rule.
    gCompoundChildShapePairCallback = &PhysicsChildShapePair;
    gCompoundCompoundChildShapePairCallback = &PhysicsChildShapePair;
    gContactAddedCallback = &PhysicsContactAdded;
    // Bodies below their sleep threshold fall asleep after this long.
    gDeactivationTime = kPxSleepDelay;
}

PxPhysics::~PxPhysics()
{
    // Joints go before the scenes because their constraints sit in the scenes' worlds. Each loop
    // here ends only when its list is empty, so it relies on release() taking the object off the
    // list.
    while (!m_Joints.empty())
        m_Joints.back()->release();
    while (!m_Scenes.empty())
        m_Scenes.back()->release();
    // Shapes refer to their materials, so the materials outlast the scenes.
    while (!m_Materials.empty())
        m_Materials.back()->release();
    // The shapes went with the scenes: what is left are the creators' references.
    while (!m_Meshes.empty())
    {
        // The final release frees the mesh, so the count must not be read after it. With three
        // references the loop drops two and the call after it drops the last, which also removes
        // the mesh from m_Meshes.
        PxRefCounted* mesh = m_Meshes.back();
        while (mesh->getReferenceCount() > 1)
            mesh->release();
        mesh->release();
    }
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
    gContactAddedCallback = nullptr;
    gDeactivationTime = kPxBulletSleepDelay;
}

void PxPhysics::release()
{
    // Cleared before the teardown, so PxIsPhysicsCreated already answers false while the
    // destructor runs.
    s_PhysicsObject = nullptr;
    PxDelete(this);
}

PxScene* PxPhysics::createScene(const PxSceneDesc& desc)
{
    if (!desc.isValid())
    {
        m_Foundation.error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                           "PxPhysics::createScene: the description needs a filter shader, a CPU dispatcher and finite gravity");
        return nullptr;
    }
    PxScene* scene = PxNew<PxScene>("PxScene", *this, desc);
    // Being on the list is what makes the destructor release a scene its creator still holds.
    m_Scenes.push_back(scene);
    return scene;
}

PxMaterial* PxPhysics::createMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    if (!PhysicsValidMaterialValues(staticFriction, dynamicFriction, restitution))
    {
        m_Foundation.error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                           "PxPhysics::createMaterial: friction must be finite and not negative, restitution within 0..1");
        return nullptr;
    }
    PxMaterial* material = PxNew<PxMaterial>("PxMaterial", *this, staticFriction, dynamicFriction, restitution);
    m_Materials.push_back(material);
    return material;
}

PxU32 PxPhysics::getMaterials(PxMaterial** buffer, PxU32 size, PxU32 start) const
{
    PxU32 written = 0;
    // Fills the buffer one page at a time. With five materials, a size of 2 and a start of 4, one
    // pointer is written and 1 returned; a start past the end returns 0.
    for (PxU32 i = start; i < m_Materials.size() && written < size; ++i)
        buffer[written++] = m_Materials[i];
    return written;
}

PxRigidStatic* PxPhysics::createRigidStatic(const PxTransform& pose)
{
    if (!pose.isValid())
    {
        m_Foundation.error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxPhysics::createRigidStatic: pose is not valid");
        return nullptr;
    }
    // The actor goes on no list here, so the destructor does not release it directly.
    return PxNew<PxRigidStatic>("PxRigidStatic", pose);
}

PxRigidDynamic* PxPhysics::createRigidDynamic(const PxTransform& pose)
{
    if (!pose.isValid())
    {
        m_Foundation.error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxPhysics::createRigidDynamic: pose is not valid");
        return nullptr;
    }
    return PxNew<PxRigidDynamic>("PxRigidDynamic", pose);
}

void PxPhysics::forgetMaterial(PxMaterial& material)
{
    // remove closes the gap and keeps the order of the rest, and erase trims the tail; a material
    // that is not listed changes nothing.
    m_Materials.erase(std::remove(m_Materials.begin(), m_Materials.end(), &material), m_Materials.end());
}

void PxPhysics::forgetScene(PxScene& scene)
{
    m_Scenes.erase(std::remove(m_Scenes.begin(), m_Scenes.end(), &scene), m_Scenes.end());
}

void PxPhysics::addJoint(PxJoint& joint)
{
    // Duplicates are not checked for, but forgetJoint removes every entry of a joint.
    m_Joints.push_back(&joint);
}

void PxPhysics::forgetMesh(PxRefCounted& mesh)
{
    // Called from PxRefCounted::release just before the mesh is deleted; only its address is
    // compared.
    m_Meshes.erase(std::remove(m_Meshes.begin(), m_Meshes.end(), &mesh), m_Meshes.end());
}

void PxPhysics::forgetJoint(PxJoint& joint)
{
    m_Joints.erase(std::remove(m_Joints.begin(), m_Joints.end(), &joint), m_Joints.end());
}

bool PxIsPhysicsCreated()
{
    return s_PhysicsObject != nullptr;
}

PxPhysics* PxCreateBasePhysics(PxU32 version, PxFoundation& foundation, const PxTolerancesScale& scale)
{
    // The version must match exactly; a newer or older one is refused before anything is created.
    if (version != kPxPhysicsVersion)
    {
        foundation.error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxCreateBasePhysics: wrong version 0x%08x", version);
        return nullptr;
    }
    if (s_PhysicsObject != nullptr)
    {
        foundation.error(kPxErrorInvalidOperation, __FILE__, __LINE__, "PxCreateBasePhysics: a physics object already exists");
        return nullptr;
    }
    // Set only after the constructor returns, so PxIsPhysicsCreated is still false during
    // construction.
    s_PhysicsObject = PxNew<PxPhysics>("PxPhysics", foundation, scale);
    return s_PhysicsObject;
}
}
