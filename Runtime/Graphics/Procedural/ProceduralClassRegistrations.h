// Records the registration functions of the procedural classes: the package object, procedural
// materials and their output textures. The player's class list has none of them; programs that
// use procedural materials call this with the other modules' lists before RegisterAllClasses.
#pragma once

void InvokeProceduralClassRegistrations();
