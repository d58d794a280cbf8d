// Engine side of the game's disk-space query (DiskSpaceQuery of the game's assembly): the
// shell's report of the documents volume.
#include "Platform/Shell/DiskSpace.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace diskspacequerybindings
{
int32_t NativeFreeDiskSpace(bool total)
{
    return GetFreeDiskSpace(total);
}
}

void RegisterDiskSpaceQueryBindings()
{
    RegisterInternalCall("DiskSpaceQuery::NativeFreeDiskSpace", reinterpret_cast<const void*>(&diskspacequerybindings::NativeFreeDiskSpace));
}
