// The riding scene's effects: the kit's trail (points while emitting, their life and count, the
// strip mesh, clear-and-restart), the contact rules of both trails with the older devices'
// second trail off, the dust refresh, and the area tint.
#include "Game/Bike/BikeAudio.h"
#include "Game/Effects/AreaParticleTint.h"
#include "Game/Effects/DeviceObjectSwitch.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Platform/Effects/TrailEffect.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/ParticleSystem/ParticleSystem.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace
{
// Builds what a DeviceObjectSwitch works on: a state-only rider with its audio, two trails and two
// dust systems, made under the names in GameNames. Tests set the rider's flags, call the switch
// directly and read the results from the trails and the native particle systems. The switch is
// handed no references, so these objects are made in SetUp, before MakeSwitch runs its Start.
class EffectsTest : public WorldTest
{
protected:
    void SetUp() override
    {
        m_Rider = &MakeStateOnlyRider();
        VornaEngine::GameObject& riderObject = *m_Rider->GetGameObject();
        m_Audio = riderObject.AddComponentOfType<BikeAudio>().Get();
        m_Audio->SetEnabled(false);
        m_First = &MakeTrail(GameNames::Effects::kFirstTrail);
        m_Second = &MakeTrail(GameNames::Effects::kSecondTrail);
        m_DustA = &MakeDust(GameNames::Effects::kDustA);
        m_DustB = &MakeDust(GameNames::Effects::kDustB);
    }
    void TearDown() override
    {
        // The generation override and the data manager's instance are global and would otherwise
        // carry over into the next test.
        SetDeviceGenerationForTests(-1);
        GameDataManager::s_Instance = nullptr;
        WorldTest::TearDown();
    }
    TrailEffect& MakeTrail(const char* name) { return *MakeObject(name).AddComponentOfType<TrailEffect>(); }
    ::ParticleSystem& MakeDust(const char* name)
    {
        Managed::Ref<VornaEngine::ParticleSystem> system = MakeObject(name).AddComponentOfType<VornaEngine::ParticleSystem>();
        // The scripting component's cached pointer is the native system. Tests read and set its
        // playing state directly.
        auto& native = *static_cast<::ParticleSystem*>(system->GetCachedPtr());
        // Starts from not playing, so a later true comes from the code under test.
        native.GetState().playing = false;
        return native;
    }
    // The switch after its start on a device of the generation.
    DeviceObjectSwitch& MakeSwitch(int32_t generation)
    {
        // Must come before Start, after which the tests already expect capableDevice and the
        // second trail to match the generation.
        SetDeviceGenerationForTests(generation);
        DeviceObjectSwitch& effects = *MakeObject("Effects").AddComponentOfType<DeviceObjectSwitch>();
        effects.Start();
        return effects;
    }
    void SetContacts(bool c1, bool c2, bool c3, bool c4)
    {
        // All four are written every time, so no contact from an earlier row survives into the
        // next.
        m_Rider->set_Contact1(c1);
        m_Rider->set_Contact2(c2);
        m_Rider->set_Contact3(c3);
        m_Rider->set_Contact4(c4);
    }

    RiderController* m_Rider = nullptr;
    BikeAudio* m_Audio = nullptr;
    TrailEffect* m_First = nullptr;
    TrailEffect* m_Second = nullptr;
    ::ParticleSystem* m_DustA = nullptr;
    ::ParticleSystem* m_DustB = nullptr;
};
}

