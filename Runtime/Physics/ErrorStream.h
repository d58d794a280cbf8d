// The physics kit's errors as engine log entries, by the kit's error code: debug and
// performance warnings are dropped, debug information is logged plainly and then as an error,
// every other code is an error carrying the kit's file and line.
#pragma once

#include "Platform/PhysX/PxFoundation.h"

class ErrorStream : public physx::PxErrorCallback
{
public:
    void reportError(physx::PxErrorCode code, const char* message, const char* file, int line) override;
};
