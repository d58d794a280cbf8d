// The script host's side of the component rules: installed with the script component's class,
// and finding a class's script asset among the script manager's stored scripts before those
// made at run time.
#include "Runtime/GameObjectUtility/ScriptComponentSupport.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameScripts/GameScriptHostCallbacks.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Tests/Runtime/GameScripts/GameScriptsTestSupport.h"

namespace
{
class ScriptHostCallbackTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        GetScriptingManager()->GetScripts().clear();
        ScriptTest::TearDown();
    }
};

TEST_F(ScriptHostCallbackTest, InstalledWithTheScriptComponentClass)
{
    EXPECT_EQ(GetScriptHostCallbacks(), &GetGameScriptHostCallbacks());
}

TEST_F(ScriptHostCallbackTest, StoredScriptsComeBeforeThoseMadeAtRunTime)
{
    ScriptingClassPtr klass = ScriptClass("PlainStart");
    GameScript* stored = CreateGameScript(klass);
    ASSERT_NE(stored, nullptr);
    GetScriptingManager()->GetScripts().insert(PPtr<GameScript>(stored->GetInstanceID()));
    // Made later, it is the first of the run-time set (newer run-time IDs sort first).
    GameScript* runtime = CreateGameScript(klass);
    ASSERT_EQ(FindRuntimeScriptByClass(klass), runtime);

    const ScriptHostCallbacks& host = GetGameScriptHostCallbacks();
    EXPECT_EQ(FindScriptObjectByClass(klass), stored);
    EXPECT_EQ(FindScriptObjectByClassName("PlainStart"), stored);
    EXPECT_EQ(host.findScriptObject(klass, false), stored->GetInstanceID());
    EXPECT_EQ(host.findScriptClassByName("PlainStart"), klass);
    DestroySingleObject(runtime);
    DestroySingleObject(stored);
}

TEST_F(ScriptHostCallbackTest, AScriptObjectIsMadeOnlyWhenAsked)
{
    const ScriptHostCallbacks& host = GetGameScriptHostCallbacks();
    ScriptingClassPtr klass = ScriptClass("HostProbe");
    ASSERT_NE(klass, nullptr);
    EXPECT_EQ(host.findScriptObject(klass, false), 0);
    EXPECT_EQ(host.findScriptClassByName("HostProbe"), nullptr);
    const int32_t made = host.findScriptObject(klass, true);
    ASSERT_NE(made, 0);
    EXPECT_EQ(host.findScriptObject(klass, false), made);
    EXPECT_EQ(host.findScriptClassByName("HostProbe"), klass);
    EXPECT_EQ(host.findScriptObject(nullptr, true), 0);
    EXPECT_EQ(host.findScriptClassByName("NoSuchScript"), nullptr);
    DestroySingleObject(Object::IDToPointer(made));
}
}
