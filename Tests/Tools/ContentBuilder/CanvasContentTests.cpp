// The canvas fixture built by the content code into a scene file of the test's own, written by
// the engine's writer and loaded in-process by its reader: the stored values come back, the
// nested canvas finds its parent, and the root's rebuild attaches both elements in pre-order
// with the nested canvas's element at its placeholder.
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"

#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/CanvasContent.h"

namespace
{
// Far past the game's scenes, so that its files are the test's alone.
constexpr int32_t kFixtureBuildIndex = 90;

// Messages reach their handlers once the engine's graphics start built the handler matrix.
class CanvasContentTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite() { StartGraphicsOnStartBuild(); }
};

GameObject* FindChild(GameObject& parent, const char* name)
{
    Transform* transform = parent.GetTransform();
    for (size_t i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
        if (std::string(transform->GetChild(i).GetGameObject().GetName()) == name)
            return &transform->GetChild(i).GetGameObject();
    return nullptr;
}
}

TEST_F(CanvasContentTest, TheFixtureLoadsAndAttachesBothElementsInPreOrder)
{
    ContentBuild build;
    SceneContent scene(build, kFixtureBuildIndex);
    ASSERT_TRUE(AddCanvasFixture(scene));
    ASSERT_TRUE(build.WriteAll(s_Folder.c_str()));
    // The built objects go; what follows is what the reader made of the file.
    GameObject* built = FindLoaded(kCanvasFixtureRootName);
    ASSERT_NE(nullptr, built);
    DestroyObjectHighLevel(built);
    ASSERT_EQ(nullptr, FindLoaded(kCanvasFixtureRootName));

    ASSERT_NE(nullptr, GetSceneManager().LoadScene("Fixture", scene.GetLevelFile(), scene.GetSharedAssetsFile(), nullptr, kFixtureBuildIndex,
                                                   kLoadSceneAdditive));
    GameObject* root = FindLoaded(kCanvasFixtureRootName);
    ASSERT_NE(nullptr, root);
    GameObject* group = FindChild(*root, kCanvasFixtureGroupName);
    GameObject* nested = FindChild(*root, kCanvasFixtureNestedName);
    ASSERT_NE(nullptr, group);
    ASSERT_NE(nullptr, nested);
    GameObject* first = FindChild(*group, kCanvasFixtureFirstElementName);
    GameObject* second = FindChild(*nested, kCanvasFixtureSecondElementName);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    for (GameObject* gameObject : {root, group, first, nested, second})
        EXPECT_EQ(UI::RectTransform::kClassID, gameObject->GetTransform()->GetClassID()) << gameObject->GetName();

    auto* rootCanvas = root->QueryComponent<UI::Canvas>();
    auto* nestedCanvas = nested->QueryComponent<UI::Canvas>();
    auto* firstElement = first->QueryComponent<UI::CanvasRenderer>();
    auto* secondElement = second->QueryComponent<UI::CanvasRenderer>();
    ASSERT_NE(nullptr, rootCanvas);
    ASSERT_NE(nullptr, nestedCanvas);
    ASSERT_NE(nullptr, firstElement);
    ASSERT_NE(nullptr, secondElement);
    EXPECT_EQ(kCanvasRenderOverlay, rootCanvas->GetOwnRenderMode());
    EXPECT_EQ(kCanvasFixtureGroupAlpha, group->QueryComponent<UI::CanvasGroup>()->GetAlpha());

    ASSERT_TRUE(rootCanvas->IsAddedToManager());
    EXPECT_EQ(rootCanvas, nestedCanvas->GetParentCanvas());
    nestedCanvas->RebuildHierarchy();
    rootCanvas->RebuildHierarchy();
    ASSERT_EQ(2u, rootCanvas->GetRecords().size());
    EXPECT_EQ(0, firstElement->GetMainSlot().recordIndex);
    EXPECT_EQ(1, rootCanvas->GetRecords()[1].isNestedCanvas);
    EXPECT_EQ(nestedCanvas, secondElement->GetCanvas());
    EXPECT_EQ(0, firstElement->AbsoluteDepth());
    EXPECT_EQ(1, secondElement->AbsoluteDepth());
}
