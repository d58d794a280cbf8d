// One pair of touching colliders as the contact listener keeps it between the world's
// callbacks and the messages sent after each step.
#pragma once

#include <cstdint>

class Collider2D;
class Rigidbody2D;

enum ContactState2D : int32_t
{
    kContact2DGone = 0,
    kContact2DEntered = 1,
    kContact2DExited = 2,
    // Entered and exited before any dispatch.
    kContact2DEnteredAndExited = 3,
    kContact2DStaying = 4,
    // A collider of the pair was rebuilt keeping its contacts.
    kContact2DRebuilt = 5,
};

struct ContactRecord2D
{
    Rigidbody2D* rigidbodyA = nullptr;
    Rigidbody2D* rigidbodyB = nullptr;
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
    int32_t pointCount = 0;
    // Touching fixture pairs of these colliders.
    int32_t touchingCount = 0;
    float normal[2] = {0.0f, 0.0f};
    float points[2][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
    float separations[2] = {0.0f, 0.0f};
    float relativeVelocity[2] = {0.0f, 0.0f};
    int32_t state = kContact2DGone;
    // Set while the message goes to A's side.
    uint8_t swap = 0;
    uint8_t trigger = 0;
    uint8_t enterSent = 0;
    uint8_t enabled = 0;
};
