/*
 * Keeps a collider's Box2D fixtures in step with its settings, its transform and the body that
 * carries it. Setters, loading and transform messages lead to Recreate, which wakes touching
 * bodies, removes the old fixtures and calls the subclass's CreateShapes. That finds the body
 * through GetRelativeMatrix and returns to CreateFixtures, which fills the fixture list and
 * records the matrix and scale used. TransformChanged compares against this record to skip
 * needless rebuilds. RemoveFixtures reads the body from the first fixture, so it must run while
 * that body still exists.
 */
#include "Runtime/Physics2D/Collider2D.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/ContactRecord2D.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr int32_t kCollider2DEffectorClassID = 248;
constexpr int32_t kCollider2DChangedPosition = 1;
constexpr int32_t kCollider2DChangedRotation = 2;
constexpr int32_t kCollider2DChangedScale = 8;
constexpr int32_t kCollider2DChangedParent = 0x80;
// Square of about 0.00001, compared with squared lengths so that no root is needed.
constexpr float kCollider2DSquaredEpsilon = 9.9999994e-11f;

// The referenced class's name, for the reference's type-tree name.
struct Collider2DMaterialReference
{
    static constexpr const char* kClassName = "PhysicsMaterial2D";
};

// An effector is a component derived from the effector class that implements the hooks.
Effector2D* Collider2DEffectorOf(Object* component)
{
    // The class ID is tested first, and the cast then yields null for a component that does not
    // implement the effector interface.
    if (component == nullptr || !IsDerivedFrom(component->GetClassID(), kCollider2DEffectorClassID))
        return nullptr;
    return dynamic_cast<Effector2D*>(component);
}

Vector3f Collider2DBodyScale(b2Body& body)
{
    const Rigidbody2D* owner = reinterpret_cast<const Rigidbody2D*>(body.GetUserData().pointer);
    // A static body or one without an owner reports a constant scale, so this part of the
    // comparison in TransformChanged sees no change for it.
    if (body.GetType() == b2_staticBody || owner == nullptr)
        return Vector3f(1.0f, 1.0f, 1.0f);
    return owner->GetGameObject().GetTransform<Transform>()->GetLocalScale();
}
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Collider2D, nullptr, nullptr, nullptr)

Collider2D::Collider2D(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Density(1.0f), m_IsTrigger(false), m_UsedByEffector(false), m_Fixtures(kMemPhysics)
{
    m_ShapeMatrix.SetIdentity();
}

Collider2D::~Collider2D()
{
    RemoveFixtures(false);
}

void Collider2D::RegisterCollider2DMessages(int32_t classID)
{
    RegisterMessageHandler(classID, kOnTransformChanged, &MessageThunk<Collider2D, &Collider2D::OnTransformChangedMessage>,
                           kMessageParamInt);
    RegisterMessageHandler(classID, kOnLayersChanged, &MessageThunkNoData<Collider2D, &Collider2D::Refilter>, kMessageParamNone);
    RegisterMessageHandler(classID, kOnDidAddComponent, &MessageThunk<Collider2D, &Collider2D::OnDidAddComponentMessage>, 2);
    RegisterMessageHandler(classID, kOnDidRemoveComponent, &MessageThunk<Collider2D, &Collider2D::OnDidRemoveComponentMessage>, 2);
    RegisterMessageHandler(classID, kOnSetPolygon2D, &MessageThunk<Collider2D, &Collider2D::OnSetPolygonMessage>, kMessageParamPolygon2D);
}

template<class TransferFunction>
void Collider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Density, "m_Density");
    // The member is a reference to a plain Object, so it travels through a typed temporary that
    // carries the material's class name. The ID is copied back only when references are being
    // read.
    PPtr<Collider2DMaterialReference> material(m_Material.GetInstanceID());
    transfer.Transfer(material, "m_Material");
    if (transfer.IsReadingPPtr())
        m_Material.SetInstanceID(material.GetInstanceID());
    transfer.Transfer(m_IsTrigger, "m_IsTrigger");
    transfer.Transfer(m_UsedByEffector, "m_UsedByEffector");
    // Pads the stream after the two flags. Its position is part of the serialized layout.
    transfer.Align();
    // The shape classes set their version; data of version 1 stored the offset as the centre.
    if (transfer.IsOldVersion(1))
        transfer.Transfer(m_Offset, "m_Center");
    else
        transfer.Transfer(m_Offset, "m_Offset");
}

