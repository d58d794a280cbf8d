// The module registrations of the optional engine modules linked into the player: each puts its
// start-up and clean-up callbacks into the engine's module arrays. The shell, the content builder
// and their tests use the same list.
#pragma once

void InvokeModuleRegistrations();
