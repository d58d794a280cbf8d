// Checkpoint triggers: which layers count (layer 9 only while it is not blocked), the zone codes
// from the trigger's name and the position kept for zone A and unknown names.
#include "Game/GameNames.h"
#include "Game/Rider/RiderController.h"
#include "Game/World/Triggers/CheckpointTrigger.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

using VornaEngine::Vector3;

namespace
{
// The triggers are called directly, not through physics: a test makes one trigger, hands
// OnTriggerEnter a collider on a chosen layer and reads the outcome back from the rider's flags
// and zone position.
class CheckpointTriggerTest : public WorldTest
{
protected:
    void SetUp() override
    {
        SetPlayerPreferenceStore(&m_Preferences);
        m_Rider = &MakeStateOnlyRider();
        m_Rider->set_IsRiding(true);
        // A mark no trigger writes: MakeTrigger puts its triggers at (4, 5, 6), so -1 on an axis
        // means the position was left alone.
        m_Rider->set_ZonePosition(Vector3{-1.0f, -1.0f, -1.0f});
    }
    void TearDown() override
    {
        // The world goes first and the store second, so objects being destroyed still find the
        // store. It is a member of the fixture and must be unhooked before the fixture dies.
        WorldTest::TearDown();
        SetPlayerPreferenceStore(nullptr);
    }
    CheckpointTrigger& MakeTrigger(const char* name, bool blockLayer9)
    {
        VornaEngine::GameObject& object = MakeObject(name);
        object.GetTransform()->SetPosition(Vector3{4.0f, 5.0f, 6.0f});
        CheckpointTrigger& trigger = *object.AddComponentOfType<CheckpointTrigger>();
        // Set before the trigger's first frame, so that frame already sees the choice.
        trigger.blockLayer9 = blockLayer9;
        RunFrames(1);
        return trigger;
    }
    VornaEngine::Collider* Entering(int32_t layer)
    {
        VornaEngine::GameObject& object = MakeObject("Entering");
        object.SetLayer(layer);
        return object.AddComponentOfType<VornaEngine::BoxCollider>().Get();
    }

    InMemoryPlayerPreferenceStore m_Preferences;
    RiderController* m_Rider = nullptr;
};

TEST_F(CheckpointTriggerTest, LayerNineIsRefusedWhenBlockedAndTheOthersCount)
{
    struct Case
    {
        int32_t layer;
        bool blockLayer9;
        bool blockedByPreference;
        bool accepted;
    };
    // Layer 9 needs both the trigger's own block and the preference to be clear, so each is set
    // alone once. Layer 12 passes with both set, and layer 2 fails with neither.
    for (const Case& c : {Case{9, true, false, false}, Case{9, false, true, false}, Case{9, false, false, true}, Case{12, true, true, true},
                          Case{13, false, false, true}, Case{18, false, false, true}, Case{2, false, false, false}})
    {
        m_Preferences.SetInt(GameNames::Checkpoints::kBlockPreference, c.blockedByPreference ? 1 : 0);
        m_Rider->set_StateFlag58(0);
        // Neither accepted outcome of this flag (1 for layer 9, 0 for the others) is -1, so a
        // refusal shows as -1 left in place.
        m_Rider->set_StateFlag59(-1);
        CheckpointTrigger& trigger = MakeTrigger(GameNames::Checkpoints::kZoneNames[2], c.blockLayer9);
        trigger.OnTriggerEnter(Entering(c.layer));
        // The name at index 2 has zone code 1, hence the 1 for an accepted layer.
        EXPECT_EQ(m_Rider->get_StateFlag58(), c.accepted ? 1 : 0) << c.layer;
        EXPECT_EQ(m_Rider->get_StateFlag59(), c.accepted ? (c.layer == 9 ? 1 : 0) : -1) << c.layer;
    }
}

TEST_F(CheckpointTriggerTest, ZoneCodesComeFromTheNameAndZoneAKeepsThePosition)
{
    // Indexed like kZoneNames. Two names share code 5.
    const int32_t codes[] = {6, 3, 1, 2, 4, 5, 5, 7};
    for (int i = 0; i < 8; ++i)
    {
        m_Rider->set_ZonePosition(Vector3{-1.0f, -1.0f, -1.0f});
        MakeTrigger(GameNames::Checkpoints::kZoneNames[i], false).OnTriggerEnter(Entering(12));
        EXPECT_EQ(m_Rider->get_StateFlag58(), codes[i]) << i;
        EXPECT_FLOAT_EQ(m_Rider->get_ZonePosition().x, i == 0 ? -1.0f : 4.0f) << i;
    }
    m_Rider->set_ZonePosition(Vector3{-1.0f, -1.0f, -1.0f});
    MakeTrigger("SomeOtherTrigger", false).OnTriggerEnter(Entering(12));
    // The loop's last pass left 7 here, so the 6 was written by this call: an unknown name gets
    // the same code as index 0.
    EXPECT_EQ(m_Rider->get_StateFlag58(), 6);
    EXPECT_FLOAT_EQ(m_Rider->get_ZonePosition().y, -1.0f);
}

TEST_F(CheckpointTriggerTest, NothingCountsOutsideARide)
{
    CheckpointTrigger& trigger = MakeTrigger(GameNames::Checkpoints::kZoneNames[1], false);
    // State 0 is no ride at all; states 1 to 3 are a ride with just one of the halted, flag 07 and
    // starting conditions set, so each must refuse by itself. An accepted entry would write 3.
    for (int state = 0; state < 4; ++state)
    {
        m_Rider->set_IsRiding(state != 0);
        m_Rider->set_IsHalted(state == 1);
        m_Rider->set_StateFlag07(state == 2);
        m_Rider->set_IsStarting(state == 3);
        m_Rider->set_StateFlag58(0);
        trigger.OnTriggerEnter(Entering(12));
        EXPECT_EQ(m_Rider->get_StateFlag58(), 0) << state;
    }
}
}
