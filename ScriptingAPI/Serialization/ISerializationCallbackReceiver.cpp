#include "ScriptingAPI/Serialization/ISerializationCallbackReceiver.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_CLASS_BEGIN(VornaEngine::ISerializationCallbackReceiver, "VornaEngine", "ISerializationCallbackReceiver",
                  VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassInterface | Managed::kClassAbstract)
    c.AbstractMethod<void()>("OnBeforeSerialize");
    c.AbstractMethod<void()>("OnAfterDeserialize");
VORNA_CLASS_END
