// The engine side of the 2D physics classes' internal calls: each registration function
// registers one managed class's calls under their full names, as a group of the build's
// internal-call list.
#pragma once

void RegisterPhysics2DBindings();
void RegisterRigidbody2DBindings();
void RegisterCollider2DBindings();
void RegisterBoxCollider2DBindings();
