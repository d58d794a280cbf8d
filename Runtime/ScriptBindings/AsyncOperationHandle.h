// Handing a native operation to scripts as a VornaEngine.AsyncOperation.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class AsyncOperation;

// A new managed handle (its constructor not run) that takes over the caller's reference to the
// operation; the reference is released when the handle cannot be made (null then).
ScriptingObjectPtr NewAsyncOperationHandle(AsyncOperation* operation);
