#include "Runtime/GameScripts/ScriptLoadingHooks.h"

#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
void* CaptureDomain()
{
    return ScriptingDomainGet();
}

// Before the runtime has started there is no domain: the thread then runs unattached.
void* AttachLoadingThread(void* domain)
{
    return domain != nullptr ? ScriptingThreadAttach(static_cast<ScriptingDomainPtr>(domain)) : nullptr;
}

void DetachLoadingThread(void* thread)
{
    if (thread != nullptr)
        ScriptingThreadDetach(static_cast<ScriptingThreadPtr>(thread));
}

const PreloadThreadScriptingHooks s_PreloadThreadHooks = {&CaptureDomain, &AttachLoadingThread, &DetachLoadingThread};

// The persistent manager hands over only components of classes derived from the script
// component, and only scripts that are script assets.
void BindProducedBehaviour(Object& behaviour, int32_t scriptInstanceID, Object* script)
{
    static_cast<GameBehaviour&>(behaviour).SetScriptFromProducedObject(scriptInstanceID, static_cast<GameScript*>(script));
}
}

void InstallScriptLoadingHooks()
{
    SetPreloadThreadScriptingHooks(&s_PreloadThreadHooks);
    SetScriptedBehaviourProducedFunction(&BindProducedBehaviour);
}

void UninstallScriptLoadingHooks()
{
    SetPreloadThreadScriptingHooks(nullptr);
    SetScriptedBehaviourProducedFunction(nullptr);
}
