#include "Runtime/Physics2D/Physics2DManager.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/PhysicsQuery2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr float kManager2DDefaultStep = 0.02f;
constexpr float kManager2DDegreesToRadians = 3.14159265358979f / 180.0f;

bool Manager2DFinite(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return (bits & 0x7F800000u) != 0x7F800000u;
}

// The rotation whose twist about z is the angle, keeping the tilt about x and y of q.
Quaternionf Manager2DRotationWithAngle(Quaternionf q, float angle)
{
    if (q.w < 0.0f)
        q = -q;
    const float half = angle * 0.5f - std::atan2(q.z, q.w);
    return Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half)) * q;
}

// The rotation turned about z by the angle in radians; identity when that degenerates.
Quaternionf Manager2DTurnAboutZ(const Quaternionf& q, float angle)
{
    const Quaternionf turned = Quaternionf(0.0f, 0.0f, std::sin(angle * 0.5f), std::cos(angle * 0.5f)) * q;
    const float length = Magnitude(turned);
    return length < 1e-5f ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f) : turned * (1.0f / length);
}
}

Physics2DManager* GetPhysics2DManagerInstance()
{
    return static_cast<Physics2DManager*>(GetPhysics2DManager());
}

Physics2DManager::Physics2DManager() : m_ColliderClasses(kMemPhysics)
{
    for (ListElement& list : m_DepthLists)
        MakeEmptyList(list);
    MakeEmptyList(m_InterpolationList);
    FindAllDerivedClasses(Collider2D::kClassID, m_ColliderClasses, true);
}

Physics2DManager::~Physics2DManager()
{
    for (ListElement& list : m_DepthLists)
        while (!IsListEmpty(list))
            list.next->RemoveFromList();
    while (!IsListEmpty(m_InterpolationList))
        m_InterpolationList.next->RemoveFromList();
}

void Physics2DManager::RegisterRigidbody(Rigidbody2D& body)
{
    ListNode<Rigidbody2D>& node = body.GetDepthListNode();
    node.RemoveFromList();
    const Transform* transform = body.GetGameObject().GetTransform<Transform>();
    const int32_t depth = transform != nullptr ? transform->GetDepth() : 0;
    ListElement& list = m_DepthLists[depth < kDepthListCount - 1 ? depth : kDepthListCount - 1];
    node.InsertBefore(*list.next);
    m_ListsDirty = true;
}

void Physics2DManager::UnregisterRigidbody(Rigidbody2D& body)
{
    body.GetDepthListNode().RemoveFromList();
    body.GetPose().RemoveFromList();
    m_ListsDirty = true;
}

bool Physics2DManager::IsIgnoredPair(Collider2D* a, Collider2D* b) const
{
    if (a == nullptr || b == nullptr || a == b)
        return false;
    return m_IgnoredPairs.Find(MakeColliderPair2D(a, b)) != nullptr;
}

void Physics2DManager::AddIgnoredPair(Collider2D* a, Collider2D* b)
{
    if (a == nullptr || b == nullptr || a == b)
        return;
    bool inserted = false;
    m_IgnoredPairs.FindOrInsert(MakeColliderPair2D(a, b), inserted) = 1;
}

void Physics2DManager::RemoveIgnoredPairs(const Collider2D* collider)
{
    m_IgnoredPairs.Walk([&](const ColliderPair2D& key, uint8_t&) { return key.first == collider || key.second == collider; });
}

void Physics2DManager::SetColliderTransformMessages(bool enabled)
{
    if (IsMessageHandlerRegistryCreated())
        for (int32_t classID : m_ColliderClasses)
            GetMessageHandlerRegistry().SetHandlerBit(classID, kOnTransformChanged.messageID, enabled);
    m_TransformMessagesEnabled = enabled;
}

void Physics2DManager::MarkColliderContacts(const Collider2D* collider, int32_t state)
{
    if (Physics2DWorld* holder = Physics2DWorld::Get())
        holder->GetListener().MarkColliderContacts(collider, state);
}

void Physics2DManager::ForgetColliderContacts(const Collider2D* collider)
{
    if (Physics2DWorld* holder = Physics2DWorld::Get())
        holder->GetListener().ForgetColliderContacts(collider);
}

void Physics2DManager::ForgetBodyContacts(const Rigidbody2D* body)
{
    if (Physics2DWorld* holder = Physics2DWorld::Get())
        holder->GetListener().ForgetBodyContacts(body);
}

void Physics2DManager::FixedUpdate()
{
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    FixedUpdate(time != nullptr ? time->GetFixedDeltaTime() : kManager2DDefaultStep);
}

