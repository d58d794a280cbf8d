// Installs the build's three registration lists — engine modules, engine classes, internal
// calls (the scripting API's and those of the shell's plug-ins) — for the scripting runtime and
// the engine start-up that follow. The player, the content builder and their tests call it
// first, so all bring up exactly the same build.
#pragma once

void InstallBuildRegistrationLists();
