// Engine side of VornaEngine.iOS.Device: the device generation from the shell's table and the
// backup-exclusion attribute of files.
#include "Platform/Shell/DeviceInfo.h"
#include "Platform/Shell/DeviceServices.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace iosdevicebindings
{
int32_t get_generation()
{
    return GetDeviceGeneration();
}

// Failure is silent: the file stays in the backups.
void SetNoBackupFlag(ScriptingStringPtr path)
{
    if (ICallString::IsNull(path))
        return;
    SetNoBackupAttribute(ICallString::ToUTF8(path).c_str(), true);
}
}

void RegisterDeviceBindings()
{
    RegisterInternalCall("VornaEngine.iOS.Device::get_generation", reinterpret_cast<const void*>(&iosdevicebindings::get_generation));
    RegisterInternalCall("VornaEngine.iOS.Device::SetNoBackupFlag", reinterpret_cast<const void*>(&iosdevicebindings::SetNoBackupFlag));
}
