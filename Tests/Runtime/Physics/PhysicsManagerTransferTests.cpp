// The physics manager's stored form: layout and type tree, clamped and refused values on read,
// the version-1 and old field names, and short or long stored matrices.
#include "Tests/Runtime/Physics/PhysicsTestSupport.h"

#include <cstring>

#include "Runtime/Serialize/TransferKinds.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
// Builds the expected bytes of a stored object by appending the memory image of one value after
// another. Nothing pads between values, so a test has to add alignment bytes itself.
class PhysicsBytes
{
public:
    // The type of T sets how many bytes are appended, so integers are given an explicit type where
    // the stored width matters: Add<uint8_t>(1) appends one byte, while a plain Add(1) would
    // append an int. The returned reference lets calls be chained in stored order.
    template<class T>
    PhysicsBytes& Add(T value)
    {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// A stored manager with its own version, names and matrix length.
struct StoredPhysicsManager
{
    // The defaults form a valid version 2 object, so a test changes just the field it is about.
    // The two names are data, which lets one struct write both old and new spellings.
    int32_t version = 2;
    const char* queriesName = "m_QueriesHitTriggers";
    const char* bounceName = "m_BounceThreshold";
    float bounce = 2.0f;
    float contactOffset = 0.01f;
    int32_t solverIterations = 6;
    int32_t velocityIterations = 1;
    bool queries = true;
    std::vector<uint32_t> matrix = std::vector<uint32_t>(32, 0xFFFFFFFFu);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The field names here must match what PhysicsManager looks up, apart from the two that
        // tests replace. m_DefaultMaterial and m_EnableAdaptiveForce are not written, so each read
        // through this struct also copes with absent fields.
        transfer.SetVersion(version);
        Vector3f gravity(0.0f, -9.81f, 0.0f);
        transfer.Transfer(gravity, "m_Gravity");
        transfer.Transfer(bounce, bounceName);
        float sleep = 0.005f;
        transfer.Transfer(sleep, "m_SleepThreshold");
        transfer.Transfer(contactOffset, "m_DefaultContactOffset");
        transfer.Transfer(solverIterations, "m_SolverIterationCount");
        transfer.Transfer(velocityIterations, "m_SolverVelocityIterations");
        transfer.Transfer(queries, queriesName);
        // One bool leaves the data off a four-byte boundary, so padding comes before the matrix
        // length.
        transfer.Align();
        transfer.Transfer(matrix, "m_LayerCollisionMatrix");
    }
};
}

TEST_F(PhysicsManagerTest, StoredLayoutFollowsTheTransferOrderWithTheBoolsAligned)
{
    m_Manager.m_Gravity = Vector3f(1.0f, 2.0f, 3.0f);
    m_Manager.m_DefaultMaterial.SetInstanceID(77);
    m_Manager.m_BounceThreshold = 4.0f;
    m_Manager.m_QueriesHitTriggers = false;
    m_Manager.m_EnableAdaptiveForce = true;
    // Ignoring the pair 0 and 1 clears bit 1 of word 0 and bit 0 of word 1, which gives the
    // 0xFFFFFFFD and 0xFFFFFFFE expected below.
    m_Manager.IgnoreLayerCollision(0, 1, true);
    PhysicsBytes expected;
    // The material reference takes twelve bytes: the four-byte instance ID 77, then an eight-byte
    // zero. This test doesn't set 0.005 and 0.01, so they are the values the manager already had.
    expected.Add(1.0f).Add(2.0f).Add(3.0f).Add<int32_t>(77).Add<int64_t>(0).Add(4.0f).Add(0.005f).Add(0.01f);
    // The two bools take one byte each and end at byte 46, so two zero bytes bring the matrix
    // length to byte 48.
    expected.Add<int32_t>(6).Add<int32_t>(1).Add<uint8_t>(0).Add<uint8_t>(1).Add<uint16_t>(0).Add<int32_t>(32);
    expected.Add<uint32_t>(0xFFFFFFFDu).Add<uint32_t>(0xFFFFFFFEu);
    for (int i = 2; i < 32; ++i)
        expected.Add<uint32_t>(0xFFFFFFFFu);
    const std::vector<uint8_t> bytes = WriteObject(m_Manager);
    EXPECT_EQ(expected.bytes, bytes);

    PhysicsManager read(kMemManager, kCreateObjectDefault);
    ReadObject(read, bytes);
    EXPECT_EQ(m_Manager.m_Gravity, read.m_Gravity);
    EXPECT_EQ(77, read.m_DefaultMaterial.GetInstanceID());
    EXPECT_FALSE(read.m_QueriesHitTriggers);
    EXPECT_TRUE(read.m_EnableAdaptiveForce);
    EXPECT_TRUE(read.GetIgnoreLayerCollision(1, 0));

    // Reversing the bytes needs the width of each value from the type tree, so this part also
    // shows that tree and written data agree.
    std::vector<uint8_t> swapped;
    const TypeTree tree = BuildTypeTree(m_Manager);
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, swapped));
    PhysicsManager readSwapped(kMemManager, kCreateObjectDefault);
    ReadObjectSwapped(readSwapped, swapped);
    EXPECT_EQ(m_Manager.m_LayerCollisionMatrix, readSwapped.m_LayerCollisionMatrix);
    EXPECT_EQ(4.0f, readSwapped.m_BounceThreshold);
}

