#include "ScriptingAPI/Animation/CustomAnimationPlayable.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_CLASS_BEGIN(VornaEngine::Experimental::Director::CustomAnimationPlayable, "VornaEngine.Experimental.Director",
                  "CustomAnimationPlayable", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
VORNA_CLASS_END
