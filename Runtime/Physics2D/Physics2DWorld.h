// The one 2D world of the player: the b2World, a static ground body at the origin for colliders
// without a Rigidbody2D, the engine's contact listener and contact filter. Created and destroyed
// by the class initialiser and clean-up of Physics2DSettings; it installs the 2D fixed-step and interpolation hooks.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector2.h"

class b2Body;
class b2World;
class CollisionListener2D;
class ContactFilter2D;
class Physics2DManager;

class Physics2DWorld
{
public:
    static void Create();
    static void Destroy();
    // After a scene unload: a world holding nothing but the bare ground body is rebuilt with the
    // settings' gravity; anything else is left alone.
    static void RecreateIfEmpty(int32_t sceneHandle);
    // Null outside Create .. Destroy.
    static Physics2DWorld* Get();

    Physics2DWorld();
    ~Physics2DWorld();
    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    void CreateWorld(const Vector2f& gravity);
    void DestroyWorld();

    b2World* GetWorld() const { return m_World; }
    b2Body* GetGroundBody() const { return m_GroundBody; }
    // The installed module's manager; null while the 2D module is not registered.
    Physics2DManager* GetManager() const;
    CollisionListener2D& GetListener() const { return *m_Listener; }
    ContactFilter2D& GetFilter() const { return *m_Filter; }

private:
    b2World* m_World = nullptr;
    b2Body* m_GroundBody = nullptr;
    CollisionListener2D* m_Listener = nullptr;
    ContactFilter2D* m_Filter = nullptr;
};

// Shorthands for the holder's world and ground body; null without a world.
b2World* GetPhysics2DB2World();
b2Body* GetPhysics2DGroundBody();
