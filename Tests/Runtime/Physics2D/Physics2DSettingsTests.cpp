// The 2D settings: clamps (NaN kept), the tunables record, the layer test, the version-1 and
// renamed fields, gravity waking bodies, and the world rebuilt after an unload only when empty.
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

#include <cmath>

#include <box2d/b2_fixture.h>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
// A stored settings object with its own version and names for the renamed fields.
struct StoredPhysics2DSettings
{
    // The defaults describe a current version-2 object. Names are data here, so a test can store a
    // field under an older name without needing another struct.
    int32_t version = 2;
    const char* hitTriggersName = "m_QueriesHitTriggers";
    const char* startInName = "m_QueriesStartInColliders";
    const char* changeStopsName = "m_ChangeStopsCallbacks";
    bool hitTriggers = true;
    bool startIn = true;
    bool changeStops = false;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(hitTriggers, hitTriggersName);
        transfer.Transfer(startIn, startInName);
        transfer.Transfer(changeStops, changeStopsName);
        transfer.Align();
    }
};
}

TEST_F(Physics2DTest, ConsistencyClampsEveryTunableAndKeepsNaN)
{
    struct Case
    {
        // A pointer to member lets one table drive checks on different float fields.
        float Physics2DSettings::*field;
        float stored;
        float read;
    };
    const float nan = std::nanf("");
    // Each row stores a value and gives what remains after the check. The penetration is held
    // between 1e-4 and 1, the sleep values stop at 1e6, a negative threshold rises to 1e-4, and
    // 0.3 is in range and stays as it is.
    const Case cases[] = {
        {&Physics2DSettings::m_MinPenetrationForPenalty, 5.0f, 1.0f},
        {&Physics2DSettings::m_MinPenetrationForPenalty, 0.0f, 1e-4f},
        {&Physics2DSettings::m_TimeToSleep, 2e6f, 1e6f},
        {&Physics2DSettings::m_VelocityThreshold, -1.0f, 1e-4f},
        {&Physics2DSettings::m_BaumgarteScale, 0.3f, 0.3f},
        {&Physics2DSettings::m_AngularSleepTolerance, 7e6f, 1e6f},
    };
    for (const Case& c : cases)
    {
        m_Settings.*c.field = c.stored;
        m_Settings.CheckConsistency();
        EXPECT_EQ(c.read, m_Settings.*c.field) << c.stored;
    }
    m_Settings.m_MaxLinearCorrection = nan;
    m_Settings.m_VelocityIterations = 0;
    m_Settings.m_PositionIterations = -5;
    m_Settings.CheckConsistency();
    // NaN is not equal to itself, so it needs isnan rather than a row in the table above.
    EXPECT_TRUE(std::isnan(m_Settings.m_MaxLinearCorrection));
    // Zero and negative iteration counts both rise to 1, so the solver is left with at least one
    // pass of each kind.
    EXPECT_EQ(1, m_Settings.m_VelocityIterations);
    EXPECT_EQ(1, m_Settings.m_PositionIterations);
}

TEST_F(Physics2DTest, TunablesAreConvertedToRadiansAndSquares)
{
    m_Settings.m_MaxRotationSpeed = 360.0f;
    m_Settings.m_MaxTranslationSpeed = 50.0f;
    m_Settings.m_MaxAngularCorrection = 90.0f;
    m_Settings.m_MinPenetrationForPenalty = 0.05f;
    // The settings hold degrees and plain speeds; this call fills the shared record with radians
    // and squares. 360 degrees become 2 pi, about 6.283, with a square of about 39.478, a speed of
    // 50 becomes 2500, and 90 degrees become pi / 2.
    m_Settings.ApplyTunables();
    const Physics2DTunables& t = GetPhysics2DTunables();
    EXPECT_FLOAT_EQ(6.2831855f, t.maxRotation);
    EXPECT_FLOAT_EQ(39.47842f, t.maxRotationSquared);
    EXPECT_EQ(2500.0f, t.maxTranslationSquared);
    EXPECT_FLOAT_EQ(1.5707963f, t.maxAngularCorrection);
    EXPECT_EQ(0.05f, t.polygonRadius);

    // New polygons take the skin radius.
    GameObject& box = Make("Box");
    BoxCollider2D& collider = Add<BoxCollider2D>(box);
    ASSERT_TRUE(collider.HasFixtures());
    // The radius is fixed when the shape is built, so the box has to be made after ApplyTunables.
    EXPECT_EQ(0.05f, collider.GetFixtures()[0]->GetShape()->m_radius);
}

TEST_F(Physics2DTest, LayerTestRefusesLayersOutOfRangeAndReadsTheMatrix)
{
    Physics2DLogRecorder log;
    // Layer 32 is the first one past the range. The answer is false, meaning not ignored, and
    // exactly one error is logged.
    EXPECT_FALSE(m_Settings.GetIgnoreLayerCollision(3, 32));
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31", log.entries[0].message);
    EXPECT_EQ(kLogTypeError, log.entries[0].type);
    for (int a = 0; a < 32; a += 7)
        for (int b = 0; b < 32; b += 5)
            EXPECT_FALSE(m_Settings.GetIgnoreLayerCollision(a, b));
    // A cleared bit means that the pair is ignored. Bit 9 of row 4 alone is changed, so asking for
    // (9, 4) reads bit 4 of row 9, which is still set: the lookup does not mirror the matrix.
    m_Settings.m_LayerCollisionMatrix[4] &= ~(1u << 9);
    EXPECT_TRUE(m_Settings.GetIgnoreLayerCollision(4, 9));
    EXPECT_FALSE(m_Settings.GetIgnoreLayerCollision(9, 4));
}