void Collider2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Clamps to the range 0 to 1000000: -3 becomes 0 and 2000000 becomes 1000000.
    m_Density = m_Density < 0.0f ? 0.0f : (m_Density > 1e6f ? 1e6f : m_Density);
    if (!std::isfinite(m_Offset.x) || !std::isfinite(m_Offset.y))
        m_Offset = Vector2f();
}

void Collider2D::Reset()
{
    Super::Reset();
    m_Density = 1.0f;
    m_Material = PPtr<Object>();
    m_IsTrigger = false;
    m_UsedByEffector = false;
    m_Offset = Vector2f();
}

void Collider2D::AddToManager()
{
    // Loading may already have built the fixtures through Recreate, and building again would
    // attach a second set to the body.
    if (m_Fixtures.empty())
        CreateShapes(nullptr);
}

void Collider2D::RemoveFromManager()
{
    RemoveFixtures(false);
}

void Collider2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (!IsActive())
        return;
    // Rebuilds for mode 0 or when bit 0x04 or 0x10 is set. Other modes of an active collider only
    // refresh the effector below.
    if (mode == 0 || (mode & 0x14) != 0)
    {
        Recreate(true, nullptr);
        if (Rigidbody2D* body = GetAttachedRigidbody(false))
            body->SetSleeping(false);
    }
    m_Effector = Collider2DEffectorOf(GetGameObject().QueryComponentDerivedFrom(kCollider2DEffectorClassID));
}

void Collider2D::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // The fixtures go first, because destroying them ends their touching contacts while the
    // records still exist. After that the records and the ignored pairs that hold this collider's
    // pointer can be dropped.
    RemoveFixtures(false);
    if (Physics2DManager* manager = GetPhysics2DManagerInstance())
    {
        manager->ForgetColliderContacts(this);
        manager->RemoveIgnoredPairs(this);
    }
}

void Collider2D::OnDidAddComponentMessage(MessageData& data)
{
    // The payload is the added component, and anything that is not an effector leaves the cached
    // pointer alone.
    if (Effector2D* effector = Collider2DEffectorOf(static_cast<Object*>(data.data.pointer)))
        m_Effector = effector;
}

void Collider2D::OnDidRemoveComponentMessage(MessageData& data)
{
    // The cache is a raw pointer, so it is cleared when an effector is removed. Otherwise the
    // contact callbacks could still reach it.
    if (m_Effector != nullptr && Collider2DEffectorOf(static_cast<Object*>(data.data.pointer)) != nullptr)
        m_Effector = nullptr;
}

void Collider2D::SetIsTrigger(bool trigger)
{
    if (trigger == m_IsTrigger)
        return;
    m_IsTrigger = trigger;
    // The flag reaches Box2D as isSensor when a fixture is created, so a change takes effect
    // through new fixtures.
    Recreate(true, nullptr);
}

void Collider2D::SetOffset(const Vector2f& offset)
{
    const Vector2f d = offset - m_Offset;
    if (d.x * d.x + d.y * d.y <= kCollider2DSquaredEpsilon)
        return;
    m_Offset = offset;
    Recreate(true, nullptr);
}

b2Body* Collider2D::GetBody() const
{
    // The fixtures of one collider sit on one body, so the first answers for the whole list.
    // Without fixtures there is no body.
    return m_Fixtures.empty() ? nullptr : m_Fixtures[0]->GetBody();
}

Rigidbody2D* Collider2D::GetAttachedRigidbody(bool search) const
{
    // Reads the owner from the live fixtures, so this gives the body in use now, which can differ
    // from the one the hierarchy would give after a reparenting.
    if (b2Body* body = GetBody(); body != nullptr && body->GetType() != b2_staticBody)
        return reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
    if (!search)
        return nullptr;
    for (Transform* transform = GetGameObject().GetTransform<Transform>(); transform != nullptr; transform = transform->GetParent())
        if (Vorna::Component* body = transform->GetGameObject().QueryComponentByClassID(Rigidbody2D::kClassID))
            return static_cast<Rigidbody2D*>(body);
    return nullptr;
}

bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    // Box2D takes the point in world coordinates and applies the body's transform itself.
    for (const b2Fixture* fixture : m_Fixtures)
        if (fixture->TestPoint(b2Vec2(point.x, point.y)))
            return true;
    return false;
}

