// The title read back from the game's own build: every object its scripts find by name, each
// script on its object with the settings the builder gave it (the area tiles' areas, the button to
// the progress page, the language caption, the menu's garage items and tweens, the music's two
// sources, the menu demo's rider with its run player and character selector), the UI's root,
// event camera and widgets, and area 1's tile where the touch scripts tap it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "Game/Audio/MusicPlayer.h"
#include "Game/Controls/RigidbodyTouchDrag.h"
#include "Game/Flow/LoadLevelOnClick.h"
#include "Game/GameNames.h"
#include "Game/Menus/LevelSelectScreen.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/Rider/CharacterSelector.h"
#include "Game/Rider/PartColourSet.h"
#include "Game/Rider/RecordingStore.h"
#include "Game/Rider/RunPlayer.h"
#include "Game/Rider/RunRecordTarget.h"
#include "Game/UI/GarageItem.h"
#include "Game/UI/LanguageCycler.h"
#include "Game/UI/MainMenu.h"
#include "Game/UI/PointerTilt.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenPosition.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIRoot.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UISpriteInfo.h"

namespace
{
namespace Title = GameNames::TitleScene;
namespace Menu = GameNames::FrontMenu;
namespace Tiles = GameNames::SelectScreens;
constexpr int32_t kUILayer = GameNames::DataFolder::kUILayer;

std::string Text(System::String* text)
{
    return text != nullptr ? std::string(System::String::ToUTF8(text).c_str()) : std::string();
}

class TitleSceneContentTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite()
    {
        s_Objects.clear();
        StartOnBuild(nullptr);
        // The whole level file at once, as the player loads a scene: a script's references to the
        // objects placed after it resolve.
        dynamic_array<int64_t> pathIDs(kMemTempAlloc);
        dynamic_array<int32_t> classIDs(kMemTempAlloc);
        GetPersistentManager().LoadFileCompletely("level0", pathIDs, classIDs);
        for (size_t i = 0; i < pathIDs.size(); ++i)
            if (GameObject* object = classIDs[i] == GameObject::kClassID ? Load<GameObject>("level0", pathIDs[i]) : nullptr)
                s_Objects.emplace(object->GetName(), object);
    }

    static GameObject* Find(const char* name)
    {
        auto found = s_Objects.find(name);
        return found != s_Objects.end() ? found->second : nullptr;
    }
    // The script of the class on the named object (its managed instance), or null.
    template<class T>
    static T* ScriptOn(const char* name)
    {
        GameObject* object = Find(name);
        for (size_t i = 0; object != nullptr && i < object->GetComponentCount(); ++i)
        {
            auto& component = object->GetComponentAtIndex(i);
            if (!component.IsDerivedFromClassID(GameBehaviour::kClassID))
                continue;
            auto& behaviour = static_cast<GameBehaviour&>(component);
            if (behaviour.GetScriptClass() == &T::StaticClass() && behaviour.GetInstance() != nullptr)
                return static_cast<T*>(behaviour.GetInstance());
        }
        return nullptr;
    }
    static GameBehaviour* BehaviourOf(System::Object* script)
    {
        return static_cast<GameBehaviour*>(static_cast<VornaEngine::Component*>(script)->GetCachedPtr());
    }

    static inline std::multimap<std::string, GameObject*> s_Objects;
};

TEST_F(TitleSceneContentTest, TheTitleHoldsEveryObjectItsScriptsFindByName)
{
    for (const char* name : Title::kObjects)
        EXPECT_NE(nullptr, Find(name)) << name;
    for (const char* name : GameNames::TitleDemo::kObjects)
        EXPECT_NE(nullptr, Find(name)) << name;
}

