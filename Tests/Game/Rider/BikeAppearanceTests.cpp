// The bike's part colours: vertices sorted by key colour, the factory colours on first start and
// after a reset, one part painted from the garage, and the saved colours read back byte for byte.
#include <algorithm>
#include <set>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/PrefsUtil.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/Rider/BikeMeshSetup.h"
#include "Game/Rider/PartColourSet.h"
#include "Game/Rider/CharacterSelector.h"
#include "Game/Rider/RiderMeshSetup.h"
#include "Game/UI/MainMenu.h"
#include "Game/UI/GarageItem.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Game/Rider/RiderTestRig.h"

using ridertest::AddScript;
using ridertest::ManagedObject;
using VornaEngine::Color32;

namespace
{
// Vertex i carries key colour kKeys[i]; (255, 47, 0) is no key colour.
const Color32 kKeys[] = {{255, 48, 0, 255}, {255, 47, 0, 255}, {255, 0, 0, 255}, {0, 15, 90, 255}, {0, 63, 0, 255}};
// The list each vertex must land in, index for index with kKeys. Vertex 0, (255, 48, 0), goes to
// list 1; vertex 1 has one less green and falls to list 17, which collects what matches no key.
const int32_t kLists[] = {1, 17, 0, 16, 15};

bool Same(Color32 a, Color32 b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Gives each slot its own colour, so a vertex painted from the wrong slot shows up: slot 15 is
// (151, 185, 45), slot 16 is (161, 184, 48). The red fits a byte up to slot 25.
Color32 SlotColour(int32_t slot)
{
    return Color32{uint8_t(10 * slot + 1), uint8_t(200 - slot), uint8_t(3 * slot), 255};
}
}

class BikeAppearanceTest : public RiderSceneTest
{
protected:
    void SetUp() override
    {
        RiderSceneTest::SetUp();
        // Written before any appearance starts, so a bike that comes up in these colours can only
        // have taken them from the manager's defaults.
        for (int32_t k = 0; k < PartColourSet::kSlotCount; ++k)
            GameDataManager::s_Instance->defaultBikeColors->Slot(k) = SlotColour(k);
        GameObject* bike = CreateGameObject("BikePaintTarget");
        m_Objects.push_back(bike);
        m_BikeNative = bike;
        m_Bike = &ManagedObject(*bike);
        m_Mesh = VornaEngine::Mesh::Create();
        // The positions are never filled in; the tests read colours only, so what counts is having
        // one point per key colour.
        Managed::Ref<System::Array> points = System::Array::NewOf<VornaEngine::Vector3>(int64_t(std::size(kKeys)));
        Managed::Ref<System::Array> colours = System::Array::NewOf<Color32>(int64_t(std::size(kKeys)));
        for (size_t i = 0; i < std::size(kKeys); ++i)
            colours->At<Color32>(int32_t(i)) = kKeys[i];
        m_Mesh->SetVertices(points.Get());
        m_Mesh->SetColors32(colours.Get());
        m_Bike->AddComponentOfType<VornaEngine::SkinnedMeshRenderer>()->SetSharedMesh(m_Mesh.Get());
        // The setup sorts the vertices in the frame below, while the mesh still carries its bare
        // key colours. Every test body therefore begins with filled lists in appearanceSetup.
        AddScript<BikeMeshSetup>(*bike);
        RunFrames(1);
    }
    // Adds one more appearance to the same bike on each call. A second call thus acts as the next
    // start of the game, reading whatever colours were saved before it.
    BikeAppearance& StartAppearance()
    {
        BikeAppearance& appearance = *m_Bike->AddComponentOfType<BikeAppearance>();
        // Has to be set before the frame runs, because the component starts and paints in that
        // frame.
        appearance.target = m_Bike;
        RunFrames(1);
        return appearance;
    }
    // Reads the mesh and not the appearance's colour set, so a match proves that the paint reached
    // the vertices.
    Color32 VertexColour(int32_t vertex) { return m_Mesh->GetColors32()->At<Color32>(vertex); }
    // Each vertex alone in the list of its key colour.
    static void ExpectKeyLists()
    {
        PartVertexMap& map = *GameDataManager::s_Instance->appearanceSetup;
        for (size_t i = 0; i < std::size(kKeys); ++i)
        {
            // Stops before element 0 of an empty list is read. ASSERT leaves only this helper; the
            // calling test carries on.
            ASSERT_EQ(map.List(kLists[i])->GetCount(), 1) << i;
            EXPECT_EQ((*map.List(kLists[i]))[0], int32_t(i));
        }
        // The five lists above hold one vertex each, so a total of five also proves that the other
        // lists are empty and no vertex is listed twice.
        int32_t total = 0;
        for (int32_t list = 0; list < PartVertexMap::kListCount; ++list)
            total += map.List(list)->GetCount();
        EXPECT_EQ(total, int32_t(std::size(kKeys)));
    }
    // Takes colours by slot, not by list, and needs an entry for every slot because the lookup is
    // unchecked. SlotOf bridges the two numberings: list 17, for instance, is painted from slot
    // 15.
    void ExpectPainted(const std::vector<Color32>& slots)
    {
        for (size_t i = 0; i < std::size(kKeys); ++i)
        {
            const Color32 expected = slots[size_t(PartVertexMap::SlotOf(kLists[i]))];
            EXPECT_TRUE(Same(VertexColour(int32_t(i)), expected)) << "vertex " << i;
        }
    }
    static std::vector<Color32> Factory()
    {
        std::vector<Color32> slots;
        for (int32_t k = 0; k < PartColourSet::kSlotCount; ++k)
            slots.push_back(SlotColour(k));
        return slots;
    }

