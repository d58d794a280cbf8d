#include "ScriptingAPI/Core/WallClock.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
System::DateTime WallClock::Epoch = System::DateTime::FromDate(1970, 1, 1, 0, 0, 0, System::kDateTimeUtc);
}

VORNA_CLASS_BEGIN(VornaEngine::WallClock, "VornaEngine", "WallClock", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassAbstract | Managed::kClassSealed)
    VORNA_STATIC_FIELD(Epoch);
    VORNA_METHOD(GetNow);
VORNA_CLASS_END
