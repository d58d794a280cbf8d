// Keeps every class of the scripting API in the program. Their registrations run before main,
// but a static library's object file is linked only when something references it: this list
// (called from the shell's module list and the test programs) references each class once.
// A new managed class joins it.
#pragma once

void EnsureScriptingAPIClasses();
