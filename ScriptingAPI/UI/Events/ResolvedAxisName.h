// An axis or button name an input module asks for every frame, found among the input settings'
// axes once and again only when the name (a field that scripts and stored data set) or the axes
// change: each query is then a read of the axes found, not a conversion, hash and scan of them all.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

namespace VornaEngine::UI
{
// Valid zero-filled (version 0 is never current), as the managed object that holds it.
class ResolvedAxisName
{
public:
    // As Input::GetAxisRaw and Input::GetButtonDown for `name`.
    float GetAxisRaw(System::String* name);
    bool GetButtonDown(System::String* name);

private:
    int32_t Resolve(System::String* name);

    // Held, so that the same pointer is always the same (immutable) text.
    Managed::Ref<System::String> m_Name;
    uint32_t m_Version = 0;
    int32_t m_Axes = -1;
};
}
