// Decides which fixture pairs of the 2D world may touch: something dynamic or a trigger, both
// colliders enabled, the layer matrix (or the effectors' collider masks), the ignored pairs.
// The library's category, mask and group bits are not consulted.
#pragma once

#include <box2d/b2_world_callbacks.h>

class ContactFilter2D : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};
