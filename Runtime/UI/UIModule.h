// The UI module's entry in the engine-module list. All of the canvas's set-up happens in its class
// initialisers, so the module adds a callback that does nothing to each of the three module
// callback arrays, keeping its place among the modules.
#pragma once

void RegisterUIModule();
