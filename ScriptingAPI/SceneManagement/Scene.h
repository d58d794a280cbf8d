// VornaEngine.SceneManagement.Scene: a loaded scene by its handle (0: no scene).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
class Object;
class String;
}

namespace VornaEngine::SceneManagement
{
// Passed as its 32-bit value: 1 loads additively, every other value as a single scene.
enum LoadSceneMode : int32_t
{
    kLoadSceneModeSingle = 0,
    kLoadSceneModeAdditive = 1,
};

struct Scene
{
    int32_t m_Handle;

    // Null when no loaded scene has the handle.
    Managed::Ref<System::String> GetName() const { return GetNameInternal(m_Handle); }
    int32_t HashValue() const { return m_Handle; }
    // Only a boxed Scene with the same handle is equal.
    bool EqualsObject(System::Object* other) const;
    static bool OperatorEquals(const Scene& a, const Scene& b) { return a.m_Handle == b.m_Handle; }

    static Managed::Ref<System::String> GetNameInternal(int32_t handle);
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::SceneManagement::Scene)
