// Puts the 2D module's before-initialise, create-interface and clean-up callbacks into the
// engine's module callback arrays (once): the create callback installs the Physics2DManager as
// the IPhysics2D, the clean-up callback deletes it.
#pragma once

void RegisterPhysics2DModule();
