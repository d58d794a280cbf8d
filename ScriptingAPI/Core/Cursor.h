// VornaEngine.Cursor: the pointer's visibility and lock state. A touch device has no cursor: the
// setters change nothing and the lock state reads 0 (none).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
// VornaEngine.CursorLockMode.
enum CursorLockMode : int32_t
{
    kCursorLockNone = 0,
    kCursorLocked = 1,
    kCursorConfined = 2,
};

class Cursor : public System::Object
{
    VORNA_CLASS(Cursor, System::Object)
public:
    static void SetVisible(bool visible);
    static int32_t GetLockState();
    static void SetLockState(int32_t mode);
};
}
