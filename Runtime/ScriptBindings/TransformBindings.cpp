// Engine side of VornaEngine.Transform's internal calls: each resolves this to the engine
// transform (a null or destroyed one raises a null-reference exception with an empty text) and
// runs one operation of the hierarchy.
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"

namespace TransformBindings
{
// The raise on a missing engine object is what lets callers use the reference without a null test
// of their own.
Transform& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<Transform>(self);
}

// A parent argument without engine object (null or destroyed) means no parent at all.
Transform* ParentArgument(ScriptingObjectPtr parent)
{
    return static_cast<Transform*>(static_cast<Object*>(GetCachedPtrFromScriptingObject(parent)));
}

// In these accessors values cross by address: a getter writes the caller's storage and a setter
// reads it. Both pointers are used as they come, so neither may be null.
void INTERNAL_get_position(ScriptingObjectPtr self, Vector3f* out) { *out = Self(self).GetPosition(); }
void INTERNAL_set_position(ScriptingObjectPtr self, const Vector3f* value) { Self(self).SetPosition(*value); }
void INTERNAL_get_localPosition(ScriptingObjectPtr self, Vector3f* out) { *out = Self(self).GetLocalPosition(); }
void INTERNAL_set_localPosition(ScriptingObjectPtr self, const Vector3f* value) { Self(self).SetLocalPosition(*value); }
void INTERNAL_get_rotation(ScriptingObjectPtr self, Quaternionf* out) { *out = Self(self).GetRotation(); }
void INTERNAL_set_rotation(ScriptingObjectPtr self, const Quaternionf* value) { Self(self).SetRotation(*value); }
void INTERNAL_get_localRotation(ScriptingObjectPtr self, Quaternionf* out) { *out = Self(self).GetLocalRotation(); }
void INTERNAL_set_localRotation(ScriptingObjectPtr self, const Quaternionf* value) { Self(self).SetLocalRotation(*value); }
void INTERNAL_get_localScale(ScriptingObjectPtr self, Vector3f* out) { *out = Self(self).GetLocalScale(); }
void INTERNAL_set_localScale(ScriptingObjectPtr self, const Vector3f* value) { Self(self).SetLocalScale(*value); }
void INTERNAL_get_lossyScale(ScriptingObjectPtr self, Vector3f* out) { *out = Self(self).GetLossyScale(); }
void INTERNAL_get_worldToLocalMatrix(ScriptingObjectPtr self, Matrix4x4f* out) { *out = Self(self).GetWorldToLocalMatrix(); }
void INTERNAL_get_localToWorldMatrix(ScriptingObjectPtr self, Matrix4x4f* out) { *out = Self(self).GetLocalToWorldMatrix(); }

ScriptingObjectPtr get_parentInternal(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(Self(self).GetParent());
}

// Does the same as SetParent below with worldPositionStays fixed at true.
void set_parentInternal(ScriptingObjectPtr self, ScriptingObjectPtr parent)
{
    Self(self).SetParent(ParentArgument(parent), true);
}

// The script chooses the flag here. Nothing checks afterwards whether the parent really changed,
// so a refused reparenting is not reported from this call.
void SetParent(ScriptingObjectPtr self, ScriptingObjectPtr parent, bool worldPositionStays)
{
    Self(self).SetParent(ParentArgument(parent), worldPositionStays);
}

ScriptingObjectPtr get_root(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(Self(self).GetRoot());
}

int32_t get_childCount(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Self(self).GetChildrenCount());
}

// With three children the indices 0 to 2 pass, while -1 and 3 raise. The transform is resolved
// first, so a destroyed one raises its null reference and not the bounds error.
ScriptingObjectPtr GetChild(ScriptingObjectPtr self, int32_t index)
{
    Transform& transform = Self(self);
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (index < 0 || static_cast<size_t>(index) >= transform.GetChildrenCount())
        RaiseVornaException("Transform child out of bounds");
    return GetOrCreateScriptingWrapper(&transform.GetChild(static_cast<size_t>(index)));
}

// Takes the first child each time, because the list shrinks as children leave. Three children give
// the counts 3, 2, 1 and then 0, which ends the loop. If the second one is refused, the count
// stays at 2 and the loop stops with two children still attached.
void DetachChildren(ScriptingObjectPtr self)
{
    Transform& transform = Self(self);
    // A refused reparenting (a parent being activated) must not spin: stop when the count
    // does not shrink.
    for (size_t count = transform.GetChildrenCount(); count != 0; count = transform.GetChildrenCount())
    {
        // A null parent moves the child to the top level; true is the same flag that
        // set_parentInternal passes.
        transform.GetChild(0).SetParent(nullptr, true);
        if (transform.GetChildrenCount() == count)
            break;
    }
}

// Index 0 is the front of the sibling order.
void SetAsFirstSibling(ScriptingObjectPtr self)
{
    Self(self).SetSiblingIndex(0, true);
}

ScriptingObjectPtr Find(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Transform& transform = Self(self);
    // The converted name is a temporary that lives until this statement ends, long enough for the
    // search.
    return GetOrCreateScriptingWrapper(transform.Find(ICallString::ToUTF8(name).c_str(), false));
}

// Unlike the parenting calls, this resolves the parent through Self: a null or destroyed parent
// raises a null-reference exception instead of meaning no parent.
bool IsChildOf(ScriptingObjectPtr self, ScriptingObjectPtr parent)
{
    Transform& transform = Self(self);
    return transform.IsChildOf(Self(parent));
}