// What each script the title starts with finds on its own object, by the table of objects and
// classes (the menu's lookups of components on named objects included).
TEST_F(TitleSceneContentTest, EachScriptAndComponentTheStartUpFindsIsOnItsObject)
{
    EXPECT_NE(nullptr, ScriptOn<MainMenu>(GameNames::Controls::kMenuObject));
    EXPECT_NE(nullptr, ScriptOn<UIRoot>(GameNames::Controls::kMenuObject));
    EXPECT_NE(nullptr, ScriptOn<PointerTilt>(Menu::kCameraRig));
    EXPECT_NE(nullptr, ScriptOn<TweenTransform>(Menu::kCameraRig));
    EXPECT_NE(nullptr, ScriptOn<TweenTransform>(Menu::kPanelTween));
    EXPECT_NE(nullptr, ScriptOn<RigidbodyTouchDrag>(GameNames::Controls::kPreviewPivot));
    // The bar of buttons fades (a panel of its own); the other parts slide.
    EXPECT_NE(nullptr, ScriptOn<TweenAlpha>(Menu::kMainTweenC));
    for (const char* tween : {Menu::kMainTweenA, Menu::kMainTweenB, Menu::kDetailTween, Menu::kGarageTweenA,
                              Menu::kNameCardTween1, Menu::kNameCardTween2, Menu::kCustomiseTween, Title::kGarageTweens[0],
                              Title::kGarageTweens[1], Title::kGarageTweens[2]})
        EXPECT_NE(nullptr, ScriptOn<TweenPosition>(tween)) << tween;
    for (const char* sprite : {Menu::kBackdrop, Menu::kIconSprite, Menu::kColourSprite, Menu::kShadedColourSprite, Menu::kTabSprite,
                               Menu::kFitSprites[0], Menu::kFitSprites[1], Menu::kFitSprites[2], Menu::kFitSprites[3], Menu::kSceneFade,
                               Tiles::kFadeObject, Menu::kGeneralFade, Menu::kKindFades[0], Menu::kKindFades[5]})
        EXPECT_NE(nullptr, ScriptOn<UISprite>(sprite)) << sprite;
    for (const char* label : {Menu::kNameLabel, Menu::kOptionLabel, Menu::kNoticeLabel})
        EXPECT_NE(nullptr, ScriptOn<UILabel>(label)) << label;
    for (const char* panel : {Menu::kPanelView, Menu::kMainTweenC, Menu::kTabAObjects[1], Menu::kSubListObjects[1]})
        EXPECT_NE(nullptr, ScriptOn<UIPanel>(panel)) << panel;
    for (const char* list : {Menu::kTabAObjects[1], Menu::kTabBObjects[1], Menu::kSubListObjects[1]})
        EXPECT_NE(nullptr, ScriptOn<UIScrollView>(list)) << list;
    for (const char* button : {Menu::kTabButtonA, Menu::kTabButtonB})
    {
        EXPECT_NE(nullptr, ScriptOn<UIButton>(button)) << button;
        EXPECT_NE(nullptr, ScriptOn<UISprite>(button)) << button;
    }
    EXPECT_NE(nullptr, Find(Menu::kPreviewCamera)->QueryComponent<Camera>());
    EXPECT_NE(nullptr, Find(Menu::kPreviewAnimation)->QueryComponent<Animation>());
    // The game's garage rider stands on the turntable.
    GameObject* rider = Find(GameNames::GameRider::kGarageRider);
    ASSERT_NE(nullptr, rider);
    EXPECT_EQ(std::string(Menu::kTurntable), rider->GetTransform()->GetParent()->GetGameObject().GetName());
}