void Physics2DManager::FixedUpdate(float fixedDeltaTime)
{
    Physics2DWorld* holder = Physics2DWorld::Get();
    if (holder == nullptr || holder->GetWorld() == nullptr)
        return;
    for (ListElement* element = m_InterpolationList.next; element != &m_InterpolationList; element = element->next)
    {
        Rigidbody2D& body = *static_cast<Rigidbody2DPose*>(element)->owner;
        if (!body.IsBodyActive())
            continue;
        if (body.m_Interpolate != 0)
            body.StartInterpolationStep();
        else
            body.ClearPreviousPose();
    }
    const Physics2DSettings* settings = GetPhysics2DSettings();
    holder->GetWorld()->Step(fixedDeltaTime, settings != nullptr ? settings->m_VelocityIterations : 8,
                             settings != nullptr ? settings->m_PositionIterations : 3);
    SetColliderTransformMessages(false);
    WriteBackPoses();
    m_ListsDirty = false;
    SetColliderTransformMessages(true);

    const int32_t disallowed = IsImmediateDestroyDisallowed();
    SetImmediateDestroyDisallowed(1);
    holder->GetListener().Dispatch(settings != nullptr && settings->m_ChangeStopsCallbacks);
    SetImmediateDestroyDisallowed(disallowed);
}

void Physics2DManager::WriteBackPoses()
{
    if (m_ListsDirty)
        while (!IsListEmpty(m_InterpolationList))
            m_InterpolationList.next->RemoveFromList();
    for (ListElement& list : m_DepthLists)
    {
        for (ListElement* element = list.next; element != &list;)
        {
            Rigidbody2D& body = *static_cast<ListNode<Rigidbody2D>*>(element)->owner;
            // A write may re-file bodies; the next one is taken first.
            element = element->next;
            b2Body* b2 = body.GetBody();
            if (b2 == nullptr || !b2->IsEnabled())
                continue;
            body.RestoreLinearVelocity();
            body.RestoreAngularVelocity();
            Rigidbody2DPose& pose = body.GetPose();
            if (m_ListsDirty && body.m_Interpolate != 0)
                pose.InsertBefore(*m_InterpolationList.next);
            if (body.IsSleeping())
                continue;
            if (!Manager2DFinite(b2->GetPosition().x) || !Manager2DFinite(b2->GetPosition().y) || !Manager2DFinite(b2->GetAngle()))
                body.ResetBodyPose();
            b2 = body.GetBody();
            if (b2 == nullptr)
                continue;
            Transform& transform = *body.GetGameObject().GetTransform<Transform>();
            Vector3f position = transform.GetPosition();
            position.x = b2->GetPosition().x;
            position.y = b2->GetPosition().y;
            const Quaternionf rotation = Manager2DRotationWithAngle(transform.GetRotation(), b2->GetAngle());
            pose.writingTransform = true;
            transform.SetPositionAndRotation(position, rotation);
            pose.writtenPosition = pose.lastPosition = position;
            pose.writtenRotation = pose.lastRotation = rotation;
            pose.writingTransform = false;
        }
    }
}

void Physics2DManager::Interpolate()
{
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    if (time == nullptr)
        return;
    Interpolate(float(time->GetCurTime()) - float(time->GetFixedTime()), time->GetFixedDeltaTime());
}

void Physics2DManager::Interpolate(float elapsed, float fixedDeltaTime)
{
    if (IsListEmpty(m_InterpolationList))
        return;
    SetColliderTransformMessages(false);
    const bool registry = IsMessageHandlerRegistryCreated();
    if (registry)
        GetMessageHandlerRegistry().SetHandlerBit(Rigidbody2D::kClassID, kOnTransformChanged.messageID, false);
    const float ratio = elapsed / fixedDeltaTime;
    const float t = ratio < 0.0f ? 0.0f : (ratio < 1.0f ? ratio : 1.0f);
    for (ListElement* element = m_InterpolationList.next; element != &m_InterpolationList; element = element->next)
    {
        Rigidbody2DPose& pose = *static_cast<Rigidbody2DPose*>(element);
        Rigidbody2D& body = *pose.owner;
        b2Body* b2 = body.GetBody();
        if (b2 == nullptr || !b2->IsEnabled() || body.m_Interpolate == 0 || !pose.hasPreviousPose || body.IsSleeping())
            continue;
        Transform& transform = *body.GetGameObject().GetTransform<Transform>();
        Vector3f position = transform.GetPosition();
        Quaternionf rotation;
        if (body.m_Interpolate == 1)
        {
            position.x = t * pose.lastPosition.x + (1.0f - t) * pose.previousPosition.x;
            position.y = t * pose.lastPosition.y + (1.0f - t) * pose.previousPosition.y;
            rotation = QuaternionSlerp(pose.previousRotation, pose.lastRotation, t);
        }
        else
        {
            const Vector2f velocity = body.GetVelocity();
            position.x = pose.lastPosition.x + elapsed * velocity.x;
            position.y = pose.lastPosition.y + elapsed * velocity.y;
            const float omega = body.GetAngularVelocity() * kManager2DDegreesToRadians;
            rotation = std::fabs(omega) > 1e-5f ? Manager2DTurnAboutZ(pose.lastRotation, omega * elapsed) : pose.lastRotation;
        }
        pose.writingTransform = true;
        transform.SetPositionAndRotation(position, rotation);
        pose.writtenPosition = position;
        pose.writtenRotation = rotation;
        pose.writingTransform = false;
    }
    if (registry)
        GetMessageHandlerRegistry().SetHandlerBit(Rigidbody2D::kClassID, kOnTransformChanged.messageID, true);
    SetColliderTransformMessages(true);
}

