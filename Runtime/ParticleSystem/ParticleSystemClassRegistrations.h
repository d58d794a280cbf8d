// Records the registration functions of this module's classes for the module's own tests; the
// player's class list names each class itself.
#pragma once

void InvokeParticleSystemClassRegistrations();
