// The root bone of a skinned mesh renderer's shared mesh ("m_RootBoneNameHash"), which the
// optimized hierarchy's exposed transforms show the pose of. The renderers live above the
// animation module: the wiring that sees both installs the query.
#pragma once

#include <cstdint>

class GameObject;

using SkinnedMeshRootBoneQuery = uint32_t (*)(GameObject& gameObject);
void SetSkinnedMeshRootBoneQuery(SkinnedMeshRootBoneQuery query);
// The hash of the game object's first skinned mesh renderer's mesh; 0 without one or a query.
uint32_t QuerySkinnedMeshRootBone(GameObject& gameObject);
