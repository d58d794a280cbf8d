// A fixture of game objects and script components made for one test and destroyed after it,
// with the delayed-call pass that queued destruction waits for.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class SceneFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GameObject& MakeObject(const char* name, GameObject* parent = nullptr, bool active = true);
    // A script component of a BindingTests class, through a runtime script asset.
    GameBehaviour& AddScript(GameObject& gameObject, const char* className, bool enabled = true);
    // The dynamic pass of the delayed-call queue.
    void RunDelayedPass();

    template<class T>
    static T* Wrap(Object* native)
    {
        return static_cast<T*>(GetWrapper(native));
    }
    static ScriptingObjectPtr GetWrapper(Object* native);
    static ScriptingClassPtr ScriptClass(const char* name);

private:
    std::vector<int32_t> m_Objects;
    std::vector<int32_t> m_Scripts;
};
