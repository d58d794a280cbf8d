#include "Platform/Shell/ShellStateFlags.h"

ShellStateFlags& GetShellStateFlags()
{
    static ShellStateFlags s_Flags = {};
    return s_Flags;
}
