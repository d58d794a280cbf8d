// Records the registration functions of the 2D physics classes; the player's start-up calls it
// with the other modules' lists before RegisterAllClasses.
#pragma once

void InvokePhysics2DClassRegistrations();