// Each area tile opens its area: its LevelSelectScreen with the area and the count its unlock
// needs, a collider the event camera hits, and the four children it finds (the lock off).
TEST_F(TitleSceneContentTest, EachAreaTileOpensItsAreaAndHoldsTheChildrenItFinds)
{
    const int32_t required[] = {0, 40, 100, 200, 350, 450};
    for (int32_t area = 1; area <= 6; ++area)
    {
        const char* name = Title::kAreaTiles[area - 1];
        LevelSelectScreen* screen = ScriptOn<LevelSelectScreen>(name);
        ASSERT_NE(nullptr, screen) << name;
        EXPECT_EQ(area, screen->areaNumber) << name;
        EXPECT_EQ(required[area - 1], screen->requiredTotal) << name;
        GameObject* tile = Find(name);
        EXPECT_EQ(kUILayer, tile->GetLayer()) << name;
        BoxCollider* box = tile->QueryComponent<BoxCollider>();
        ASSERT_NE(nullptr, box) << name;
        EXPECT_EQ(Vector3f(float(Title::kTileWidth), float(Title::kTileHeight), 0.0f), box->GetSize()) << name;
        EXPECT_EQ((std::set<std::string>{Tiles::kTintChild, Tiles::kLockChild, Tiles::kPercentChild, Tiles::kInfoChild, Title::kTileName,
                                         Title::kTileBand, Title::kTileFooter, Title::kTileTrack, Title::kTileArt}),
                  ChildNames(*tile->GetTransform()))
            << name;
    }
    auto* lock = ScriptOn<UISprite>(Tiles::kLockChild);
    ASSERT_NE(nullptr, lock);
    EXPECT_FALSE(BehaviourOf(lock)->GetEnabled());
}

// The widgets keep what the builder set: the sprite's atlas and name, its size and depth, the
// label's text and font, the scroll list's clipping.
TEST_F(TitleSceneContentTest, TheWidgetsKeepTheirAtlasSpritesTextsFontsAndClipping)
{
    auto* tile = ScriptOn<UISprite>(Title::kAreaTiles[0]);
    ASSERT_NE(nullptr, tile);
    ASSERT_NE(nullptr, tile->atlas.Get());
    EXPECT_EQ(GameNames::Atlas::kTile, Text(tile->spriteName.Get()));
    EXPECT_EQ(Title::kTileWidth, tile->width);
    EXPECT_EQ(Title::kTileHeight, tile->height);
    EXPECT_EQ(10, tile->depth);
    ASSERT_NE(nullptr, tile->atlas->spriteInfos.Get());
    EXPECT_NE(nullptr, tile->atlas->FindSprite(tile->spriteName.Get()).Get());
    EXPECT_NE(nullptr, tile->atlas->atlasMaterial.Get());
    auto* heading = ScriptOn<UILabel>(Title::kHeading);
    ASSERT_NE(nullptr, heading);
    EXPECT_EQ(Title::kHeadingText, Text(heading->text.Get()));
    EXPECT_NE(nullptr, heading->dynamicFont.Get());
    auto* list = ScriptOn<UIPanel>(Menu::kTabAObjects[1]);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(UIPanel::Soft, list->clipping);
    EXPECT_EQ(UIScrollView::Vertical, ScriptOn<UIScrollView>(Menu::kTabAObjects[1])->movement);
}

// The UI root fits the design width to the screen, its camera draws the UI layer alone above the
// scene and its event camera sends the UI layer's events.
TEST_F(TitleSceneContentTest, TheRootFitsTheDesignWidthAndItsEventCameraDrawsTheUILayer)
{
    auto* root = ScriptOn<UIRoot>(GameNames::Controls::kMenuObject);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(UIRoot::DesignSize, root->scalingMode);
    EXPECT_EQ(Title::kUIDesignWidth, root->designWidth);
    EXPECT_TRUE(root->fitWidth);
    EXPECT_FALSE(root->fitHeight);
    GameObject* menu = Find(GameNames::Controls::kMenuObject);
    EXPECT_EQ(kUILayer, menu->GetLayer());
    UICamera* events = nullptr;
    Camera* camera = nullptr;
    for (size_t i = 0; i < menu->GetTransform()->GetChildrenCount(); ++i)
        if (Camera* found = menu->GetTransform()->GetChild(i).GetGameObject().QueryComponent<Camera>())
        {
            camera = found;
            events = ScriptOn<UICamera>(found->GetGameObject().GetName());
        }
    ASSERT_NE(nullptr, camera);
    ASSERT_NE(nullptr, events);
    EXPECT_TRUE(camera->GetOrthographic());
    EXPECT_EQ(1u << kUILayer, camera->GetCullingMask());
    EXPECT_EQ(uint32_t(Camera::kClearDepthOnly), camera->GetClearFlags());
    EXPECT_EQ(1 << kUILayer, events->eventLayerMask);
}

