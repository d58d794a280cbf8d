// Grab passes: a pass of kind 2 draws nothing; applying it copies the frame rendered so far into
// a temporary render texture and publishes it as a texture property (the pass's name or
// "_GrabTexture"). The default name grabs afresh every time; another name grabs once per camera
// and later passes of that name reuse the copy. The forward render loop prepares grabs ahead of
// drawing through a per-run cache.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Memory/MemoryLabels.h"

class RenderTexture;
class ShaderPropertySheet;
struct CurrentCameraInfo;
struct ShaderPassContext;

namespace Lumisyn
{
class Pass;
}

// One prepared grab: the sheet with its texture property, the surface and frame rectangle to
// copy, and whether the name is the default one and whether the copy was made (or is not needed).
struct GrabPassSheet
{
    explicit GrabPassSheet(MemoryLabel label);
    ~GrabPassSheet();
    GrabPassSheet(const GrabPassSheet&) = delete;
    GrabPassSheet& operator=(const GrabPassSheet&) = delete;

    enum : uint8_t
    {
        kFlagDefaultName = 1,
        kFlagGrabbed = 2,
    };
    MemoryLabel label;
    ShaderPropertySheet* sheet;
    RenderSurfaceBase* surface = nullptr;
    GfxRectInt rect = {0, 0, 0, 0};
    uint8_t flags = 0;
};

class GrabPassCache
{
public:
    GrabPassCache() = default;
    // Destroys the grab sheets (not their textures, which the grab state holds).
    ~GrabPassCache();
    GrabPassCache(const GrabPassCache&) = delete;
    GrabPassCache& operator=(const GrabPassCache&) = delete;

    void Init(MemoryLabel label) { m_Label = label; }
    MemoryLabel GetLabel() const { return m_Label; }
    GrabPassSheet* Find(int32_t nameId) const;
    void Insert(int32_t nameId, GrabPassSheet* sheet) { m_Sheets[nameId] = sheet; }

private:
    MemoryLabel m_Label = kMemTempAlloc;
    std::map<int32_t, GrabPassSheet*> m_Sheets;
};

// The process-wide grab temporaries of the camera now rendering.
namespace GrabPassTemp
{
// Returns the temporaries to the pool (the end of each camera's rendering).
void Release();
// Forgets them without returning them (shutdown, when the pool goes).
void Reset();
// The property id of "_GrabTexture".
int32_t GetGrabTextureName();
}

namespace Lumisyn
{
namespace GrabPass
{
// The grab texture for the name; found is true when a named grab of this camera already had one.
RenderTexture* GetGrabTexture(const CurrentCameraInfo& camera, int32_t nameId, bool defaultName, bool copyNow,
                              bool& found);
// Pass application without a cache: grabs now (nothing without a current camera).
void ApplyImmediate(int32_t nameId, ShaderPassContext& context);
// The render loop's preparation before drawing; false without a texture with a colour surface.
bool Apply(GrabPassCache& cache, const Pass& pass, const CurrentCameraInfo& camera);
// Pass application with a cache: copies unless a named grab was already made.
void ApplyCached(int32_t nameId, ShaderPassContext& context, GrabPassCache& cache);
// Pass application calls these for grab passes.
void InstallPassApplicationHooks();
void RemovePassApplicationHooks();
}
}