b2Body* Collider2D::GetRelativeMatrix(Rigidbody2D* excluded, Matrix4x4f& outMatrix) const
{
    const Transform& transform = *GetGameObject().GetTransform<Transform>();
    const Matrix4x4f local = transform.GetLocalToWorldMatrix();
    Rigidbody2D* owner = nullptr;
    for (const Transform* current = &transform; current != nullptr && owner == nullptr; current = current->GetParent())
    {
        Rigidbody2D* body = static_cast<Rigidbody2D*>(current->GetGameObject().QueryComponentByClassID(Rigidbody2D::kClassID));
        // A body that is excluded, inactive or without a b2Body is passed over and the search goes
        // on upwards, so the collider can land on a farther ancestor.
        if (body != nullptr && body != excluded && current->GetGameObject().IsActive() && body->GetBody() != nullptr)
            owner = body;
    }
    if (owner == nullptr)
    {
        // On the ground body the shapes are placed directly in world space.
        outMatrix = local;
        return GetPhysics2DGroundBody();
    }
    const Transform& ownerTransform = *owner->GetGameObject().GetTransform<Transform>();
    const float angle = Rotation2DAngle(ownerTransform.GetRotation());
    // A rotation about z alone, built from the half angle: 90 degrees gives (0, 0, 0.7071,
    // 0.7071).
    const Quaternionf twist(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f));
    // Inverts position and planar rotation but not scale, so the owner's scale stays in the result
    // and reaches the vertices. With an unrotated owner at (10, 0), a collider at (12, 0) lands at
    // (2, 0).
    outMatrix.SetTRInverse(ownerTransform.GetPosition(), twist);
    outMatrix.Multiply(local);
    return owner->GetBody();
}

void Collider2D::GetFrictionAndBounciness(float& friction, float& bounciness) const
{
    // No 2D material class is loaded yet, so neither the collider's nor the settings' default
    // material resolves to values: the built-in pair applies.
    friction = kDefaultFriction;
    bounciness = kDefaultBounciness;
}

void Collider2D::CreateFixtures(const Matrix4x4f& matrix, b2FixtureDef& def, b2Body& body, b2Shape* const* shapes, int32_t shapeCount)
{
    GameObject* gameObject = GetGameObjectPtr();
    // The enabled test belongs here because AddToManager calls CreateShapes without making it.
    if (gameObject == nullptr || !gameObject->IsActive() || !GetEnabled())
        return;
    GetFrictionAndBounciness(def.friction, def.restitution);
    Rigidbody2D* owner = reinterpret_cast<Rigidbody2D*>(body.GetUserData().pointer);
    // The collider's density counts only when the owner derives its mass from its shapes.
    // Otherwise a density of 1 weights each shape by its area.
    const float density = owner != nullptr && owner->m_UseAutoMass ? m_Density : 1.0f;
    // The contact listener casts this value back to the collider, so each fixture made here has to
    // carry it.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.isSensor = m_IsTrigger;
    def.restitutionThreshold = GetPhysics2DTunables().velocityThreshold;
    // Created without density so the library does not reset the mass per fixture.
    def.density = 0.0f;
    const int32_t count = shapes != nullptr ? shapeCount : 1;
    for (int32_t i = 0; i < count; ++i)
    {
        if (shapes != nullptr)
            def.shape = shapes[i];
        b2Fixture* fixture = body.CreateFixture(&def);
        if (fixture == nullptr)
            continue;
        // SetDensity leaves the body's mass as it is, which is why the reset after the loop is
        // needed.
        fixture->SetDensity(density);
        m_Fixtures.push_back(fixture);
    }
    // Box2D sums the fixtures first, then the owner applies its own mass rule to that result, so
    // the order matters.
    body.ResetMassData();
    if (owner != nullptr)
        owner->ResetMassData();
    // Records what the fixtures were built from, for TransformChanged to compare with.
    m_ShapeMatrix = matrix;
    m_BodyScale = Collider2DBodyScale(body);
}

void Collider2D::RemoveFixtures(bool keepContacts)
{
    if (!m_Fixtures.empty())
    {
        // Marking comes before destruction, because DestroyFixture makes the listener's EndContact
        // run. That keeps a gone or rebuilt mark but would turn an unmarked record into an exit.
        if (Physics2DManager* manager = GetPhysics2DManagerInstance())
            manager->MarkColliderContacts(this, keepContacts ? kContact2DRebuilt : kContact2DGone);
        b2Body* body = m_Fixtures[0]->GetBody();
        // Destroying a fixture resets the body's mass; the rule is applied once after the batch.
        for (b2Fixture* fixture : m_Fixtures)
            body->DestroyFixture(fixture);
        // Box2D has freed the fixtures by now, so the stored pointers must not outlive this point.
        m_Fixtures.clear();
        if (body->GetType() != b2_staticBody)
            if (Rigidbody2D* owner = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer))
                owner->ResetMassData();
    }
    m_ShapeMatrix.SetIdentity();
}

