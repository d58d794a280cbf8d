// Engine side of the game's disk-space query (DiskSpaceQuery of the game's assembly): the size or
// the free space of the volume holding the persistent data folder, in MiB.
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdint>

#include "Runtime/Files/FolderUtility.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace diskspacebindings
{
// Bit 0 of the flag asks for the volume's size; otherwise the space free to the player. -1 when
// the volume cannot be queried.
int32_t GetMegabytes(int32_t flag)
{
    struct statvfs volume = {};
    if (statvfs(GetPersistentDataPath().c_str(), &volume) != 0)
        return -1;
    const uint64_t blocks = (flag & 1) != 0 ? uint64_t(volume.f_blocks) : uint64_t(volume.f_bavail);
    const uint64_t megabytes = blocks * uint64_t(volume.f_frsize) / (1024u * 1024u);
    return int32_t(std::min<uint64_t>(megabytes, INT32_MAX));
}
}

void RegisterDiskSpaceBindings()
{
    RegisterInternalCall("DiskSpaceQuery::GetMegabytes", reinterpret_cast<const void*>(&diskspacebindings::GetMegabytes));
}
