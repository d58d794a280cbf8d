// Keeps every class of the engine UI framework in the program: a static library's object file
// is linked only when something references it, so this list references each class once. A new
// managed class of the framework joins it.
#pragma once

void EnsureUIFrameworkClasses();
