// The start scene's static props: five boxes of one mesh sharing the first material under one
// root, statically batched as the content is built into one combined mesh (stored with the
// scene's shared assets) of which each box draws its own sub-mesh.
#pragma once

#include "Runtime/Math/Vector3.h"

class SceneContent;

inline constexpr const char* kStaticBoxesPath = "/Static Boxes";
inline constexpr const char* kStaticBoxesMeshName = "Static Boxes (combined)";
inline constexpr int32_t kStaticBoxCount = 5;
inline const Vector3f kStaticBoxesPosition(-4.0f, 0.5f, 6.0f);

// After the first material.
bool AddStaticBoxes(SceneContent& scene);

// Two more boxes of a readable mesh and the first material under "Script Boxes", with the
// ScriptedMeshes sample script that batches them at start.
inline constexpr const char* kScriptBoxesName = "Script Boxes";
inline constexpr int32_t kScriptBoxCount = 2;
inline const Vector3f kScriptBoxesPosition(4.0f, 0.5f, 6.0f);
// After the first material.
bool AddScriptBoxes(SceneContent& scene);
