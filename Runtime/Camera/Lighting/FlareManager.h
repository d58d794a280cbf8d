// The global book of lens flares: one record per flare a light registers (records are reused,
// never removed) and, per camera with an enabled flare layer, one visibility value per record.
// Flare assets are not among this system's classes, so lights register none and nothing draws.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;

struct FlareRecord
{
    ColorRGBAf color{0.0f, 0.0f, 0.0f, 0.0f};
    // A direction for a directional flare.
    Vector3f position{0.0f, 0.0f, 0.0f};
    int32_t flare = 0;
    int32_t layer = -1;
    uint32_t ignoredLayers = 0xFFFFFFFFu;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool directional = false;
    bool used = true;
};

class FlareManager
{
public:
    using Visibility = dynamic_array<float>;

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    int32_t AddFlare();
    void UpdateFlare(int32_t handle, int32_t flare, const Vector3f& position, bool directional, const ColorRGBAf& color,
                     int32_t layer, uint32_t ignoredLayers, float brightness, float fadeSpeed);
    void DeleteFlare(int32_t handle);

    const dynamic_array<FlareRecord>& GetFlares() const { return m_Flares; }
    // Null for a camera without an entry.
    const Visibility* GetVisibility(const Camera& camera) const;
    size_t GetCameraCount() const { return m_Cameras.size(); }

private:
    dynamic_array<FlareRecord> m_Flares{kMemRenderer};
    std::map<const Camera*, Visibility> m_Cameras;
};

// Made on first use, destroyed at shutdown.
FlareManager& GetFlareManager();
FlareManager* TryGetFlareManager();
