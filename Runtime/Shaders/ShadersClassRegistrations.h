// Records the registration functions of this module's classes; the player's start-up calls
// it with the other modules' lists before RegisterAllClasses.
#pragma once

void InvokeShadersClassRegistrations();
