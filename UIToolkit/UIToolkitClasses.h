// Keeps every class of the UI toolkit in the program: a static library's object file is
// linked only when something references it, so this list references each class once.
// A new managed class of the toolkit joins it.
#pragma once

void EnsureUIToolkitClasses();
