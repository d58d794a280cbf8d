/*
 * Holds the 2D physics settings object and the global tunables derived from it. Values are loaded
 * or reset into the object's fields; ApplyTunables then converts them into one shared struct,
 * which GetPhysics2DTunables hands out read-only. Class initialisation creates the 2D world with a
 * fixed gravity, so AwakeFromLoad has to push the configured gravity into the world that already
 * exists. Class clean-up undoes this: it destroys the world and puts the tunables back to their
 * defaults.
 */
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Serialize/FieldRenameTable.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(Physics2DSettings, s_Physics2DSettingsTransfer);

constexpr float kSettings2DDegreesToRadians = 0.017453292f;
constexpr float kSettings2DMin = 1e-4f;
constexpr float kSettings2DMax = 1e6f;
constexpr uint32_t kSettings2DGravityMetaFlags = 0x200000;

Physics2DTunables s_Physics2DTunables;

// Compares with the bounds only, so NaN stays NaN.
void Settings2DClamp(float& value, float low, float high)
{
    if (value < low)
        value = low;
    else if (value > high)
        value = high;
}

// Lends its class name to the PPtr that Transfer reads and writes, as the field itself is only a
// PPtr<Object>.
struct PhysicsMaterial2DReference
{
    static constexpr const char* kClassName = "PhysicsMaterial2D";
};

void InitializePhysics2DSettingsClass()
{
    Physics2DSettings::InitializeClass();
}

void CleanupPhysics2DSettingsClass()
{
    Physics2DSettings::CleanupClass();
}
}

IMPLEMENT_OBJECT_CLASS(Physics2DSettings, &InitializePhysics2DSettingsClass, nullptr, &CleanupPhysics2DSettingsClass)

const Physics2DTunables& GetPhysics2DTunables()
{
    return s_Physics2DTunables;
}

Physics2DSettings* GetPhysics2DSettings()
{
    return static_cast<Physics2DSettings*>(GetManagerFromContext(kPhysics2DSettingsSlot));
}

void Physics2DSettings::InitializeClass()
{
    RegisterObjectTransferFunctions(kClassID, &s_Physics2DSettingsTransfer);
    RegisterFieldRename("Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks");
    // From here on a scene unload can replace the b2World. CleanupClass must unregister this same
    // function.
    GetEngineCallbackRegistry().sceneUnloaded.Register(&Physics2DWorld::RecreateIfEmpty);
    Physics2DWorld::Create();
}

void Physics2DSettings::CleanupClass()
{
    GetEngineCallbackRegistry().sceneUnloaded.Unregister(&Physics2DWorld::RecreateIfEmpty);
    Physics2DWorld::Destroy();
    // Values applied by an earlier settings object must not outlast the class.
    s_Physics2DTunables = Physics2DTunables();
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

Physics2DSettings::Physics2DSettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    SetDefaults();
}

Physics2DSettings::~Physics2DSettings() = default;

// Angles are in degrees here. After conversion the numbers equal the initialisers of
// Physics2DTunables, so a reader gets the same values before and after the first ApplyTunables;
// change both together.
void Physics2DSettings::SetDefaults()
{
    m_Gravity = Vector2f(0.0f, -9.81f);
    m_DefaultMaterial = PPtr<Object>();
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_MinPenetrationForPenalty = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_QueriesHitTriggers = true;
    m_QueriesStartInColliders = true;
    m_ChangeStopsCallbacks = false;
    m_LayerCollisionMatrix.assign(kLayerCount, 0xFFFFFFFFu);
}

// The shared tunables follow at once, but the world's gravity is only set in AwakeFromLoad.
void Physics2DSettings::Reset()
{
    Super::Reset();
    SetDefaults();
    ApplyTunables();
}

// Keeps the iteration counts at 1 or more and the listed floats within 1e-4 to 1e6, so a 0 becomes
// 0.0001. The penetration value has a lower top of 1, so 5 becomes 1. Gravity is left as it is.
void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_VelocityIterations = std::max(m_VelocityIterations, 1);
    m_PositionIterations = std::max(m_PositionIterations, 1);
    for (float* value : {&m_VelocityThreshold, &m_MaxLinearCorrection, &m_MaxAngularCorrection, &m_MaxTranslationSpeed, &m_MaxRotationSpeed,
                         &m_BaumgarteScale, &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep, &m_LinearSleepTolerance, &m_AngularSleepTolerance})
        Settings2DClamp(*value, kSettings2DMin, kSettings2DMax);
    Settings2DClamp(m_MinPenetrationForPenalty, kSettings2DMin, 1.0f);
}

