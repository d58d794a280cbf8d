#include "ScriptingAPI/Core/VornaException.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void VornaException::Construct()
{
}

void VornaException::ConstructWithMessage(System::String* message)
{
    SetMessage(message);
}

void VornaException::ConstructWithInner(System::String* message, System::Exception* inner)
{
    SetMessage(message);
    SetInnerException(inner);
}
}

VORNA_CLASS_BEGIN(VornaEngine::VornaException, "VornaEngine", "VornaException", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NAMED_METHOD("get_HResult", GetHResult);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_CONSTRUCTOR(ConstructWithMessage);
    VORNA_CONSTRUCTOR(ConstructWithInner);
VORNA_CLASS_END
