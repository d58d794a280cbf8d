/*
 * Owns the single 2D world and controls its lifetime. Create makes the holder, builds a b2World in
 * it and sets the player loop hooks; on each pass the hooks look up the installed manager and
 * forward to it, or do nothing without one. The listener and filter live as long as the holder and
 * serve each world it builds, while the b2World and its ground body can be replaced after a scene
 * unload.
 */
#include "Runtime/Physics2D/Physics2DWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/ContactFilter2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

namespace
{
Physics2DWorld* s_Physics2DWorld = nullptr;

void Physics2DFixedUpdateHook()
{
    if (Physics2DManager* manager = static_cast<Physics2DManager*>(GetPhysics2DManager()))
        manager->FixedUpdate();
}

void Physics2DInterpolateHook()
{
    if (Physics2DManager* manager = static_cast<Physics2DManager*>(GetPhysics2DManager()))
        manager->Interpolate();
}
}

void Physics2DWorld::Create()
{
    if (s_Physics2DWorld != nullptr)
        return;
    s_Physics2DWorld = VORNA_NEW(Physics2DWorld, kMemPhysics)();
    // A starting value only; Physics2DSettings::AwakeFromLoad replaces it with the configured
    // gravity.
    s_Physics2DWorld->CreateWorld(Vector2f(0.0f, -9.81f));
    GetPlayerLoopHooks().Physics2DFixedUpdate = &Physics2DFixedUpdateHook;
    GetPlayerLoopHooks().Physics2DInterpolate = &Physics2DInterpolateHook;
}

void Physics2DWorld::Destroy()
{
    if (s_Physics2DWorld == nullptr)
        return;
    GetPlayerLoopHooks().Physics2DFixedUpdate = nullptr;
    GetPlayerLoopHooks().Physics2DInterpolate = nullptr;
    VORNA_DELETE(s_Physics2DWorld, kMemPhysics);
    s_Physics2DWorld = nullptr;
}

Physics2DWorld* Physics2DWorld::Get()
{
    return s_Physics2DWorld;
}

void Physics2DWorld::RecreateIfEmpty(int32_t)
{
    Physics2DWorld* holder = s_Physics2DWorld;
    if (holder == nullptr || holder->m_World == nullptr)
        return;
    const b2World& world = *holder->m_World;
    // The ground body counts too, so a body count of 1 means there are no others.
    if (world.GetBodyCount() > 1 || world.GetJointCount() != 0 || holder->m_GroundBody->GetFixtureList() != nullptr ||
        holder->m_GroundBody->GetJointList() != nullptr)
        return;
    const Physics2DSettings* settings = GetPhysics2DSettings();
    const Vector2f gravity = settings != nullptr ? settings->m_Gravity : Vector2f(0.0f, -9.81f);
    // Pointers to the old world and ground body are invalid from here on and must be fetched
    // again.
    holder->DestroyWorld();
    holder->CreateWorld(gravity);
}

Physics2DWorld::Physics2DWorld()
    : m_Listener(VORNA_NEW(CollisionListener2D, kMemPhysics)()), m_Filter(VORNA_NEW(ContactFilter2D, kMemPhysics)())
{
}

Physics2DWorld::~Physics2DWorld()
{
    // The world goes first because it still points to the listener and the filter.
    DestroyWorld();
    VORNA_DELETE(m_Filter, kMemPhysics);
    VORNA_DELETE(m_Listener, kMemPhysics);
}

Physics2DManager* Physics2DWorld::GetManager() const
{
    return static_cast<Physics2DManager*>(GetPhysics2DManager());
}

// Expects that no world exists, since m_World is overwritten. A default b2BodyDef gives a static
// body at the origin.
void Physics2DWorld::CreateWorld(const Vector2f& gravity)
{
    m_World = VORNA_NEW(b2World, kMemPhysics)(b2Vec2(gravity.x, gravity.y));
    m_World->SetContactListener(m_Listener);
    m_World->SetContactFilter(m_Filter);
    b2BodyDef ground;
    m_GroundBody = m_World->CreateBody(&ground);
}

void Physics2DWorld::DestroyWorld()
{
    if (m_World == nullptr)
        return;
    // Destroying the body lets Box2D report the end of its touching contacts, so the listener is
    // cleared only after this.
    m_World->DestroyBody(m_GroundBody);
    m_GroundBody = nullptr;
    VORNA_DELETE(m_World, kMemPhysics);
    m_World = nullptr;
    m_Listener->Clear();
}

b2World* GetPhysics2DB2World()
{
    return s_Physics2DWorld != nullptr ? s_Physics2DWorld->GetWorld() : nullptr;
}

b2Body* GetPhysics2DGroundBody()
{
    return s_Physics2DWorld != nullptr ? s_Physics2DWorld->GetGroundBody() : nullptr;
}
