// An animator's hierarchy bound to its value layout. With a transform hierarchy, every transform
// key binds to the transform at its path below the avatar root and the avatar's skeleton nodes
// to transforms; with an optimized hierarchy (only exposed transforms exist) transforms are
// reached through skeleton nodes instead. Float and object-reference keys bind through the
// animation binding cache. Binding reads the scene's current values as defaults and leaves out
// trailing constant transform keys that would not change the scene; the writers put evaluated
// values back. A destroyed target quietly unbinds.
#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/AvatarValueTransfers.h"
#include "Runtime/Math/AnimationBinding.h"

class Transform;

namespace Kinetra
{
struct AnimationSetBindingRecord;
struct AnimationSetBindings;
struct AvatarConstant;
struct ControllerConstant;

// A transform of an optimized hierarchy: the skeleton node its path names and the node whose
// pose it shows (a skinned mesh's root bone).
struct ExposedTransform
{
    Transform* m_Transform;
    int32_t m_NameNode;
    int32_t m_PoseNode;
};

struct SkeletonBindings
{
    uint64_t m_NodeCount = 0;
    Transform** m_NodeTransforms = nullptr;
    // 3 once a node has a transform.
    uint32_t m_BoundMask = 0;
    int32_t m_RootInstanceID = 0;
    uint64_t m_ExposedCount = 0;
    ExposedTransform* m_ExposedTransforms = nullptr;
    // The bound transforms' local position and rotation at binding time.
    SkeletonPose* m_Pose = nullptr;
};

struct GenericBindingValues
{
    ValueArrayConstant* m_ValueConstant = nullptr;
    ValueArray* m_DefaultValues = nullptr;
    // One per avatar skeleton node.
    NodeValueBinding* m_NodeValueIndices = nullptr;
    uint32_t m_NodeCount = 0;
    // One per controller layer: the layer moves the root-motion node.
    uint8_t* m_LayerFlags = nullptr;
    uint32_t m_LayerCount = 0;
    const AvatarConstant* m_Avatar = nullptr;
    const ControllerConstant* m_Controller = nullptr;
    const AnimationSetBindingRecord* m_AnimationSet = nullptr;
};

struct AnimatorGenericBindings
{
    uint64_t m_TransformBindingCount = 0;
    BoundCurve* m_TransformBindings = nullptr;
    uint64_t m_FloatBindingCount = 0;
    BoundCurve* m_FloatBindings = nullptr;
    uint64_t m_PPtrBindingCount = 0;
    BoundCurve* m_PPtrBindings = nullptr;
    // Optimized hierarchy: per exposed transform, 1 when its node or an ancestor has a scale key.
    uint8_t* m_ScaleFlags = nullptr;
    uint64_t m_ScaleFlagCount = 0;
    // 3 for a bound position or rotation, 11 for a bound scale.
    uint32_t m_TransformChangeMask = 0;
    GenericBindingValues m_Values;
    // The constant-key optimisation ran and kept only varying transform keys.
    bool m_AllKeptKeysVary = false;
    int32_t m_RootPositionIndex = -1;
    int32_t m_RootRotationIndex = -1;
    int32_t m_RootScaleIndex = -1;
};

// The transform hierarchy binds its human bones and the ancestors of the first one.
SkeletonBindings* CreateSkeletonBindings(Transform& root, const AvatarConstant& avatar, memory::Allocator& allocator);
// The optimized hierarchy binds the root's direct children that name a skeleton node.
SkeletonBindings* CreateExposedSkeletonBindings(Transform& root, const AvatarConstant& avatar, memory::Allocator& allocator);
void DestroySkeletonBindings(SkeletonBindings* bindings, memory::Allocator& allocator);

AnimatorGenericBindings* CreateGenericBindings(const AnimationSetBindings& set, Transform& root, const AvatarConstant& avatar,
                                               const ControllerConstant* controller, bool allowConstantOptimisation, memory::Allocator& allocator);
AnimatorGenericBindings* CreateExposedGenericBindings(const AnimationSetBindings& set, Transform& root, const AvatarConstant& avatar,
                                                      const ControllerConstant* controller, const SkeletonBindings& skeleton,
                                                      bool allowConstantOptimisation, memory::Allocator& allocator);
void DestroyGenericBindings(AnimatorGenericBindings* bindings, memory::Allocator& allocator);

// What a transform key's target holds now: its channel's 3 or 4 floats (Euler angles in degrees).
struct TransformKeyReference
{
    bool m_HasTarget = false;
    float m_Values[4] = {};
};
// The kept transform keys: the varying ones, then the constant ones up to the last whose values
// differ by more than 0.00001 from its target's; references holds one entry per transform key.
uint64_t CountKeptTransformBindings(const AnimationSetBindings& set, const TransformKeyReference* references);

// Positions, rotations (the Euler channel too) and scales of the bound transforms, the skipped
// one left out, without notification.
void WriteTransformBindingValues(const AnimatorGenericBindings& bindings, const ValueArray& values, const Transform* skipped);
// Fields written directly tell their owner once per run of changes (AwakeFromLoad mode 16).
void WriteFloatBindingValues(const AnimatorGenericBindings& bindings, const ValueArray& values);
void WritePPtrBindingValues(const AnimatorGenericBindings& bindings, const ValueArray& values);
// Whether WriteRootTransformValues has anything to write.
bool HasRootTransformValues(const AnimatorGenericBindings& bindings, bool rootMotionApplied);
// The root's own keys (position and rotation only without applied root motion), then the
// root's pending change notifications.
void WriteRootTransformValues(const AnimatorGenericBindings& bindings, const ValueArray& values, Transform& root, bool rootMotionApplied);
void WriteSkeletonPoseToTransforms(const SkeletonBindings& bindings, const SkeletonPose& pose, uint32_t firstNode);
}
