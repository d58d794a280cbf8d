// Runtime copies of engine objects. A game object is copied with its transform subtree and
// every component in it, a component through its game object's subtree, anything else alone.
// References inside the copied set are redirected to the copies; others are kept.
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Files/RemapFunctorTempRemapTable.h"

class Object;
class Transform;
struct Vector3f;
struct Quaternionf;

// The copies are named (only the root gets "(Clone)") and posed before they are woken with mode 4.
Object* CloneObject(Object& source);
Object* CloneObjectWithParent(Object& source, Transform& parent, bool worldPositionStays);
Object* InstantiateObjectNoParent(Object& source, const Vector3f& position, const Quaternionf& rotation);
Object* InstantiateObjectWithParent(Object& source, Transform& parent, const Vector3f& position, const Quaternionf& rotation);

// The building blocks: InstantiateObject does not wake the copies; AwakeClonedObjects does.
Object* InstantiateObject(Object& source, Transform* parent, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table);
Object* CloneObjectImpl(Object& source, Transform* parent, TempRemapTable& table);
void AwakeClonedObjects(const TempRemapTable& table);

Transform* GetTransformOfObject(Object* object);
// Gives destination's transform the world pose of source's; sends nothing.
void CopyTransformWorldPose(Object& source, Object& destination);
