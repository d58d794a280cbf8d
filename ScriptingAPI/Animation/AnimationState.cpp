#include "ScriptingAPI/Animation/AnimationState.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_CLASS_BEGIN(VornaEngine::AnimationState, "VornaEngine", "AnimationState", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("ptr", m_Ptr);
VORNA_CLASS_END
