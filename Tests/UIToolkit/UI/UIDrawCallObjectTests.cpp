// The draw call's own object is the only one its creation makes: no stray object is left in the
// scene still tied to the managed object, whose unload would cut the surviving draw call off from
// the scripts (it could then be neither pooled nor destroyed, and would go on drawing).
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIPanel.h"

namespace
{
class UIDrawCallObjectTest : public UIToolkitScene
{
protected:
    void TearDown() override
    {
        UIDrawCall::DestroyAll();
        UIToolkitScene::TearDown();
    }
    static int32_t LiveObjects() { return VornaEngine::Object::FindObjectsOfType<VornaEngine::GameObject>()->GetLength(); }
};
}

TEST_F(UIDrawCallObjectTest, MakingAnObjectOrADrawCallMakesExactlyOneEngineObject)
{
    UIPanel& panel = ScenePanel();
    const int32_t before = LiveObjects();
    Managed::Ref<VornaEngine::GameObject> named = XeloTools::NewGameObject(System::String::New("Named").Get());
    EXPECT_EQ(before + 1, LiveObjects());
    EXPECT_EQ("Named", named->GetName()->ToUTF8());
    Managed::Ref<UIDrawCall> drawCall = UIDrawCall::CreateForPanel(&panel, nullptr, nullptr, nullptr);
    EXPECT_EQ(before + 2, LiveObjects());
    // The draw call's object answers the scripts: giving the draw call back takes it away.
    UIDrawCall::Destroy(drawCall.Get());
    EXPECT_EQ(before + 1, LiveObjects());
    VornaEngine::Object::DestroyImmediateDefault(named.Get());
}
