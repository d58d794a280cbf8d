// Menu scenes loaded straight after one another, in this process on OpenGLES 3 at the game's
// screen: the title, then its progress button's page without the loading scene between. The
// title's draw calls go with its panels: every draw-call object left is one of the progress
// page's panels', answers the scripts, and none of the title's renderers is still drawing.
#include <gtest/gtest.h>

#include <vector>

#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/UI/UIPanel.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"

namespace
{
namespace Folder = GameNames::DataFolder;

// Every renderer the frame draws has its object; every draw-call component belongs to a
// registered panel that lists it; the panels' draw calls are all the active ones.
void ExpectOnlyThePanelsDrawCallsDraw(const char* scene)
{
    Managed::Ref<System::Array> renderers = VornaEngine::Object::FindObjectsOfType<VornaEngine::MeshRenderer>();
    ASSERT_TRUE(renderers);
    int32_t drawCallObjects = 0;
    for (int32_t i = 0; i < renderers->GetLength(); ++i)
    {
        VornaEngine::MeshRenderer* renderer = renderers->At<Managed::Ref<VornaEngine::MeshRenderer>>(i).Get();
        Managed::Ref<VornaEngine::GameObject> object = renderer->GetGameObject();
        ASSERT_TRUE(VornaEngine::Object::OperatorBool(object.Get())) << scene << ": a renderer draws without an object the scripts reach";
        Managed::Ref<UIDrawCall> drawCall = object->GetComponent<UIDrawCall>();
        if (!VornaEngine::Object::OperatorBool(drawCall.Get()))
            continue;
        ++drawCallObjects;
        UIPanel* owner = drawCall->ownerPanel.Get();
        ASSERT_TRUE(VornaEngine::Object::OperatorBool(owner)) << scene << ": a draw call draws without its panel";
        EXPECT_TRUE(UIPanel::GetAllPanels().Contains(owner)) << scene;
        EXPECT_TRUE(owner->drawCallList->Contains(drawCall)) << scene;
    }
    int32_t listed = 0;
    UIPanel::List& panels = UIPanel::GetAllPanels();
    for (int32_t i = 0; i < panels.size; ++i)
        listed += panels[i]->drawCallList->size;
    EXPECT_LT(0, listed) << scene;
    EXPECT_EQ(listed, drawCallObjects) << scene;
    EXPECT_EQ(listed, UIDrawCall::GetActiveList().size) << scene;
}
}

TEST(MenuSwitchDraw, TheTitlesDrawCallsGoWhenItsProgressButtonLoadsTheProgressPageDirectly)
{
    litfixture::FixtureSuite suite;
    ASSERT_TRUE(suite.Start(VORNA_CONTENT_BUILDER_PATH, nullptr, Folder::kScreenWidth, Folder::kScreenHeight))
        << "the content builder could not build the game's content";
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(suite.RunFramesAndRead(3, pixels));
    ExpectOnlyThePanelsDrawCallsDraw(GameNames::Scenes::kTitle);
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(GameNames::Scenes::kAreaMenu).Get());
    ASSERT_TRUE(suite.RunFramesAndRead(5, pixels));
    EXPECT_FALSE(VornaEngine::GameObject::Find(System::String::New(GameNames::TitleScene::kProgressButton).Get()));
    ExpectOnlyThePanelsDrawCallsDraw(GameNames::Scenes::kAreaMenu);
    // And back to the title the same way, as the level list's back button does.
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(GameNames::Scenes::kTitle).Get());
    ASSERT_TRUE(suite.RunFramesAndRead(5, pixels));
    ExpectOnlyThePanelsDrawCallsDraw(GameNames::Scenes::kTitle);
    suite.Stop();
}
