// Shared fixtures of the transform tests: the object model set up with the real Transform, a
// component that journals the transform messages its game object receives, trees of game
// objects, an invariant check of a hierarchy, and a log recorder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

// Journals "name:Message" (and ":bits" for OnTransformChanged) into one global list; the rect
// transforms' size and removal messages too.
class TransformJournal : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(TransformJournal, Vorna::Component, 321)
public:
    TransformJournal(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
    void Deactivate(DeactivateOperation operation) override;
    // Called from Deactivate when set.
    void (*m_OnDeactivate)(TransformJournal& self) = nullptr;
};

std::vector<std::string>& Journal();

// A game object named name with a Transform, woken; under parent when given.
Transform& MakeTransform(const char* name, Transform* parent = nullptr);
// The same with a journal component (its transform is a change receiver).
Transform& MakeJournaledTransform(const char* name, Transform* parent = nullptr);
// A journaled game object with a rect transform (woken by being added), under parent when given.
UI::RectTransform& MakeRectTransform(const char* name, Transform* parent = nullptr);
// Deletes the tree of root (after taking it off its parent) with every game object and component.
void DestroyTree(Transform& root);
// Deletes the game object of transform with its components, leaving the hierarchy as it is.
void DeleteGameObjectOf(Transform& transform);

// Every invariant of the hierarchy that holds transform: depth-first order along nextIndices
// equal to the children lists, subtree counts, parent slots, access pairs, the mirrored
// predecessor links and a free list that covers the remaining slots.
void ExpectHierarchyConsistent(const Transform& anyTransform);

class TransformLogRecorder
{
public:
    TransformLogRecorder();
    ~TransformLogRecorder();
    const std::vector<std::string>& Messages() const { return m_Messages; }
    size_t Count(const std::string& text) const;

private:
    static void Record(const void* userData, const char* message, const char*, LogType, bool);
    std::vector<std::string> m_Messages;
};

inline void ExpectVectorNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectRotationNear(const Quaternionf& actual, const Quaternionf& expected, float tolerance = 1e-5f)
{
    // q and -q are the same rotation.
    const float sign = (actual.x * expected.x + actual.y * expected.y + actual.z * expected.z + actual.w * expected.w) < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(actual.x * sign, expected.x, tolerance);
    EXPECT_NEAR(actual.y * sign, expected.y, tolerance);
    EXPECT_NEAR(actual.z * sign, expected.z, tolerance);
    EXPECT_NEAR(actual.w * sign, expected.w, tolerance);
}