bool get_hasChanged(ScriptingObjectPtr self) { return Self(self).GetHasChanged(); }
void set_hasChanged(ScriptingObjectPtr self, bool changed) { Self(self).SetHasChanged(changed); }

void INTERNAL_CALL_RotateAroundInternal(ScriptingObjectPtr self, const Vector3f* axis, float angle)
{
    Self(self).RotateAround(*axis, angle);
}

// Turns the transform towards a world position. The direction is target minus own position: from
// (1, 0, 0) to (1, 0, 5) it is (0, 0, 5). Direction and up vector together normally give the
// rotation; when they cannot, the direction alone decides, and a target at the transform's own
// position changes nothing.
void INTERNAL_CALL_LookAt(ScriptingObjectPtr self, const Vector3f* worldPosition, const Vector3f* worldUp)
{
    Transform& transform = Self(self);
    const Vector3f forward = *worldPosition - transform.GetPosition();
    // Starts as the identity; a successful look rotation or the fallback replaces it before it is
    // applied.
    Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
    if (!LookRotationToQuaternion(forward, *worldUp, &rotation))
    {
        // Reached when direction and up give no rotation, for instance because they lie on one
        // line and leave the roll open.
        const float length = Magnitude(forward);
        // Too short to give a direction. Returning keeps the present rotation and also keeps the
        // division below away from zero.
        if (length <= 1e-5f)
            return;
        Matrix3x3f fromTo;
        // Turns the forward axis +Z onto the unit direction and ignores the up vector. A direction
        // of (0, 5, 0) has length 5, so the target axis is (0, 1, 0).
        FromToRotationMatrix(Vector3f(0.0f, 0.0f, 1.0f), forward / length, fromTo);
        rotation = MatrixToQuaternion(fromTo);
    }
    // Sets the world rotation, to match the world positions the direction was computed from.
    transform.SetRotation(rotation);
}

// In this and the next three calls the result is computed before out is written, so value and out
// may be the same address.
void INTERNAL_CALL_TransformDirection(ScriptingObjectPtr self, const Vector3f* value, Vector3f* out)
{
    *out = Self(self).TransformDirection(*value);
}

void INTERNAL_CALL_InverseTransformDirection(ScriptingObjectPtr self, const Vector3f* value, Vector3f* out)
{
    *out = Self(self).InverseTransformDirection(*value);
}

void INTERNAL_CALL_TransformPoint(ScriptingObjectPtr self, const Vector3f* value, Vector3f* out)
{
    *out = Self(self).TransformPoint(*value);
}

void INTERNAL_CALL_InverseTransformPoint(ScriptingObjectPtr self, const Vector3f* value, Vector3f* out)
{
    *out = Self(self).InverseTransformPoint(*value);
}
}

void RegisterTransformBindings()
{
    using namespace TransformBindings;
// Name serves both as the registered text and as the function's address. Renaming a function
// therefore changes what the managed side must ask for, and an overload would make the address
// ambiguous and stop the build.
#define TRANSFORM_BINDING(Name) RegisterInternalCall("VornaEngine.Transform::" #Name, reinterpret_cast<const void*>(&Name))
    TRANSFORM_BINDING(INTERNAL_get_position);
    TRANSFORM_BINDING(INTERNAL_set_position);
    TRANSFORM_BINDING(INTERNAL_get_localPosition);
    TRANSFORM_BINDING(INTERNAL_set_localPosition);
    TRANSFORM_BINDING(INTERNAL_get_rotation);
    TRANSFORM_BINDING(INTERNAL_set_rotation);
    TRANSFORM_BINDING(INTERNAL_get_localRotation);
    TRANSFORM_BINDING(INTERNAL_set_localRotation);
    TRANSFORM_BINDING(INTERNAL_get_localScale);
    TRANSFORM_BINDING(INTERNAL_set_localScale);
    TRANSFORM_BINDING(INTERNAL_get_lossyScale);
    TRANSFORM_BINDING(INTERNAL_get_worldToLocalMatrix);
    TRANSFORM_BINDING(INTERNAL_get_localToWorldMatrix);
    TRANSFORM_BINDING(get_parentInternal);
    TRANSFORM_BINDING(set_parentInternal);
    TRANSFORM_BINDING(SetParent);
    TRANSFORM_BINDING(get_root);
    TRANSFORM_BINDING(get_childCount);
    TRANSFORM_BINDING(GetChild);
    TRANSFORM_BINDING(DetachChildren);
    TRANSFORM_BINDING(SetAsFirstSibling);
    TRANSFORM_BINDING(Find);
    TRANSFORM_BINDING(IsChildOf);
    TRANSFORM_BINDING(get_hasChanged);
    TRANSFORM_BINDING(set_hasChanged);
    TRANSFORM_BINDING(INTERNAL_CALL_RotateAroundInternal);
    TRANSFORM_BINDING(INTERNAL_CALL_LookAt);
    TRANSFORM_BINDING(INTERNAL_CALL_TransformDirection);
    TRANSFORM_BINDING(INTERNAL_CALL_InverseTransformDirection);
    TRANSFORM_BINDING(INTERNAL_CALL_TransformPoint);
    TRANSFORM_BINDING(INTERNAL_CALL_InverseTransformPoint);
#undef TRANSFORM_BINDING
}
