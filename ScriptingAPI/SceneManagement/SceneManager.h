// VornaEngine.SceneManagement.SceneManager: the active scene, loading scenes by name (always
// queued to complete in the next frame) and the three scene events the engine raises.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/AsyncOperation.h"
#include "ScriptingAPI/Events/GenericEvents.h"
#include "ScriptingAPI/SceneManagement/Scene.h"

namespace VornaEngine::SceneManagement
{
using SceneLoadedCallback = Events::EventCallbackOf<Scene, int32_t>;
using SceneUnloadedCallback = Events::EventCallbackOf<Scene>;
using ActiveSceneChangedCallback = Events::EventCallbackOf<Scene, Scene>;

class SceneManager final : public System::Object
{
    VORNA_CLASS(SceneManager, System::Object)
public:
    // Handle 0 before any scene exists.
    static Scene GetActiveScene();
    static void INTERNAL_CALL_GetActiveScene(Scene& scene);
    // An unknown name is logged by the engine and nothing else happens.
    static void LoadSceneByName(System::String* sceneName);
    static void LoadSceneByNameWithMode(System::String* sceneName, int32_t mode);
    static Managed::Ref<AsyncOperation> LoadSceneAsyncNameIndexInternal(System::String* sceneName, int32_t buildIndex, bool additive,
                                                                        bool mustCompleteNextFrame);

    // The combined delegate must be a SceneLoadedCallback, else InvalidCastException.
    static void AddSceneLoadedHandler(System::MulticastDelegate* handler);
    static void RemoveSceneLoadedHandler(System::MulticastDelegate* handler);

    // Called by the engine; each invokes its event when it is not null.
    static void Internal_SceneLoaded(Scene scene, int32_t mode);
    static void Internal_SceneUnloaded(Scene scene);
    static void Internal_ActiveSceneChanged(Scene previous, Scene next);

    static inline Managed::Ref<System::MulticastDelegate> s_SceneLoaded;
    static inline Managed::Ref<System::MulticastDelegate> s_SceneUnloaded;
    static inline Managed::Ref<System::MulticastDelegate> s_ActiveSceneChanged;
};
}