// The tap point the touch scripts use is the centre of area 1's tile on the 1136 x 640 screen:
// its place under the root, times the root's scale on that screen, from the screen's top left.
TEST_F(TitleSceneContentTest, Area1sTapPointIsItsTilesCentreOnTheGamesScreen)
{
    GameObject* tile = Find(Title::kAreaTiles[0]);
    GameObject* menu = Find(GameNames::Controls::kMenuObject);
    ASSERT_TRUE(tile != nullptr && menu != nullptr);
    Vector3f local(0.0f, 0.0f, 0.0f);
    for (Transform* t = tile->GetTransform(); t != menu->GetTransform(); t = t->GetParent())
        local += t->GetLocalPosition();
    const float screenPerVirtual = float(GameNames::DataFolder::kScreenWidth) / float(Title::kUIDesignWidth);
    EXPECT_NEAR(Title::kAreaTile1ScreenX, 568.0f + local.x * screenPerVirtual, 0.5f);
    EXPECT_NEAR(Title::kAreaTile1ScreenY, 320.0f - local.y * screenPerVirtual, 0.5f);
}

// The menu's scene settings: the sixteen garage items with their names and the garage anchor,
// the preview and the garage's hit area (off until the garage opens); the buttons' calls; the
// progress button's scene; the language cycler and the music player. (Their references to
// scripts and components placed after them resolve as the player loads the scene: the title's
// draw test reads them there.)
TEST_F(TitleSceneContentTest, TheMenuTheButtonsTheLanguageCaptionAndTheMusicHoldWhatTheyUse)
{
    MainMenu* menu = ScriptOn<MainMenu>(GameNames::Controls::kMenuObject);
    ASSERT_NE(nullptr, menu);
    ASSERT_NE(nullptr, menu->items.Get());
    ASSERT_EQ(16, menu->items->GetLength());
    for (int32_t i = 0; i < 16; ++i)
    {
        const GarageItem& item = menu->items->At<GarageItem>(i);
        EXPECT_EQ(GameNames::GameDataSetup::kGarageLooks[i].displayName, Text(item.displayName.Get())) << i;
        EXPECT_EQ(GameNames::GameDataSetup::kGarageLooks[i].previewClip, Text(item.animationName.Get())) << i;
        ASSERT_NE(nullptr, item.anchor.Get()) << i;
    }
    EXPECT_NE(nullptr, menu->previewRenderer.Get());
    EXPECT_NE(nullptr, menu->previewDrag.Get());
    EXPECT_NE(nullptr, menu->heightReference.Get());
    BoxCollider* hit = Find(Title::kGarageCollider)->QueryComponent<BoxCollider>();
    ASSERT_NE(nullptr, hit);
    EXPECT_FALSE(hit->GetEnabled());
    std::set<std::string> clips;
    for (const PPtr<AnimationClip>& clip : Find(Menu::kPreviewAnimation)->QueryComponent<Animation>()->GetClips())
        if (clip.Get() != nullptr)
            clips.insert(clip->GetName());
    for (const char* clip : {GameNames::GameDataSetup::kRiderPreviewClip, GameNames::GameDataSetup::kBikePreviewClip})
        EXPECT_EQ(1u, clips.count(clip)) << clip;

    const std::pair<const char*, const char*> messages[] = {
        {Title::kGarageButton, Title::kOpenGarageMethod}, {Title::kCustomiseButton, Title::kOpenCustomiseMethod},
        {Title::kPanelButton, Title::kOpenPanelMethod},   {GameNames::FrontMenu::kBackButton, Title::kLeaveViewMethod},
        {Title::kPreviousButton, Title::kPreviousMethod}, {Title::kNextButton, Title::kNextMethod},
        {Menu::kTabButtonA, Title::kSelectTabMethod},     {Title::kLanguageButton, Title::kNextLanguageMethod}};
    for (const auto& [button, method] : messages)
    {
        UIButton* clicked = ScriptOn<UIButton>(button);
        ASSERT_NE(nullptr, clicked) << button;
        ASSERT_NE(nullptr, clicked->clickCallbacks.Get()) << button;
        ASSERT_EQ(1, clicked->clickCallbacks->GetCount()) << button;
        EXPECT_EQ(method, Text(clicked->clickCallbacks->GetItem(0)->GetMethodName().Get())) << button;
    }
    LoadLevelOnClick* progress = ScriptOn<LoadLevelOnClick>(Title::kProgressButton);
    ASSERT_NE(nullptr, progress);
    EXPECT_EQ(GameNames::Scenes::kAreaMenu, Text(progress->levelName.Get()));
    EXPECT_NE(nullptr, ScriptOn<LanguageCycler>(Title::kLanguageButton));
    EXPECT_NE(nullptr, ScriptOn<LocalizedTerm>(Title::kLanguageCaption));
    EXPECT_NE(nullptr, ScriptOn<MusicPlayer>(Title::kMusicObject));
}