TEST_F(EffectsTest, ATrailKeepsItsLivingPointsUpToItsCountAsAStripMesh)
{
    TrailEffect& trail = *m_First;
    trail.pointLifetime = 0.1f;
    trail.maxPoints = 4;
    VornaEngine::Transform& t = *trail.GetTransform();
    for (int frame = 0; frame < 3; ++frame)
    {
        // Moved before each frame, so every frame finds the trail at a new x and adds a point:
        // three frames, three points.
        t.SetPosition(VornaEngine::Vector3{float(frame), 0.0f, 0.0f});
        RunFrames(1);
    }
    EXPECT_EQ(trail.GetPointCount(), 3);
    Managed::Ref<VornaEngine::Mesh> mesh = trail.GetComponent<VornaEngine::MeshFilter>()->GetSharedMesh();
    // Two vertices per point: 3 * 2 = 6.
    EXPECT_EQ(mesh->GetVertices()->GetLength(), 6);
    // Three points make two segments, each of two triangles with three indices: 2 * 2 * 3 = 12.
    EXPECT_EQ(mesh->GetTriangles()->GetLength(), 12);
    for (int frame = 3; frame < 8; ++frame)
    {
        t.SetPosition(VornaEngine::Vector3{float(frame), 0.0f, 0.0f});
        RunFrames(1);
        // An upper bound and not an exact count, since both maxPoints and the 0.1 s lifetime can
        // remove points here.
        EXPECT_LE(trail.GetPointCount(), 4);
    }
    // The newest point is at the back of the list; the last frame put the trail at x = 7.
    EXPECT_EQ(trail.GetPoints().back().position.x, 7.0f);
    // Standing still adds nothing; the points age out after 0.1 s.
    trail.emit = false;
    RunFrames(6);
    EXPECT_EQ(trail.GetPointCount(), 0);
    // mesh was fetched while the trail still had points, so this also shows that the trail empties
    // the same mesh in place and doesn't swap in another.
    EXPECT_EQ(mesh->GetVertices()->GetLength(), 0);
    // emit is false at this point, so the true below is the restart's doing.
    trail.ClearAndRestart(true);
    EXPECT_TRUE(trail.emit);
}

TEST_F(EffectsTest, TheTrailsFollowTheContactsAndOlderDevicesNeverEmitTheSecond)
{
    // Holds for all the rows. The end of each pass turns it off for one check and back on for the
    // next generation.
    m_Rider->set_DriveApplied(true);
    struct Row
    {
        bool c1, c2, c3, c4, halted;
        bool first, second;
    };
    // The first trail wants all four contacts, the second wants at least one missing, and being
    // halted stops both. The third row shows that no contact at all still counts for the second
    // trail.
    const Row rows[] = {
        {true, true, true, true, false, true, false},
        {true, false, true, true, false, false, true},
        {false, false, false, false, false, false, true},
        {true, false, true, true, true, false, false},
        {true, true, true, true, true, false, false},
    };
    for (const int32_t generation : {22, 8, 9})
    {
        // Each pass starts another switch on the same two trails, so what one pass changes must be
        // put back before the next.
        DeviceObjectSwitch& effects = MakeSwitch(generation);
        const bool capable = generation != 8 && generation != 9;
        EXPECT_EQ(effects.capableDevice, capable);
        if (!capable)
        {
            EXPECT_FALSE(m_Second->GetEnabled());
            // Start also shortens the first trail on generations 8 and 9, to half a second and six
            // points.
            EXPECT_EQ(m_First->pointLifetime, 0.5f);
            EXPECT_EQ(m_First->maxPoints, 6);
        }
        for (const Row& row : rows)
        {
            // Names the failing case in one number: generation 22 with row 3 gives 2203.
            SCOPED_TRACE(generation * 100 + int(&row - rows));
            SetContacts(row.c1, row.c2, row.c3, row.c4);
            m_Rider->set_IsHalted(row.halted);
            effects.UpdateTrails();
            EXPECT_EQ(m_First->emit, row.first);
            // On generations 8 and 9 this expects false in every row, even where the contacts call
            // for the second trail.
            EXPECT_EQ(m_Second->emit, capable && row.second);
        }
        m_Rider->set_DriveApplied(false);
        // The same contacts as the second row, which makes the second trail emit on generation 22.
        // With those and no halt, the missing drive is what stops it.
        SetContacts(true, false, true, true);
        m_Rider->set_IsHalted(false);
        effects.UpdateTrails();
        EXPECT_FALSE(m_Second->emit) << "no drive, no trail";
        m_Rider->set_DriveApplied(true);
        // Start turned the second trail off on an older device. It is enabled again so that the
        // next pass sees its own Start turn it off.
        m_Second->SetEnabled(true);
    }
}

