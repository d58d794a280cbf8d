// Engine side of the sharing plug-in (SharingBinding of the game's assembly) over the local share
// sheet stand-in.
#include "Platform/GameServices/SharingService.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace sharingbindings
{
void shareItems(ScriptingStringPtr itemsJson, ScriptingStringPtr excludedActivityTypes)
{
    ShareItemsJson(ICallString::ToUTF8(itemsJson), ICallString::ToUTF8(excludedActivityTypes));
}
}

void RegisterSharingBindings()
{
    RegisterInternalCall("SharingBinding::shareItems", reinterpret_cast<const void*>(&sharingbindings::shareItems));
}