// The menu demo: its rider stands on the stage with the recordings' tracking, the character
// selector before the run player (which calls it at its start), the player listing the demo
// recordings, the selector one part-colour set per garage item (the frame in the item's card
// colour); the bike appearance the selector paints stands on the stage,
// the model's own is off; each item's character mesh and look resolve as resources.
TEST_F(TitleSceneContentTest, TheMenuDemosRiderReplaysTheRecordingsAndIsDressedAsTheItemsCharacters)
{
    namespace Demo = GameNames::TitleDemo;
    GameObject* rider = Find(Demo::kRider);
    ASSERT_NE(nullptr, rider);
    EXPECT_EQ(std::string(Demo::kStage), rider->GetTransform()->GetParent()->GetGameObject().GetName());
    EXPECT_NE(nullptr, ScriptOn<RunRecordTarget>(Demo::kRider));
    EXPECT_NE(nullptr, ScriptOn<RecordingStore>(Demo::kRider));
    CharacterSelector* selector = ScriptOn<CharacterSelector>(Demo::kRider);
    RunPlayer* player = ScriptOn<RunPlayer>(Demo::kRider);
    ASSERT_TRUE(selector != nullptr && player != nullptr);
    size_t selectorIndex = 0;
    size_t playerIndex = 0;
    for (size_t i = 0; i < rider->GetComponentCount(); ++i)
    {
        if (&rider->GetComponentAtIndex(i) == BehaviourOf(selector))
            selectorIndex = i;
        if (&rider->GetComponentAtIndex(i) == BehaviourOf(player))
            playerIndex = i;
    }
    EXPECT_LT(selectorIndex, playerIndex);

    ASSERT_NE(nullptr, player->recordings.Get());
    ASSERT_EQ(int64_t(std::size(GameNames::Recording::kDemoRecordings)), player->recordings->GetLength());
    for (int32_t i = 0; i < player->recordings->GetLength(); ++i)
        EXPECT_EQ(GameNames::Recording::kDemoRecordings[i], Text(static_cast<System::String*>(player->recordings->GetRef(i))));

    // (The rider's renderer and the appearance's bike mesh are placed after the scripts that hold
    // them: the title's demo draw test reads them.)
    ASSERT_NE(nullptr, selector->appearance.Get());
    EXPECT_EQ(std::string(Demo::kStage), BehaviourOf(selector->appearance.Get())->GetGameObject().GetName());
    // Of the two bike meshes (the garage's and the demo's) only the demo's appearance is off.
    int32_t offAppearances = 0;
    for (auto [at, end] = s_Objects.equal_range(GameNames::GameRider::kBikeMesh); at != end; ++at)
        for (size_t i = 0; i < at->second->GetComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<GameBehaviour*>(&at->second->GetComponentAtIndex(i));
                behaviour != nullptr && behaviour->GetScriptClass() == &BikeAppearance::StaticClass())
                offAppearances += behaviour->GetEnabled() ? 0 : 1;
    EXPECT_EQ(1, offAppearances);

    MainMenu* menu = ScriptOn<MainMenu>(GameNames::Controls::kMenuObject);
    ASSERT_TRUE(menu != nullptr && menu->items.Get() != nullptr);
    ASSERT_NE(nullptr, selector->characterColours.Get());
    ASSERT_EQ(menu->items->GetLength(), selector->characterColours->GetLength());
    ResourceManager* resources = GetResourceManager();
    ASSERT_NE(nullptr, resources);
    std::set<Object*> looks;
    constexpr int32_t kFrameSlot = GameNames::Appearance::kPartSlots[2];
    for (int32_t i = 0; i < menu->items->GetLength(); ++i)
    {
        const GarageItem& item = menu->items->At<GarageItem>(i);
        auto* colours = static_cast<PartColourSet*>(selector->characterColours->GetRef(i));
        ASSERT_NE(nullptr, colours) << i;
        const VornaEngine::Color32 frame = VornaEngine::Color32::FromColor(item.colour);
        EXPECT_EQ(frame.r, colours->Slot(kFrameSlot).r) << i;
        EXPECT_EQ(frame.b, colours->Slot(kFrameSlot).b) << i;
        const std::string mesh = std::string(GameNames::Characters::kMeshPrefix) + Text(item.meshKey.Get());
        const std::string material = std::string(GameNames::Characters::kMaterialPrefix) + Text(item.materialKey.Get());
        EXPECT_NE(nullptr, resources->Load(mesh.c_str(), Mesh::kClassID)) << mesh;
        Object* look = resources->Load(material.c_str(), Material::kClassID);
        EXPECT_NE(nullptr, look) << material;
        looks.insert(look);
    }
    EXPECT_EQ(size_t(menu->items->GetLength()), looks.size()) << "two characters share a look";
}