void Collider2D::Recreate(bool keepContacts, Rigidbody2D* excluded)
{
    // Has to precede the removal, since the body is found through the fixtures and their contacts
    // vanish with them. Without it, a body resting on this collider could stay asleep after its
    // support has moved.
    WakeTouchingBodies();
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
    {
        RemoveFixtures(false);
        return;
    }
    // Contacts are kept only if new fixtures will follow. A disabled collider gets none, so its
    // contacts end as gone.
    RemoveFixtures(keepContacts && GetEnabled());
    if (GetEnabled())
        CreateShapes(excluded);
}

void Collider2D::WakeTouchingBodies()
{
    b2Body* body = GetBody();
    Physics2DWorld* holder = Physics2DWorld::Get();
    if (body == nullptr || holder == nullptr)
        return;
    // Walks the contacts of the whole body, including those of other colliders attached to it.
    for (b2ContactEdge* edge = body->GetContactList(); edge != nullptr; edge = edge->next)
    {
        if (holder->GetListener().IsContactDisabledForDuration(edge->contact))
            continue;
        // Either fixture may be the one on this body, so both sides are woken.
        edge->contact->GetFixtureA()->GetBody()->SetAwake(true);
        edge->contact->GetFixtureB()->GetBody()->SetAwake(true);
    }
}

void Collider2D::Refilter()
{
    // Box2D flags the fixture's contacts and checks the filter again in the next step, so the
    // fixtures need not be rebuilt.
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
    if (b2Body* body = GetBody())
        body->SetAwake(true);
}

void Collider2D::OnTransformChangedMessage(MessageData& data)
{
    TransformChanged(data.data.intValue);
}

void Collider2D::OnSetPolygonMessage(MessageData& data)
{
    if (data.data.pointer != nullptr)
        SetPolygonPaths(*static_cast<const dynamic_array<dynamic_array<Vector2f>>*>(data.data.pointer));
}

void Collider2D::TransformChanged(int32_t flags)
{
    const Physics2DManager* manager = GetPhysics2DManagerInstance();
    if (!IsAddedToManager() || (manager != nullptr && !manager->AreTransformMessagesEnabled()))
        return;
    // After a reparenting the nearest body may be another one. The collider must then move to it
    // even if its relative matrix came out the same.
    if ((flags & kCollider2DChangedParent) != 0 && GetAttachedRigidbody(false) != FindAttachedRigidbody2D(GetGameObjectPtr(), nullptr))
    {
        Recreate(true, nullptr);
        return;
    }
    Matrix4x4f matrix;
    b2Body* body = GetRelativeMatrix(nullptr, matrix);
    if (body == nullptr)
        return;
    // The matrix is relative to the body, so a collider that moves along with its owner compares
    // equal and keeps its fixtures and contacts.
    const Vector3f scale = Collider2DBodyScale(*body);
    const Vector3f d = scale - m_BodyScale;
    bool same = d.x * d.x + d.y * d.y + d.z * d.z <= kCollider2DSquaredEpsilon;
    // Compared element by element with a tolerance, so rounding from the matrix products does not
    // cause a rebuild.
    for (int i = 0; i < 16 && same; ++i)
        same = std::fabs(matrix.GetPtr()[i] - m_ShapeMatrix.GetPtr()[i]) <= 1e-5f;
    if (same)
        return;
    if ((flags & (kCollider2DChangedScale | kCollider2DChangedPosition | kCollider2DChangedRotation)) != 0)
        Recreate(true, nullptr);
}

// The collider shapes, each in a file of its own, reach the base's transfer through these.
template void Collider2D::Transfer(BinaryWriteTransfer&);
template void Collider2D::Transfer(BinaryReadTransfer&);
template void Collider2D::Transfer(ReferenceRemapTransfer&);
template void Collider2D::Transfer(TypeTreeBuildTransfer&);
template void Collider2D::Transfer(SwappedBinaryReadTransfer&);
template void Collider2D::Transfer(ConvertingReadTransfer&);
