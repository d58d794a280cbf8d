// The graphics-device interface: every drawing subsystem reaches the GPU through the current
// device. This holds what start-up and the frame call so far; each back end derives from it.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class DynamicVBO;

// Per-frame counters, cleared by StatsReset.
struct GfxDeviceStats
{
    uint32_t drawCalls = 0;
    uint32_t passApplications = 0;
};

class GfxDevice
{
public:
    explicit GfxDevice(GfxDeviceRenderer renderer);
    virtual ~GfxDevice() = default;
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    GfxDeviceRenderer GetRenderer() const { return m_Caps.renderer; }
    const DeviceCapabilities& GetCapabilities() const { return m_Caps; }

    // --- Frames ---
    // Bracket the drawing of a frame; the inside-frame flag is set between them.
    virtual void BeginFrame() { m_InsideFrame = true; }
    virtual void EndFrame() { m_InsideFrame = false; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    // True for devices that run directly on the calling thread.
    virtual bool IsFrameActive() const { return true; }
    // Shows the finished frame; the back end's PresentToScreen does the work.
    virtual void PresentFrame() { PresentToScreen(); }
    // Waits until every queued command has been carried out.
    virtual void FinishCommands() {}

    // --- Device loss ---
    virtual bool IsDeviceUsable() const { return true; }
    // True when the device works again.
    virtual bool TryRecoverDevice() { return true; }

    // --- State ---
    // Forgets what the device believes the GPU state to be, so the next draw sets it again.
    virtual void ResetCachedState() {}
    void SetProjectionFlipY(bool flip) { m_ProjectionFlipY = flip; }
    bool GetProjectionFlipY() const { return m_ProjectionFlipY; }
    virtual void SetSRGBWrite(bool enable) { m_SRGBWrite = enable; }
    bool GetSRGBWrite() const { return m_SRGBWrite; }
    virtual void SetActiveDisplay(int32_t displayIndex) { m_ActiveDisplay = displayIndex; }
    int32_t GetActiveDisplay() const { return m_ActiveDisplay; }
    // 0 left eye (or mono), 1 right eye.
    virtual void SetStereoTarget(int32_t eye) { m_StereoTarget = eye; }
    int32_t GetStereoTarget() const { return m_StereoTarget; }

    // --- Jobs that build geometry for the device ---
    virtual void EndGeometryJobFrame() {}
    virtual void WaitForPendingJobs() {}
    // True when the wait for geometry jobs belongs after rendering rather than mid-frame.
    virtual bool NeedsJobSync() const { return false; }

    // --- Programs and buffers ---
    // Whether programs of the GPU program type can run here; type 0 always can.
    virtual bool IsGpuProgramTypeSupported(int32_t programType) const = 0;
    // The dynamic vertex buffer, or null on a device that has none.
    virtual DynamicVBO* GetDynamicVBO() { return nullptr; }

    // --- Statistics ---
    void StatsReset() { m_Stats = GfxDeviceStats(); }
    const GfxDeviceStats& GetStats() const { return m_Stats; }

protected:
    virtual void PresentToScreen() = 0;

    DeviceCapabilities m_Caps;
    GfxDeviceStats m_Stats;

private:
    bool m_InsideFrame = false;
    bool m_ProjectionFlipY = false;
    bool m_SRGBWrite = false;
    int32_t m_ActiveDisplay = 0;
    int32_t m_StereoTarget = 0;
};