// The garage's preview is the garage rider's own renderer, and everything it loads by path
// resolves: each item's mesh and look under the garage's folders, the locked look and the
// liveries' textures.
TEST_F(TitleSceneContentTest, TheGaragePreviewDressesTheGarageRiderFromResourcesThatResolve)
{
    namespace Garage = GameNames::Garage;
    MainMenu* menu = ScriptOn<MainMenu>(GameNames::Controls::kMenuObject);
    ASSERT_TRUE(menu != nullptr && menu->items.Get() != nullptr && menu->previewRenderer.Get() != nullptr);
    const auto* preview = static_cast<const SkinnedMeshRenderer*>(static_cast<VornaEngine::Component*>(menu->previewRenderer.Get())->GetCachedPtr());
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(std::string(GameNames::Appearance::kRiderMeshObject), preview->GetGameObject().GetName());
    EXPECT_EQ(std::string(GameNames::FrontMenu::kTurntable),
              preview->GetGameObject().GetTransform()->GetRoot()->GetGameObject().GetName());
    ResourceManager* resources = GetResourceManager();
    ASSERT_NE(nullptr, resources);
    for (int32_t i = 0; i < menu->items->GetLength(); ++i)
    {
        const GarageItem& item = menu->items->At<GarageItem>(i);
        const std::string mesh = std::string(Garage::kMeshFolder) + Text(item.meshKey.Get());
        const std::string material = std::string(Garage::kMaterialFolder) + Text(item.materialKey.Get());
        EXPECT_NE(nullptr, resources->Load(mesh.c_str(), Mesh::kClassID)) << mesh;
        EXPECT_NE(nullptr, resources->Load(material.c_str(), Material::kClassID)) << material;
    }
    EXPECT_NE(nullptr, resources->Load(GameNames::FrontMenu::kLockedMaterial, Material::kClassID));
    for (const Garage::Livery& livery : Garage::kLiveries)
        EXPECT_NE(nullptr, resources->Load(livery.texturePath, Texture2D::kClassID)) << livery.texturePath;
}
}