void Physics2DSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (Physics2DWorld* holder = Physics2DWorld::Get())
    {
        b2World& world = *holder->GetWorld();
        world.SetGravity(b2Vec2(m_Gravity.x, m_Gravity.y));
        // Box2D applies no gravity to sleeping bodies, so those at rest under the old gravity
        // would stay put if not woken. Zero gravity wakes nothing.
        if (m_Gravity.x != 0.0f || m_Gravity.y != 0.0f)
            for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
                if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f)
                    body->SetAwake(true);
    }
    ApplyTunables();
}

// Each square is taken from the converted limit and must change with it: 360 degrees becomes about
// 6.283 radians and 39.48 squared, a translation of 100 becomes 10000. The method can be const
// because it writes only the global struct.
void Physics2DSettings::ApplyTunables() const
{
    Physics2DTunables& t = s_Physics2DTunables;
    t.polygonRadius = m_MinPenetrationForPenalty;
    t.velocityThreshold = m_VelocityThreshold;
    t.maxLinearCorrection = m_MaxLinearCorrection;
    t.maxAngularCorrection = m_MaxAngularCorrection * kSettings2DDegreesToRadians;
    t.maxTranslation = m_MaxTranslationSpeed;
    t.maxTranslationSquared = m_MaxTranslationSpeed * m_MaxTranslationSpeed;
    t.maxRotation = m_MaxRotationSpeed * kSettings2DDegreesToRadians;
    t.maxRotationSquared = t.maxRotation * t.maxRotation;
    t.baumgarte = m_BaumgarteScale;
    t.toiBaumgarte = m_BaumgarteTimeOfImpactScale;
    t.timeToSleep = m_TimeToSleep;
    t.linearSleepTolerance = m_LinearSleepTolerance;
    t.angularSleepTolerance = m_AngularSleepTolerance * kSettings2DDegreesToRadians;
}

// A set bit means the layers collide, so the answer is true when the bit is clear: with entry 3 at
// 0xFFFFFFDF, bit 5 is clear and (3, 5) answers true. Only layerA's entry is read. The range check
// also keeps the shift below 32, where it would become undefined.
bool Physics2DSettings::GetIgnoreLayerCollision(int32_t layerA, int32_t layerB) const
{
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount)
    {
        ErrorStringMsg("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d", kLayerCount - 1);
        return false;
    }
    return (m_LayerCollisionMatrix[size_t(layerA)] & (1u << layerB)) == 0;
}

template<class TransferFunction>
void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_Gravity, "m_Gravity", kSettings2DGravityMetaFlags);
    PPtr<PhysicsMaterial2DReference> material(m_DefaultMaterial.GetInstanceID());
    transfer.Transfer(material, "m_DefaultMaterial");
    // The reference travels through a local PPtr, so a value that was read has to be copied back
    // into the field.
    if (transfer.IsReadingPPtr())
        m_DefaultMaterial.SetInstanceID(material.GetInstanceID());
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    // Version 1 data stores the same two flags under their older names; the values need no
    // conversion.
    if (transfer.IsOldVersion(1))
    {
        transfer.Transfer(m_QueriesHitTriggers, "m_RaycastsHitTriggers");
        transfer.Transfer(m_QueriesStartInColliders, "m_RaycastsStartInColliders");
    }
    else
    {
        transfer.Transfer(m_QueriesHitTriggers, "m_QueriesHitTriggers");
        transfer.Transfer(m_QueriesStartInColliders, "m_QueriesStartInColliders");
    }
    transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
    // Three bools come just before, so the stream is padded before the 32-bit matrix entries.
    // Moving this call changes the serialised layout.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
    // The layer test indexes all 32 entries: missing ones collide with everything.
    if (transfer.IsReading() && m_LayerCollisionMatrix.size() < size_t(kLayerCount))
        m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
}