TEST_F(EffectsTest, RefreshPlaysTheDustOfTheKindAtItsPlaceAndAnyOtherKindOnlyClears)
{
    DeviceObjectSwitch& effects = MakeSwitch(22);
    // The switch and the rider's zone get positions with no coordinate in common, so the expected
    // place shows which of the two was used.
    effects.GetTransform()->SetPosition(VornaEngine::Vector3{1.0f, 2.0f, 3.0f});
    m_Rider->set_ZonePosition(VornaEngine::Vector3{10.0f, 20.0f, 30.0f});
    struct Row
    {
        int32_t s, k;
        bool playsA, playsB;
        VornaEngine::Vector3 at;
    };
    // k picks the system: 0 plays A, 1 plays B, and 2 plays neither. s and k together pick the
    // place: 2 with 0 is the zone lowered by 0.25 (20 to 19.75), 2 with 1 is the switch lowered by
    // 0.5 (2 to 1.5), and the rows with another s use the switch lowered by 1.
    const Row rows[] = {
        {2, 0, true, false, {10.0f, 19.75f, 30.0f}},
        {2, 1, false, true, {1.0f, 1.5f, 3.0f}},
        {6, 0, true, false, {1.0f, 1.0f, 3.0f}},
        {0, 1, false, true, {1.0f, 1.0f, 3.0f}},
        {2, 2, false, false, {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.s * 10 + row.k);
        // Cleared for each row, or a system started by an earlier row could pass as started by
        // this one.
        m_DustA->GetState().playing = false;
        m_DustB->GetState().playing = false;
        m_Rider->set_StateFlag58(row.s);
        m_Rider->set_StateFlag59(row.k);
        effects.Refresh();
        EXPECT_EQ(m_DustA->GetState().playing, row.playsA);
        EXPECT_EQ(m_DustB->GetState().playing, row.playsB);
        ::ParticleSystem* played = row.playsA ? m_DustA : (row.playsB ? m_DustB : nullptr);
        // In the last row nothing plays, so its place is left unchecked.
        if (played != nullptr)
        {
            // Goes back from the native system to its scripting object, which gives access to the
            // transform.
            auto* managed = static_cast<VornaEngine::ParticleSystem*>(GetOrCreateScriptingWrapper(played));
            EXPECT_EQ(managed->GetTransform()->GetPosition(), row.at);
        }
    }
}

TEST_F(EffectsTest, TheAreaTintColoursBothSystemsOnlyForAreasOneToSix)
{
    VornaEngine::GameObject& own = MakeObject("AreaParticles");
    Managed::Ref<VornaEngine::ParticleSystem> ownSystem = own.AddComponentOfType<VornaEngine::ParticleSystem>();
    Managed::Ref<VornaEngine::ParticleSystem> other =
        MakeObject(GameNames::Effects::kTintedParticles).AddComponentOfType<VornaEngine::ParticleSystem>();
    auto startColour = [](VornaEngine::ParticleSystem& system) {
        return static_cast<::ParticleSystem*>(system.GetCachedPtr())->GetInitialModule().m_StartColor.m_MaxColor;
    };
    // Read before any tint runs. It also serves for the other system, which is just as newly made
    // and so has the same start colour.
    const ColorRGBA32 authored = startColour(*ownSystem);
    AreaParticleTint& tint = *own.AddComponentOfType<AreaParticleTint>();
    // Red for the own system and blue for the other, so that mixing up the two would show.
    tint.area3Own = VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f};
    tint.area3Other = VornaEngine::Color{0.0f, 0.0f, 1.0f, 1.0f};
    // The values just outside the range 1 to 6. Start must leave both colours as they were.
    for (const int32_t area : {0, 7})
    {
        GameDataManager::s_Instance->AreaIndex = area;
        tint.Start();
        EXPECT_EQ(startColour(*ownSystem), authored) << area;
        EXPECT_EQ(startColour(*other), authored) << area;
    }
    // Prewarmed systems start again, so every particle they hold already wears the tint.
    for (VornaEngine::ParticleSystem* system : {ownSystem.Get(), other.Get()})
        static_cast<::ParticleSystem*>(system->GetCachedPtr())->GetSettings().prewarm = true;
    // Set before Start, which picks the colours by the area current at that moment.
    GameDataManager::s_Instance->AreaIndex = 3;
    tint.Start();
    EXPECT_EQ(startColour(*ownSystem), ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(startColour(*other), ColorRGBA32(0, 0, 255, 255));
    const std::pair<VornaEngine::ParticleSystem*, ColorRGBA32> tinted[] = {{ownSystem.Get(), ColorRGBA32(255, 0, 0, 255)},
                                                                          {other.Get(), ColorRGBA32(0, 0, 255, 255)}};
    for (const auto& [system, colour] : tinted)
    {
        const ParticleArrays& particles = static_cast<::ParticleSystem*>(system->GetCachedPtr())->GetParticles();
        // With no particles the loop below would check nothing and still pass.
        ASSERT_GT(particles.GetParticleCount(), 0u);
        for (size_t i = 0; i < particles.GetParticleCount(); ++i)
            ASSERT_EQ(particles.color[i], colour) << i;
    }
}
