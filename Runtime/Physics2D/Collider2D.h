// The base of the 2D colliders: turns the subclass's shapes into fixtures on the body of the
// nearest Rigidbody2D (own game object or ancestor), else on the world's ground body; carries
// density, material, trigger flag and offset, and rebuilds its fixtures whenever something that
// shaped them changes. Fixtures' user data is the collider.
#pragma once

#include <cstdint>

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2FixtureDef;
class Effector2D;
class Rigidbody2D;
struct MessageData;

class Collider2D : public Behaviour
{
    DECLARE_OBJECT_CLASS(Collider2D, Behaviour, 53)
public:
    static constexpr float kDefaultFriction = 0.4f;
    static constexpr float kDefaultBounciness = 0.0f;

    Collider2D(MemoryLabel label, ObjectCreationMode mode);
    ~Collider2D() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Builds the shapes on the body found (not the excluded one) through CreateFixtures.
    virtual void CreateShapes(Rigidbody2D* excluded) = 0;
    virtual void SetPolygonPaths(const dynamic_array<dynamic_array<Vector2f>>& paths) { (void)paths; }

    void SetIsTrigger(bool trigger);
    void SetOffset(const Vector2f& offset);
    // The body's Rigidbody2D when the fixtures sit on a non-static body; else, with search, the
    // nearest one up the hierarchy (no active or body test); else null.
    Rigidbody2D* GetAttachedRigidbody(bool search) const;
    b2Body* GetBody() const;
    bool HasFixtures() const { return !m_Fixtures.empty(); }
    const dynamic_array<b2Fixture*>& GetFixtures() const { return m_Fixtures; }
    const Matrix4x4f& GetShapeMatrix() const { return m_ShapeMatrix; }
    bool OverlapPoint(const Vector2f& point) const;

    void Recreate(bool keepContacts, Rigidbody2D* excluded);
    void RemoveFixtures(bool keepContacts);
    void Refilter();
    void WakeTouchingBodies();
    // The body the fixtures go on and the collider-to-body matrix.
    b2Body* GetRelativeMatrix(Rigidbody2D* excluded, Matrix4x4f& outMatrix) const;
    void GetFrictionAndBounciness(float& friction, float& bounciness) const;
    Effector2D* GetEffector() const { return m_Effector; }
    void SetEffector(Effector2D* effector) { m_Effector = effector; }

    void TransformChanged(int32_t flags);
    void OnTransformChangedMessage(MessageData& data);
    void OnSetPolygonMessage(MessageData& data);
    void OnDidAddComponentMessage(MessageData& data);
    void OnDidRemoveComponentMessage(MessageData& data);
    // Every collider class handles the same built-in messages; the shape classes call this from
    // their class initialisers.
    static void RegisterCollider2DMessages(int32_t classID);

    float m_Density;
    PPtr<Object> m_Material;
    bool m_IsTrigger;
    bool m_UsedByEffector;
    Vector2f m_Offset;

protected:
    // Fixtures from the definition's settings: one per shape of the list, else one from the
    // definition's own shape; the body's mass is reset once.
    void CreateFixtures(const Matrix4x4f& matrix, b2FixtureDef& def, b2Body& body, b2Shape* const* shapes, int32_t shapeCount);
private:
    dynamic_array<b2Fixture*> m_Fixtures;
    Matrix4x4f m_ShapeMatrix;
    Vector3f m_BodyScale;
    Effector2D* m_Effector = nullptr;
};
