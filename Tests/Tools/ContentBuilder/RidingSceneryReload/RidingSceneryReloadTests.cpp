// A riding scene reached after a scene change finds its theme's resources unloaded as unused: the
// next load by path reads the prefab again under its instance ID, and its material its texture.
// The unloading takes the other cases' objects too, and what other suites of a program left behind
// could keep the prefab, so it is a program of its own on a build of its own.
#include <gtest/gtest.h>

#include "Game/GameNames.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/UnloadUnusedAssets.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"

namespace
{
namespace Scenery = GameNames::Scenery;

class RidingSceneryReloadTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite() { StartOnBuild(nullptr); }
};

TEST_F(RidingSceneryReloadTest, AnUnloadedThemePrefabLoadsAgainWithItsMaterialsTexture)
{
    ResourceManager* resources = GetResourceManager();
    ASSERT_NE(nullptr, resources);
    Object* prefab = resources->Load(Scenery::kThemePrefabPaths[1], GameObject::kClassID);
    ASSERT_NE(nullptr, prefab);
    const int32_t id = prefab->GetInstanceID();
    UnloadUnusedAssets(true);
    ASSERT_EQ(nullptr, Object::IDToPointer(id)) << "nothing refers to it, so it was unloaded";

    auto* again = static_cast<GameObject*>(resources->Load(Scenery::kThemePrefabPaths[1], GameObject::kClassID));
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(id, again->GetInstanceID());
    ASSERT_GT(again->GetTransform()->GetChildrenCount(), 0u);
    auto* renderer = again->GetTransform()->GetChild(0).GetGameObject().QueryComponent<MeshRenderer>();
    ASSERT_NE(nullptr, renderer);
    ASSERT_EQ(1u, renderer->GetMaterials().size());
    const Material* material = renderer->GetMaterials()[0];
    ASSERT_NE(nullptr, material);
    EXPECT_NE(nullptr, Object::IDToPointer(material->GetTexture(ShaderPropertyName("_MainTex").id)));
}
}
