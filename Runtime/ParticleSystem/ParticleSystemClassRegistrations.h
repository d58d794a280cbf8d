// Records the registration functions of this module's classes and adds the module's engine
// callbacks; the player's start-up calls it with the other modules' lists before RegisterAllClasses.
#pragma once

void InvokeParticleSystemClassRegistrations();
