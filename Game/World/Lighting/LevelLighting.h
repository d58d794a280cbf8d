// LevelLighting: the level's lighting as global shader values the game computes itself. It takes
// an inventory of the scene's lights, gives each one it uses a LightToggle companion, and pushes
// the colour, position and direction of one main light, the colour, position and range of one
// point light, the four vertex lights nearest a point just ahead of the camera (packed one
// channel per vector), the ambient colour and two free values, each only when it changed (by more
// than 0.001 in some component for four-float values). Everything the shaders see is class-wide.
// Start requests a rebuild and opens the level's group of timed effect actions; LateUpdate
// rebuilds when asked, then applies; the tear-down runs the actions' pass once more.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"

class LightToggle;

class LevelLighting : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LevelLighting, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kPointLightType = 2;
    static constexpr int32_t kVertexRenderMode = 2;
    static constexpr int32_t kSlots = 4;
    static constexpr float kChangeThreshold = 0.001f;

    void Construct();
    void Start();
    void LateUpdate();
    void OnDestroy();
    void Rebuild();
    void CollectLights();
    void ApplyLightGlobals();

    static void ClearFourLightColours();
    static void ClearLightColour(int32_t kind);
    static void RegisterVertexLight(LightToggle* entry);
    static void UnregisterVertexLight(LightToggle* entry);
    static void KeepEngineLights() { s_KeepEngineLights = true; }
    static void RequestRebuild() { s_RebuildRequested = true; }
    static void ClearRegistry();
    static void ClearRegistryAndScope();
    // Any component differs by more than 0.001.
    static bool Differs(const VornaEngine::Vector4& a, const VornaEngine::Vector4& b);

    // --- Settings ---
    bool scopeRecord;
    int32_t scopeSize;
    bool keepEngineLights;
    float vertexReferenceDistance;
    float ambientScale;
    bool mainLightFlag;
    float mainIntensityScale;
    bool pushExtraFloat;
    float extraFloat;
    bool pushExtraColour;
    VornaEngine::Color extraColour;
    bool pointLightFlag;
    float pointIntensityScale;
    bool vertexLightFlag;
    float vertexIntensityScale;
    VornaEngine::Color extraColourPushed;
    float extraFloatPushed;

    // --- Class-wide state ---
    // The four-light vectors in push order: red, green, blue, x, y, z, range.
    enum FourLightVector : int32_t
    {
        kFourRed,
        kFourGreen,
        kFourBlue,
        kFourX,
        kFourY,
        kFourZ,
        kFourRange,
        kFourCount,
    };
    static inline Managed::Ref<LightToggle> s_FirstEntry;
    static inline Managed::Ref<LightToggle> s_LastEntry;
    static inline bool s_HasVertexLights = false;
    static inline bool s_LightingActive = false;
    static inline Managed::Ref<LightToggle> s_MainEntry;
    static inline Managed::Ref<LightToggle> s_PointEntry;
    static inline Managed::Ref<System::Array> s_Slots;
    static inline int32_t s_SlotCount = 0;
    static inline VornaEngine::Vector4 s_Four[kFourCount] = {};
    static inline VornaEngine::Vector4 s_FourPushed[kFourCount] = {};
    static inline VornaEngine::Vector4 s_MainColourPushed = {};
    static inline VornaEngine::Vector4 s_MainPositionPushed = {};
    static inline VornaEngine::Vector4 s_MainDirectionPushed = {};
    static inline VornaEngine::Vector4 s_PointColourPushed = {};
    static inline VornaEngine::Vector4 s_PointPositionPushed = {};
    static inline float s_PointRangePushed = 0.0f;
    static inline VornaEngine::Color s_AmbientPushed = {};
    static inline VornaEngine::Vector3 s_ReferencePoint = {};
    static inline Managed::Ref<VornaEngine::Transform> s_CameraTransform;
    static inline Managed::Ref<System::Array> s_SceneLights;
    static inline bool s_RebuildRequested = false;
    static inline bool s_KeepEngineLights = false;

private:
    // (r·d, g·d, b·d, d) with d = intensity × scale; zero while the entry is inactive.
    static VornaEngine::Vector4 ColourOf(LightToggle& entry, float scale);
    static void PushColour(const char* name, const VornaEngine::Vector4& value);
    // Stores and pushes the value when it differs from the pushed copy.
    static void PushIfChanged(const char* name, const VornaEngine::Vector4& value, VornaEngine::Vector4& pushed);
    void ApplyVertexLights();
    // The vertex slots of one pass while the lights are ranked.
    struct VertexSlots
    {
        LightToggle* entries[kSlots];
        float distances[kSlots];
        int32_t count;
    };
    static void RankVertexLight(LightToggle& entry, VertexSlots& slots);
};