System::Object* Physics2DManager::CreateCollision2DObject(const ContactRecord2D& record)
{
    return CollisionListener2D::MakeCollision2D(record);
}

bool Physics2DManager::GetRayIntersection(const Ray& ray, RaycastHit2D& outHit, uint32_t layerMask, float distance)
{
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    if (PhysicsQuery2D::GetRayIntersection(ray.origin, ray.direction, layerMask, nullptr, hits, distance) == 0)
        return false;
    outHit = hits[0];
    return true;
}

GameObject* Physics2DManager::GetHitGameObject(const RaycastHit2D& hit)
{
    if (hit.collider == nullptr)
        return nullptr;
    if (Rigidbody2D* body = hit.collider->GetAttachedRigidbody(false))
        return body->GetGameObjectPtr();
    return hit.collider->GetGameObjectPtr();
}

int32_t Physics2DManager::BatchCircleCast(const Particle2DCastRay* rays, int32_t rayCount, ParticleSweepHit* results, uint32_t layerMask,
                                          int32_t limit)
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    const float contactOffset = settings != nullptr ? settings->m_MinPenetrationForPenalty : 0.01f;
    const float infinity = std::numeric_limits<float>::infinity();
    int32_t written = 0;
    for (int32_t i = 0; i < rayCount; ++i)
    {
        const Particle2DCastRay& ray = rays[i];
        const Vector2f start(ray.start[0], ray.start[1]);
        const Vector2f move(ray.end[0] - ray.start[0], ray.end[1] - ray.start[1]);
        RaycastHit2D hit;
        if (PhysicsQuery2D::CircleCast(start, move, layerMask, nullptr, 0, &hit, 1, ray.radius, std::sqrt(move.x * move.x + move.y * move.y),
                                       -infinity, infinity) == 0)
            continue;
        ParticleSweepHit& result = results[written];
        result.particleIndex = ray.particleIndex;
        result.point[0] = hit.point.x + contactOffset * hit.normal.x;
        result.point[1] = hit.point.y + contactOffset * hit.normal.y;
        result.point[2] = ray.end[2];
        result.normal[0] = hit.normal.x;
        result.normal[1] = hit.normal.y;
        result.normal[2] = 0.0f;
        result.colliderInstanceID = hit.collider->GetInstanceID();
        const Rigidbody2D* body = hit.collider->GetAttachedRigidbody(false);
        result.bodyInstanceID = body != nullptr ? body->GetInstanceID() : result.colliderInstanceID;
        if (written++ == limit)
            break;
    }
    return written;
}

int32_t Physics2DManager::GetCollidersFromInstanceIDs(const int32_t* instanceIDs, int32_t count, std::vector<Collider2D*>& outColliders)
{
    int32_t added = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        Object* object = Object::IDToPointer(instanceIDs[i]);
        if (object == nullptr)
            continue;
        GameObject* gameObject = nullptr;
        if (object->IsDerivedFromClassID(GameObject::kClassID))
            gameObject = static_cast<GameObject*>(object);
        else if (object->IsDerivedFromClassID(Vorna::Component::kClassID))
            gameObject = static_cast<Vorna::Component*>(object)->GetGameObjectPtr();
        Vorna::Component* collider = gameObject != nullptr ? gameObject->QueryComponentDerivedFrom(Collider2D::kClassID) : nullptr;
        if (collider == nullptr)
            continue;
        outColliders.push_back(static_cast<Collider2D*>(collider));
        ++added;
    }
    return added;
}

void Physics2DManager::MarkParticlesInColliders(Particle2DTriggerRecord* particles, int32_t particleCount, Collider2D* const* colliders,
                                                int32_t colliderCount)
{
    for (int32_t p = 0; p < particleCount; ++p)
    {
        Particle2DTriggerRecord& particle = particles[p];
        b2RayCastInput move;
        move.p1 = b2Vec2(particle.previous[0], particle.previous[1]);
        move.p2 = b2Vec2(particle.current[0], particle.current[1]);
        move.maxFraction = 1.0f;
        for (int32_t c = 0; c < colliderCount; ++c)
        {
            if (colliders[c] == nullptr)
                continue;
            for (const b2Fixture* fixture : colliders[c]->GetFixtures())
            {
                const b2Transform& transform = fixture->GetBody()->GetTransform();
                b2RayCastOutput output;
                if (fixture->GetShape()->TestPoint(transform, move.p1) || fixture->GetShape()->RayCast(&output, move, transform, 0))
                {
                    particle.inside = 1;
                    break;
                }
            }
        }
    }
}
