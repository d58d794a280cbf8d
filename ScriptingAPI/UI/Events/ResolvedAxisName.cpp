/*
 * Caches which axes a name refers to and looks them up again when the cached answer may be stale.
 */
#include "ScriptingAPI/UI/Events/ResolvedAxisName.h"

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Input.h"

namespace VornaEngine::UI
{
// Names are compared by pointer, so an equal text in another string object is looked up again.
// Version 0 forces a lookup even if the cache also holds 0.
int32_t ResolvedAxisName::Resolve(System::String* name)
{
    const uint32_t version = Input::GetAxesVersion();
    if (version == 0 || version != m_Version || name != m_Name.Get())
    {
        m_Axes = Input::FindAxesNamed(name);
        m_Name = name;
        // Finding may start the settings' table of names again under a new version.
        m_Version = Input::GetAxesVersion();
    }
    return m_Axes;
}

float ResolvedAxisName::GetAxisRaw(System::String* name)
{
    return Input::GetAxisRawOfAxes(Resolve(name));
}

bool ResolvedAxisName::GetButtonDown(System::String* name)
{
    return Input::GetButtonDownOfAxes(Resolve(name));
}
}
