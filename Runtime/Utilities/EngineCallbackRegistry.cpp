#include "Runtime/Utilities/EngineCallbackRegistry.h"

void ReportCallbackArrayFull()
{
    ErrorString("Callback registration failed. Increase kMaxCallback.");
}

EngineCallbackRegistry& GetEngineCallbackRegistry()
{
    // Plain static storage: callbacks may be registered before any allocator exists.
    static EngineCallbackRegistry s_Registry;
    return s_Registry;
}