TEST_F(Physics2DTest, VersionOneQueryNamesAndTheOldCallbackNameAreRead)
{
    StoredPhysics2DSettings version1;
    version1.version = 1;
    version1.hitTriggersName = "m_RaycastsHitTriggers";
    version1.startInName = "m_RaycastsStartInColliders";
    version1.hitTriggers = false;
    version1.startIn = false;
    StoreAndSafeRead(version1, "Physics2DSettings", m_Settings);
    EXPECT_FALSE(m_Settings.m_QueriesHitTriggers);
    EXPECT_FALSE(m_Settings.m_QueriesStartInColliders);

    StoredPhysics2DSettings renamed;
    renamed.changeStopsName = "m_DeleteStopsCallbacks";
    renamed.changeStops = true;
    StoreAndSafeRead(renamed, "Physics2DSettings", m_Settings);
    EXPECT_TRUE(m_Settings.m_ChangeStopsCallbacks);
    // The first read left this flag false, so true can only have come from the second object,
    // stored under the version-2 name.
    EXPECT_TRUE(m_Settings.m_QueriesHitTriggers);
}

TEST_F(Physics2DTest, StoredSettingsComeBackFieldForField)
{
    m_Settings.m_Gravity = Vector2f(1.5f, -3.0f);
    m_Settings.m_VelocityIterations = 11;
    m_Settings.m_TimeToSleep = 0.75f;
    m_Settings.m_ChangeStopsCallbacks = true;
    m_Settings.m_LayerCollisionMatrix[2] = 0x1234u;
    const std::vector<uint8_t> bytes = WriteObject(m_Settings);
    // A separate object is read into, so the matching values must have travelled through the
    // bytes.
    Physics2DSettings read(kMemManager, kCreateObjectDefault);
    ReadObject(read, bytes);
    EXPECT_EQ(m_Settings.m_Gravity, read.m_Gravity);
    EXPECT_EQ(11, read.m_VelocityIterations);
    EXPECT_EQ(0.75f, read.m_TimeToSleep);
    EXPECT_TRUE(read.m_ChangeStopsCallbacks);
    EXPECT_EQ(m_Settings.m_LayerCollisionMatrix, read.m_LayerCollisionMatrix);
    // Two floats, the reference, two ints, eleven floats, three bools padded, the matrix.
    EXPECT_EQ(size_t(8 + 12 + 8 + 44 + 4 + 4 + 32 * 4), bytes.size());
}

TEST_F(Physics2DTest, LoadedGravityWakesDynamicBodiesThatFeelIt)
{
    GameObject& a = Make("A");
    Rigidbody2D& felt = Add<Rigidbody2D>(a);
    GameObject& b = Make("B", Vector3f(5, 0, 0));
    Rigidbody2D& unscaled = Add<Rigidbody2D>(b);
    // With a scale of zero, gravity cannot move this body, so a change of gravity gives no reason
    // to wake it.
    unscaled.SetGravityScale(0.0f);
    felt.SetSleeping(true);
    unscaled.SetSleeping(true);

    // Loading zero gravity wakes nothing, even a body with a normal gravity scale.
    m_Settings.m_Gravity = Vector2f(0.0f, 0.0f);
    m_Settings.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_TRUE(felt.IsSleeping());

    m_Settings.m_Gravity = Vector2f(0.0f, -20.0f);
    m_Settings.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_FALSE(felt.IsSleeping());
    EXPECT_TRUE(unscaled.IsSleeping());
    // AwakeFromLoad also hands the new gravity to the live world, without a rebuild.
    EXPECT_EQ(-20.0f, World().GetGravity().y);
}

TEST_F(Physics2DTest, TheWorldIsRebuiltAfterAnUnloadOnlyWhenEmpty)
{
    // AwakeFromLoad is not called here, so the world keeps its old gravity. Finding -4 in it later
    // shows that a new world was built from the settings.
    m_Settings.m_Gravity = Vector2f(0.0f, -4.0f);
    {
        GameObject& box = Make("Box");
        Add<BoxCollider2D>(box);
        b2World* before = GetPhysics2DB2World();
        Physics2DWorld::RecreateIfEmpty(0);
        // While the box lives, the same world must remain. After the rebuild the pointer is not
        // compared, since a new world may be allocated at the old address.
        EXPECT_EQ(before, GetPhysics2DB2World());
        DestroyObjectHighLevel(&box);
    }
    Physics2DWorld::RecreateIfEmpty(0);
    EXPECT_EQ(-4.0f, World().GetGravity().y);
    // A freshly built world already holds one body with no game objects present, so an empty world
    // does not mean a body count of zero.
    EXPECT_EQ(1, World().GetBodyCount());
}
