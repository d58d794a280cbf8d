// The title's menu demo as the player runs it, in this process on OpenGLES 3 at the game's
// screen: its rider starts dressed as a garage item's character (the character's mesh and look,
// the bike painted through the demo's appearance) with one of the demo recordings read from the
// data folder's streaming assets, moves through it while it plays, and at the run's end is
// dressed anew for the next recording.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/Rider/CharacterSelector.h"
#include "Game/Rider/RecordingStore.h"
#include "Game/Rider/RunPlayer.h"
#include "Game/UI/GarageItem.h"
#include "Game/UI/MainMenu.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"

namespace
{
namespace Folder = GameNames::DataFolder;

std::string Text(System::String* text)
{
    return text != nullptr ? std::string(System::String::ToUTF8(text).c_str()) : std::string();
}

class TitleDemoDraw : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, nullptr, Folder::kScreenWidth, Folder::kScreenHeight))
            << "the content builder could not build the game's content";
        // The checks read no pixels: the frames run undrawn.
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(s_Suite.RunFramesAndRead(3, pixels, false));
    }
    static void TearDownTestSuite() { s_Suite.Stop(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_Suite.IsRunning());
        Managed::Ref<VornaEngine::GameObject> rider = VornaEngine::GameObject::Find(System::String::New(GameNames::TitleDemo::kRider).Get());
        ASSERT_TRUE(rider);
        m_Player = rider->GetComponent<RunPlayer>();
        m_Selector = rider->GetComponent<CharacterSelector>();
        ASSERT_TRUE(m_Player && m_Selector);
    }

    // The rider shows the current character: its mesh, the look named after the item's material
    // key, and a bike the appearance has taken.
    void ExpectDressed()
    {
        const int32_t character = m_Selector->currentCharacter;
        ASSERT_GE(character, 1);
        ASSERT_LT(character, GameNames::FrontMenu::kLockedItem) << "the demo never shows the last item";
        Managed::Ref<MainMenu> menu = VornaEngine::GameObject::Find(System::String::New(GameNames::Controls::kMenuObject).Get())->GetComponent<MainMenu>();
        const GarageItem& item = menu->items->At<GarageItem>(character - 1);
        VornaEngine::SkinnedMeshRenderer& renderer = *m_Selector->riderRenderer;
        EXPECT_TRUE(renderer.GetSharedMesh()) << character;
        Managed::Ref<VornaEngine::Material> look = renderer.GetSharedMaterial();
        ASSERT_TRUE(look) << character;
        EXPECT_EQ(Text(item.materialKey.Get()), Text(look->GetName().Get()));
        ASSERT_TRUE(m_Selector->appearance);
        EXPECT_TRUE(m_Selector->appearance->mesh);
    }

    static inline litfixture::FixtureSuite s_Suite;
    Managed::Ref<RunPlayer> m_Player;
    Managed::Ref<CharacterSelector> m_Selector;
};
}

TEST_F(TitleDemoDraw, TheRiderStartsDressedWithARecordingThatFitsItsRig)
{
    ExpectDressed();
    ASSERT_TRUE(m_Player->targets);
    ASSERT_TRUE(m_Player->store && m_Player->store->Tracks);
    EXPECT_EQ(m_Player->targets->GetCount(), m_Player->store->Tracks->GetLength());
    EXPECT_GT(m_Player->frameCount, 1);
    EXPECT_GE(m_Player->framesPerSample, 1);
}

// The wait before a run is the player's own: the test lets the run play at once.
TEST_F(TitleDemoDraw, ThePlayingRunMovesTheRiderAndItsEndDressesItAnew)
{
    Managed::Ref<VornaEngine::Transform> riderRoot = (*m_Player->targets)[1];
    ASSERT_TRUE(riderRoot);
    m_Player->playing = true;
    const int32_t firstSample = m_Player->sampleIndex;
    // The first frame snaps the rider onto the run's first sample.
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(s_Suite.RunFramesAndRead(1, pixels, false));
    const VornaEngine::Vector3 before = riderRoot->GetLocalPosition();
    ASSERT_TRUE(s_Suite.RunFramesAndRead(30, pixels, false));
    EXPECT_GT(m_Player->sampleIndex, firstSample);
    const VornaEngine::Vector3 after = riderRoot->GetLocalPosition();
    EXPECT_GT(after.z, before.z) << "the rider rides along the stage";

    const int32_t previous = m_Selector->currentCharacter;
    m_Player->sampleIndex = m_Player->frameCount - 1;
    ASSERT_TRUE(s_Suite.RunFramesAndRead(1, pixels, false));
    EXPECT_FALSE(m_Player->playing);
    EXPECT_EQ(2, m_Player->sampleIndex);
    EXPECT_NE(previous, m_Selector->currentCharacter);
    ExpectDressed();
}
