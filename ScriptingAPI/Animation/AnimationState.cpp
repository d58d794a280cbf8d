#include "ScriptingAPI/Animation/AnimationState.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/VornaEngineObject.h"

VORNA_CLASS_BEGIN(VornaEngine::AnimationState, "VornaEngine", "AnimationState", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("ptr", m_Ptr);
VORNA_CLASS_END
