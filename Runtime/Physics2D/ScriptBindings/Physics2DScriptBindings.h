// The engine side of the 2D physics classes' internal calls (Physics2D, Rigidbody2D, Collider2D,
// BoxCollider2D), registered under their full names as one group of the build's list.
#pragma once

void RegisterPhysics2DBindings();
