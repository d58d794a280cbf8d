/*
 * Defines the single flag set that GetShellStateFlags returns by reference.
 */
#include "Platform/Shell/ShellStateFlags.h"

namespace shellstateflags
{
ShellStateFlags g_Flags = {};
}