TEST_F(PhysicsManagerTest, TypeTreeNamesTheFieldsAndTheMaterialClass)
{
    const TypeTree tree = BuildTypeTree(m_Manager);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("PhysicsManager", root.GetTypeName());
    EXPECT_EQ(2, root.GetNode().m_Version);
    std::vector<std::string> fields;
    for (TypeTreeIterator child = root.FirstChild(); !child.IsNull(); child = child.NextSibling())
        fields.push_back(std::string(child.GetName()) + ":" + child.GetTypeName());
    EXPECT_EQ((std::vector<std::string>{"m_Gravity:Vector3f", "m_DefaultMaterial:PPtr<PhysicMaterial>", "m_BounceThreshold:float",
                                        "m_SleepThreshold:float", "m_DefaultContactOffset:float", "m_SolverIterationCount:int",
                                        "m_SolverVelocityIterations:int", "m_QueriesHitTriggers:bool", "m_EnableAdaptiveForce:bool",
                                        "m_LayerCollisionMatrix:vector"}),
              fields);
    // The vector node holds an Array node, and the element type is found on that node's "data"
    // child.
    const TypeTreeIterator array = root.FindChildByName("m_LayerCollisionMatrix").FirstChild();
    EXPECT_STREQ("Array", array.GetTypeName());
    EXPECT_STREQ("unsigned int", array.FindChildByName("data").GetTypeName());
}

TEST_F(PhysicsManagerTest, ReadingClampsSolverCountsAndRefusesAZeroContactOffset)
{
    struct Case
    {
        int32_t stored;
        int32_t read;
    };
    // Both counts are held to 1 through 255: 0 and -5 become 1, 1000 becomes 255, and 12 and 255
    // pass unchanged. One manager takes all the reads, so each must replace the previous result.
    for (const Case c : {Case{0, 1}, Case{1000, 255}, Case{-5, 1}, Case{255, 255}, Case{12, 12}})
    {
        StoredPhysicsManager stored;
        stored.solverIterations = c.stored;
        stored.velocityIterations = c.stored;
        StoreAndSafeRead(stored, "PhysicsManager", m_Manager);
        EXPECT_EQ(c.read, m_Manager.m_SolverIterationCount) << c.stored;
        EXPECT_EQ(c.read, m_Manager.m_SolverVelocityIterations) << c.stored;
    }

    // Recording starts after the loop, so the single expected entry can come from the refused
    // offset alone.
    PhysicsLogRecorder log;
    StoredPhysicsManager stored;
    stored.contactOffset = 0.0f;
    StoreAndSafeRead(stored, "PhysicsManager", m_Manager);
    EXPECT_EQ(0.01f, m_Manager.GetDefaultContactOffset());
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("The default contact offset must be greater than zero", log.entries[0].message);
    EXPECT_EQ(kLogTypeError, log.entries[0].type);
}

TEST_F(PhysicsManagerTest, OldVersionsAndOldNamesAreRead)
{
    StoredPhysicsManager version1;
    version1.version = 1;
    version1.queriesName = "m_RaycastsHitTriggers";
    version1.queries = false;
    StoreAndSafeRead(version1, "PhysicsManager", m_Manager);
    EXPECT_FALSE(m_Manager.m_QueriesHitTriggers);

    // Version 2 reads only the new name.
    StoredPhysicsManager mixed;
    // The stored value is the struct's default, true, while the manager still holds false from the
    // read above. If version 2 accepted the old name, the flag would turn true, so this check
    // depends on the order of the two reads.
    mixed.queriesName = "m_RaycastsHitTriggers";
    StoreAndSafeRead(mixed, "PhysicsManager", m_Manager);
    EXPECT_FALSE(m_Manager.m_QueriesHitTriggers);

    StoredPhysicsManager misspelt;
    // The version stays 2 here, so this old spelling is accepted without an old version number,
    // unlike the queries name.
    misspelt.bounceName = "m_BounceTreshold";
    misspelt.bounce = 6.5f;
    StoreAndSafeRead(misspelt, "PhysicsManager", m_Manager);
    EXPECT_EQ(6.5f, m_Manager.m_BounceThreshold);
}

TEST_F(PhysicsManagerTest, AShortStoredMatrixIsCompletedAndExtraWordsAreKept)
{
    StoredPhysicsManager shortMatrix;
    // Bit 0 of word 1 is clear, so layers 1 and 0 ignore each other, although bit 1 of word 0 is
    // still set. Words 2 to 31 are filled with ones, so layers 31 and 0 still collide.
    shortMatrix.matrix = {0xFFFFFFFEu, 0xFFFFFFFEu};
    StoreAndSafeRead(shortMatrix, "PhysicsManager", m_Manager);
    ASSERT_EQ(32u, m_Manager.m_LayerCollisionMatrix.size());
    EXPECT_TRUE(m_Manager.GetIgnoreLayerCollision(1, 0));
    EXPECT_FALSE(m_Manager.GetIgnoreLayerCollision(31, 0));
    EXPECT_EQ(0xFFFFFFFFu, m_Manager.m_LayerCollisionMatrix[31]);

    StoredPhysicsManager longMatrix;
    // All 40 words must survive the read, including the eight beyond the 32 layers.
    longMatrix.matrix.assign(40, 0x12345678u);
    StoreAndSafeRead(longMatrix, "PhysicsManager", m_Manager);
    EXPECT_EQ(longMatrix.matrix, m_Manager.m_LayerCollisionMatrix);
}
