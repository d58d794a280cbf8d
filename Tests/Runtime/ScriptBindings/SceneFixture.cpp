/*
 * Builds game objects and script components for a single test and destroys them afterwards.
 * Creation records instance IDs, and teardown resolves each one and destroys what is still alive,
 * so a test may destroy its objects early. The journal that the test classes write to is shared,
 * so it is emptied on both sides of a test.
 */
#include "Tests/Runtime/ScriptBindings/SceneFixture.h"

#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestClasses.h"
#include "Tests/ScriptComponentsForTests.h"

void SceneFixture::SetUp()
{
    BindingTests::Journal().clear();
}

void SceneFixture::TearDown()
{
    // Pending calls are dropped first, so none is left to run against objects destroyed below.
    GetDelayedCallManager().ClearAll();
    for (int32_t instanceID : m_Objects)
        if (Object* object = Object::IDToPointer(instanceID))
            DestroyObjectHighLevel(object);
    // Script assets go after the game objects, whose behaviours were built on them.
    for (int32_t instanceID : m_Scripts)
        if (Object* script = Object::IDToPointer(instanceID))
            DestroyObjectHighLevel(script);
    m_Objects.clear();
    m_Scripts.clear();
    BindingTests::Journal().clear();
}

GameObject& SceneFixture::MakeObject(const char* name, GameObject* parent, bool active)
{
    GameObject* gameObject = CreateGameObject(name);
    m_Objects.push_back(gameObject->GetInstanceID());
    if (parent != nullptr)
        gameObject->GetTransform<Transform>()->SetParent(parent->GetTransform<Transform>(), true);
    if (!active)
        gameObject->SetActive(false);
    return *gameObject;
}

GameBehaviour& SceneFixture::AddScript(GameObject& gameObject, const char* className, bool enabled)
{
    ScriptingClassPtr klass = ScriptClass(className);
    EXPECT_NE(klass, nullptr) << className;
    // Passing m_Scripts lets the helper record the script asset for TearDown.
    GameBehaviour* behaviour = testscripts::NewScriptBehaviour(testscripts::RuntimeScriptFor(klass, &m_Scripts), enabled);
    gameObject.AddComponentEntry(*behaviour);
    return *behaviour;
}

void SceneFixture::RunDelayedPass()
{
    GetDelayedCallManager().Update(kRunDynamicFrameRate);
}

ScriptingObjectPtr SceneFixture::GetWrapper(Object* native)
{
    return GetOrCreateScriptingWrapper(native);
}

ScriptingClassPtr SceneFixture::ScriptClass(const char* name)
{
    return ScriptingManager::FindClassInContext("ScriptBindingsTests.dll", "BindingTests", name);
}
