// Engine side of VornaEngine.Cursor's internal calls, over the screen manager's cursor state
// (which a touch device leaves alone: the lock state reads 0).
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace CursorBindings
{
void set_visible(bool visible)
{
    if (ScreenManager* screen = GetScreenManagerInstance())
        screen->SetShowCursor(visible);
}

int32_t get_lockState()
{
    const ScreenManager* screen = GetScreenManagerInstance();
    return screen != nullptr ? screen->GetCursorLockMode() : 0;
}

void set_lockState(int32_t mode)
{
    if (ScreenManager* screen = GetScreenManagerInstance())
        screen->SetCursorLockMode(mode);
}
}

void RegisterCursorBindings()
{
    using namespace CursorBindings;
    RegisterInternalCall("VornaEngine.Cursor::set_visible", reinterpret_cast<const void*>(&set_visible));
    RegisterInternalCall("VornaEngine.Cursor::get_lockState", reinterpret_cast<const void*>(&get_lockState));
    RegisterInternalCall("VornaEngine.Cursor::set_lockState", reinterpret_cast<const void*>(&set_lockState));
}