    // The native side of the same object as m_Bike, kept because m_Objects holds native pointers
    // and a test that reparents the bike must find its entry there.
    GameObject* m_BikeNative = nullptr;
    VornaEngine::GameObject* m_Bike = nullptr;
    // One mesh shared by every renderer the tests create, so paint applied through one bike is
    // also what another bike's setup finds.
    Managed::Ref<VornaEngine::Mesh> m_Mesh;
};

TEST_F(BikeAppearanceTest, VerticesLandInTheListOfTheirKeyColourAndTheRestInList17)
{
    ExpectKeyLists();
    // A new set ignores the defaults written in SetUp: slot 16 is grey 45, not (161, 184, 48). The
    // preset test relies on this grey.
    Managed::Ref<PartColourSet> fresh = Managed::New<PartColourSet>();
    EXPECT_TRUE(Same(fresh->Slot(16), Color32{45, 45, 45, 255}));
}

// Two bikes of one mesh (the title's garage bike and its menu demo's) share the lists whichever
// starts first: a bike painted before any list was sorted has the lists sorted from the key
// colours under its paint, and a setup starting after a paint keeps them; a part painted from the
// menu then paints its own vertices.
TEST_F(BikeAppearanceTest, ThePartListsAreTheKeyColoursWhicheverBikeOfTheMeshStartsFirst)
{
    // The fixture's lists, which its bike's setup sorted before any paint.
    const Managed::Ref<PartVertexMap> sortedBySetup = GameDataManager::s_Instance->appearanceSetup;
    for (const bool paintedFirst : {true, false})
    {
        SCOPED_TRACE(paintedFirst ? "a bike painted before the lists' setup" : "the lists' setup first");
        // With an empty map, the start can only paint correctly if it sorts the vertices first. In
        // the second pass the mesh already wears the first pass's paint, so only the restored
        // lists still tell which vertex belongs to which part.
        GameDataManager::s_Instance->appearanceSetup = paintedFirst ? Managed::New<PartVertexMap>() : sortedBySetup;
        BikeAppearance& appearance = StartAppearance();
        ExpectPainted(Factory());
        GameObject* second = CreateGameObject("SecondBike");
        m_Objects.push_back(second);
        ManagedObject(*second).AddComponentOfType<VornaEngine::SkinnedMeshRenderer>()->SetSharedMesh(m_Mesh.Get());
        AddScript<BikeMeshSetup>(*second);
        // The second bike's setup now meets a mesh without key colours. Sorting by what the
        // vertices show at this point would scatter them into wrong lists.
        RunFrames(1);
        ExpectKeyLists();
        const Color32 picked{17, 128, 254, 255};
        appearance.ApplyFromMenu(System::String::New(GameNames::Appearance::kPartNames[15]).Get(), picked);
        std::vector<Color32> slots = Factory();
        // Part names are not in slot order: name 15 paints slot 1, while name 6 paints slot 15.
        slots[1] = picked;
        ExpectPainted(slots);
        // The factory colours saved again for the next case's start.
        appearance.ApplySelection();
    }
}

TEST_F(BikeAppearanceTest, FirstStartAndAResetPaintTheFactoryColours)
{
    BikeAppearance& appearance = StartAppearance();
    ExpectPainted(Factory());
    // The appearance must own a separate set. If it shared the defaults, painting a part would
    // overwrite them and a reset would have nothing to restore.
    EXPECT_NE(appearance.colours.Get(), GameDataManager::s_Instance->defaultBikeColors.Get());

    appearance.ApplyFromMenu(System::String::New(GameNames::Appearance::kPartNames[0]).Get(), Color32{1, 2, 3, 255});
    appearance.ApplySelection();
    ExpectPainted(Factory());
    // Read from the set itself, since the five painted vertices can show no more than five of the
    // slots.
    EXPECT_TRUE(Same(appearance.colours->Slot(13), SlotColour(13)));
}

TEST_F(BikeAppearanceTest, TheSeventhPartPaintsLists15And17AndTheSavedColoursRoundTrip)
{
    BikeAppearance& appearance = StartAppearance();
    const Color32 picked{17, 128, 254, 255};
    appearance.ApplyFromMenu(System::String::New(GameNames::Appearance::kPartNames[6]).Get(), picked);
    EXPECT_TRUE(Same(VertexColour(1), picked));  // list 17
    EXPECT_TRUE(Same(VertexColour(4), picked));  // list 15
    EXPECT_TRUE(Same(VertexColour(0), SlotColour(1)));

    // An unknown name changes no colour and still saves.
    appearance.ApplyFromMenu(System::String::New("tyres").Get(), Color32{9, 9, 9, 255});
    Managed::Ref<System::Array> saved = PrefsUtil::GetColorArray(System::String::New(GameNames::Appearance::kColoursKey).Get());
    ASSERT_EQ(saved->GetLength(), PartColourSet::kSlotCount);

    // Every byte of every slot comes back at the next start.
    for (int32_t k = 0; k < PartColourSet::kSlotCount; ++k)
        appearance.colours->Slot(k) = Color32{uint8_t(k * 15), uint8_t(255 - k), uint8_t(k * 7 + 1), uint8_t(254 - k)};
    // Writing to the slots directly saves nothing, hence this call. The saved array holds Color
    // and not Color32, so each byte, alpha included, must survive conversion both ways; slot 16 is
    // (240, 239, 113, 238).
    appearance.SaveColours();
    BikeAppearance& next = StartAppearance();
    for (int32_t k = 0; k < PartColourSet::kSlotCount; ++k)
        EXPECT_TRUE(Same(next.colours->Slot(k), appearance.colours->Slot(k))) << k;
}

TEST_F(BikeAppearanceTest, ASavedArrayOfAnotherLengthShowsTheFactoryColours)
{
    // Saved before the appearance starts, as the start is what reads it. Its length alone rules it
    // out, so the five entries stay unfilled.
    Managed::Ref<System::Array> shortArray = System::Array::NewOf<VornaEngine::Color>(5);
    PrefsUtil::SetColorArray(System::String::New(GameNames::Appearance::kColoursKey).Get(), shortArray.Get());
    StartAppearance();
    ExpectPainted(Factory());
}

TEST_F(BikeAppearanceTest, APresetIsPaintedCopiedAndSaved)
{
    BikeAppearance& appearance = StartAppearance();
    ColourPreset& preset = *m_Bike->AddComponentOfType<ColourPreset>();
    preset.appearance = &appearance;
    preset.presetColours = Managed::New<PartColourSet>();
    preset.OnClick();
    ExpectPainted(std::vector<Color32>(PartColourSet::kSlotCount, Color32{45, 45, 45, 255}));
    // Checks the appearance's own set as well as the mesh: a preset that only painted would be
    // lost at the next repaint or save.
    EXPECT_TRUE(Same(appearance.colours->Slot(3), Color32{45, 45, 45, 255}));
    Managed::Ref<System::Array> saved = PrefsUtil::GetColorArray(System::String::New(GameNames::Appearance::kColoursKey).Get());
    EXPECT_EQ(Color32::FromColor(saved->At<VornaEngine::Color>(3)).r, 45);
}

// Works with lists written by hand instead of sorted from key colours, so overlaps and gaps
// between lists can be tested on their own.
class RegionPaintTest : public BikeAppearanceTest
{
protected:
    // A map naming vertex 0 in lists 15 and 16, vertex 2 in list 17 and vertex 1 nowhere.
    static Managed::Ref<PartVertexMap> HandMap()
    {
        Managed::Ref<PartVertexMap> map = Managed::New<PartVertexMap>();
        map->List(15)->Add(0);
        map->List(16)->Add(0);
        map->List(17)->Add(2);
        return map;
    }
    Managed::Ref<PartColourSet> Palette()
    {
        Managed::Ref<PartColourSet> palette = Managed::New<PartColourSet>();
        for (int32_t k = 0; k < PartColourSet::kSlotCount; ++k)
            palette->Slot(k) = SlotColour(k);
        return palette;
    }
};

TEST_F(RegionPaintTest, TheColouriserPaintsItsChildAsTheAppearanceDoes)
{
    // Replaces the lists sorted in SetUp, and must do so before the frame in which the colouriser
    // starts.
    GameDataManager::s_Instance->appearanceSetup = HandMap();
    GameObject* holder = CreateGameObject("RegionHolder");
    m_Objects.push_back(holder);
    m_Bike->GetTransform()->SetParentWithDefaults(ManagedObject(*holder).GetTransform().Get());
    // The holder now takes the bike with it at clean-up.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), m_BikeNative));
    m_Bike->SetName(System::String::New(GameNames::Appearance::kRegionMeshChild).Get());
    RegionVertexColorizer& colouriser = *ManagedObject(*holder).AddComponentOfType<RegionVertexColorizer>();
    colouriser.PaletteSource = Palette();
    RunFrames(1);
    // Vertex 0 is in lists 15 and 16 and ends as slot 16's (161, 184, 48): where lists overlap,
    // the later one wins.
    EXPECT_TRUE(Same(VertexColour(0), SlotColour(16)));
    // A vertex in no list loses its old (255, 47, 0) and becomes all zero, so the painter does not
    // build on the colours already there.
    EXPECT_TRUE(Same(VertexColour(1), Color32{0, 0, 0, 0}));
    EXPECT_TRUE(Same(VertexColour(2), SlotColour(15)));

    // An index beyond the mesh raises and leaves the colours as they were.
    GameDataManager::s_Instance->appearanceSetup->List(3)->Add(99);
    // The mesh has vertices 0 to 4. Start is called directly so that the exception reaches the
    // test.
    EXPECT_THROW(colouriser.Start(), Managed::ManagedException);
    EXPECT_TRUE(Same(VertexColour(0), SlotColour(16)));
}

TEST_F(RegionPaintTest, TheRiderPainterPaintsAPartWithoutChangingOrSavingItsColours)
{
    m_Bike->SetName(System::String::New(GameNames::Appearance::kRiderMeshObject).Get());
    RiderMeshSetup& painter = *m_Bike->AddComponentOfType<RiderMeshSetup>();
    painter.partLists = HandMap();
    painter.colours = Palette();
    painter.PaintAll();
    EXPECT_TRUE(Same(VertexColour(2), SlotColour(15)));
    painter.PaintPart(System::String::New(GameNames::Appearance::kPartNames[6]).Get(), Color32{7, 7, 7, 255});
    EXPECT_TRUE(Same(VertexColour(2), Color32{7, 7, 7, 255}));
    // Name 6 covers lists 15 and 17, so vertex 0 is reached through list 15. Repainting every list
    // would have given it back slot 16's colour.
    EXPECT_TRUE(Same(VertexColour(0), Color32{7, 7, 7, 255}));
    EXPECT_TRUE(Same(painter.colours->Slot(15), SlotColour(15)));
    // A key never saved reads as an empty array. No appearance starts in this test, so nothing
    // else could have written it.
    EXPECT_EQ(PrefsUtil::GetColorArray(System::String::New(GameNames::Appearance::kColoursKey).Get())->GetLength(), 0);
    painter.SaveColours();
    EXPECT_EQ(PrefsUtil::GetColorArray(System::String::New(GameNames::Appearance::kColoursKey).Get())->GetLength(), PartColourSet::kSlotCount);
}

class CharacterPickTest : public BikeAppearanceTest
{
protected:
    // ownSlot is a position in order counted from 1, not a character number: with order {16, 3},
    // slot 2 makes character 3 the player's own.
    CharacterSelector& MakeSelector(std::initializer_list<int32_t> order, int32_t ownSlot)
    {
        GameObject* menuObject = CreateGameObject(GameNames::Controls::kMenuObject);
        m_Objects.push_back(menuObject);
        MainMenu& menu = *AddScript<MainMenu>(*menuObject);
        menu.items = System::Array::NewOf<GarageItem>(16);
        Managed::Ref<System::Array> numbers = System::Array::NewOf<int32_t>(int64_t(order.size()));
        int32_t i = 0;
        for (int32_t c : order)
            numbers->At<int32_t>(i++) = c;
        GameDataManager::s_Instance->characterOrder = numbers;
        m_Preferences.SetInt(GameNames::Characters::kSelectedKey, ownSlot);
        BikeAppearance& appearance = StartAppearance();
        CharacterSelector& selector = *m_Bike->AddComponentOfType<CharacterSelector>();
        selector.riderRenderer = m_Bike->GetComponent<VornaEngine::SkinnedMeshRenderer>();
        selector.appearance = &appearance;
        selector.characterColours = System::Array::NewOf<Managed::Ref<PartColourSet>>(16);
        for (int32_t c = 0; c < 16; ++c)
        {
            Managed::Ref<PartColourSet> set = Managed::New<PartColourSet>();
            // Marks each set by its red. Character n uses set n - 1, so character 4 takes set 3
            // with red 4, and vertex 0, painted from slot 1, shows the character's number.
            set->Slot(1) = Color32{uint8_t(c + 1), 0, 0, 255};
            selector.characterColours->At<Managed::Ref<PartColourSet>>(c) = set;
        }
        RunFrames(1);
        return selector;
    }
};

TEST_F(CharacterPickTest, PicksSkipTheShownAndThePlayersOwnCharacter)
{
    // Characters 1 to 5 in the table, table size limiting the draw to the order's five entries.
    CharacterSelector& selector = MakeSelector({1, 2, 3, 4, 5}, 2);
    std::set<int32_t> seen;
    // The pick is random. If 1, 4 and 5 are equally likely, the chance of 60 draws missing one of
    // them is below one in a billion.
    for (int i = 0; i < 60; ++i)
    {
        // Put back before each draw, so that the same two characters, 3 as shown and 2 as the
        // player's own, are excluded every time.
        selector.currentCharacter = 3;
        selector.PickCharacter();
        seen.insert(selector.currentCharacter);
        // The bike shows the picked character's colours.
        EXPECT_EQ(VertexColour(0).r, selector.currentCharacter);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{1, 4, 5}));
}

TEST_F(CharacterPickTest, SixteenShowsAsFifteenAndWithNoChoiceTheCurrentStays)
{
    CharacterSelector& selector = MakeSelector({16, 3}, 2);
    for (int i = 0; i < 10; ++i)
    {
        // 0 matches no entry, so only the player's own 3 is skipped and 16 is the sole choice
        // left.
        selector.currentCharacter = 0;
        selector.PickCharacter();
        EXPECT_EQ(selector.currentCharacter, 15);
    }
    // With no candidate left the call must still return; redrawing until another character turned
    // up would never end.
    selector.PickCharacter();  // 15 is now current, 3 is the player's own
    EXPECT_EQ(selector.currentCharacter, 15);
}
