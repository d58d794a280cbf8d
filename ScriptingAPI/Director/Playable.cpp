#include "ScriptingAPI/Director/Playable.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Experimental::Director::Playable, "VornaEngine.Experimental.Director", "Playable", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_FIELD(node);
    VORNA_FIELD(version);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Experimental::Director::AnimatorControllerPlayable, "VornaEngine.Experimental.Director",
                       "AnimatorControllerPlayable", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(handle);
VORNA_CLASS_END
