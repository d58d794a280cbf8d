// The start scene's physics: a box collider on the ground with the "Ground" material in the
// scene's shared assets, and a crate with a body and a unit box that falls onto it; the crate's
// CrateLanding script prints one line when it first lands, and a tap on it, through the main
// camera's physics raycaster, prints "UIAnswer 'Crate': tapped".
#pragma once

#include <cstdint>

class GameObject;
class SceneContent;

struct PhysicsContentValues
{
    // The ground's box: top face at y 0.
    float groundWidth;
    float groundDepth;
    float groundThickness;
    int32_t groundLayer;
    float groundFriction;
    // The crate's place under the world root and its mass.
    float crateHeight;
    float crateMass;
};

const PhysicsContentValues& GetPhysicsContentValues();

// Adds the ground's collider and material and the crate under the world; before the world's
// hierarchy is placed.
bool AddPhysicsContent(SceneContent& scene, GameObject& world, GameObject& ground);
