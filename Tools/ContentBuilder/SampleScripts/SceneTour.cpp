/*
 * Start runs the notes lookup to its end, then leaves two things behind: a scene-loaded listener
 * and a running coroutine. The coroutine later asks for the second scene, and the load comes back
 * through the listener to OnSceneLoaded.
 */
#include "Tools/ContentBuilder/SampleScripts/SceneTour.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
void SceneTour::Start()
{
    PrintConsole("%s\n", ReadNotes().c_str());
    using VornaEngine::SceneManagement::SceneLoadedCallback;
    using VornaEngine::SceneManagement::SceneManager;
    // The handler is looked up by its name as text, so OnSceneLoaded has to stay in the method
    // list at the end of this file under the same spelling.
    Managed::Ref<System::MulticastDelegate> listener =
        System::MulticastDelegate::Create(SceneLoadedCallback::StaticClass(), this, *GetClass().FindMethod("OnSceneLoaded"));
    // Added before the coroutine starts, so the listener is in place when the load is requested.
    SceneManager::AddSceneLoadedHandler(listener.Get());
    StartCoroutineFromEnumerator(Managed::AsObject(LoadSecondSceneLater().Get()));
}

Managed::Enumerator SceneTour::LoadSecondSceneLater()
{
    // Each yield of null gives up one frame.
    for (int32_t frame = 0; frame < 20; ++frame)
        co_yield nullptr;
    VornaEngine::SceneManagement::SceneManager::LoadSceneByNameWithMode(System::String::New("Second").Get(), 1);
}

core::string SceneTour::ReadNotes()
{
    Managed::Ref<VornaEngine::TextAsset> notes =
        VornaEngine::Resources::LoadOf<VornaEngine::TextAsset>(System::String::New("Texts\\PARK Notes").Get());
    if (!Object::OperatorBool(notes.Get()))
        return "SceneTour: the park notes are missing";
    // With no line break, find returns npos and substr keeps the whole text.
    const core::string text = notes->GetText()->ToUTF8();
    return FormatString("SceneTour: notes '%s'", text.substr(0, text.find('\n')).c_str());
}

void SceneTour::OnSceneLoaded(VornaEngine::SceneManagement::Scene scene, int32_t mode)
{
    PrintConsole("SceneTour: loaded '%s' (mode %d)\n", scene.GetName()->ToUTF8().c_str(), mode);
}
}

VORNA_CLASS_BEGIN(BmxSamples::SceneTour, "BmxSamples", "SceneTour", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
    VORNA_METHOD(OnSceneLoaded);
VORNA_CLASS_END
