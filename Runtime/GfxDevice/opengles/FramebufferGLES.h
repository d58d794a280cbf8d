// The per-context tracker that turns render-target set-ups into GL framebuffers: one cached
// framebuffer per combination of attachments, binding deferred until something is drawn or
// cleared, viewport and scissor sent late and only when they change, don't-care loads turned
// into invalidations or clears, and cached framebuffers dropped with the surfaces they use.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

class ApiGLES;
class GfxDeviceGLES;

struct FramebufferKeyGLES
{
    uint32_t colorCount;
    uint32_t colorTextures[kMaxRenderTargets];
    uint32_t colorRenderbuffers[kMaxRenderTargets];
    uint32_t depthTexture, depthRenderbuffer, stencilRenderbuffer;
    int32_t mipLevel, depthSlice, cubemapFace;
    uint8_t hasDepth;

    static FramebufferKeyGLES Make(const RenderSurfaceSetup& setup);
    bool operator<(const FramebufferKeyGLES& other) const;
    bool operator==(const FramebufferKeyGLES& other) const { return !(*this < other) && !(other < *this); }
    // Whether an attachment is the surface's storage.
    bool Uses(uint32_t texture, uint32_t renderbuffer) const;
};

class FramebufferGLES
{
public:
    enum : int32_t
    {
        kTargetDefault = 0,
        kTargetPending = 1,
        kTargetCurrent = 2,
    };

    FramebufferGLES(GfxDeviceGLES& device, ApiGLES& api);
    ~FramebufferGLES();
    FramebufferGLES(const FramebufferGLES&) = delete;
    FramebufferGLES& operator=(const FramebufferGLES&) = delete;

    GLuint GetOrCreate(const RenderSurfaceSetup& setup);
    // Makes the set-up the pending target (bound by the next Prepare).
    void Apply(const RenderSurfaceSetup& setup);
    // Actions a set-up carries (SetRenderTargetsFromTextures moved them off the surfaces) act
    // as the surfaces' own: the load action at the next Prepare, the store action on leaving.
    static void AdoptSetupActions(const RenderSurfaceSetup& setup);
    void MakeTargetCurrent(int32_t which, bool markDontCare);
    // 0 the default set-up, 1 the pending one, other the current one again.
    void Bind(int32_t which);
    // Binds the pending target before a draw, clear, read or copy.
    void Prepare();
    // flags: bit 0 colour, bit 1 depth, bit 2 stencil.
    void Clear(GfxClearFlags flags, const float color[4], float depth, int32_t stencil);
    void SetViewport(const GfxRectInt& rect);
    void SetScissor(const GfxRectInt& rect);
    void DiscardContents(RenderSurfaceBase* surface);
    // The surface is being destroyed: its framebuffers go here and, queued, in the other trackers.
    void Invalidate(RenderSurfaceGLES* surface, const std::vector<FramebufferGLES*>& others);
    void InvalidateAttachments(const uint8_t colorMask[kMaxRenderTargets], bool depth);
    void InvalidateBackBufferDepth();
    // Back-buffer records of the shell's back-buffer size over the given framebuffer name.
    void InitBackBuffer(GLuint defaultFramebuffer);
    // Back-buffer records copied from the descriptions; the framebuffer is made for them.
    void SetBackBufferSurfacesCreate(const RenderSurfaceBase* color, const RenderSurfaceBase* depth);
    // A frame buffer made and owned by someone else (the shell's display surfaces) serves the
    // set-up: the cache binds it for the set-up and forgets it without deleting it.
    void RegisterExternal(const RenderSurfaceSetup& setup, GLuint framebuffer);
    // Forgets every cached frame buffer that uses the storage (deleting the cache's own ones).
    void ForgetStorage(uint32_t texture, uint32_t renderbuffer);
    // The engine's default target becomes copies of the two records (the shell's wrapped main
    // surfaces) over the frame buffer registered for them; null for both gives the context's
    // own back buffer back.
    void SetMainSurfaces(const RenderSurfaceGLES* color, const RenderSurfaceGLES* depth);
    bool HasMainSurfaces() const { return m_HasMainSurfaces; }
    void ResetForContext();
    // The set-up that draws into the one colour surface alone.
    static RenderSurfaceSetup SingleColorSetup(RenderSurfaceBase* surface);
    // GL changed behind the tracker: send binding, viewport and scissor again.
    void MarkExternalChange();
    // Context loss: every framebuffer name is forgotten without GL calls; the blit program goes.
    void ClearCache();
    // The tracker's copy program (texture alpha kept, no sRGB conversion), made on first use.
    BlitProgramGLES& GetBlitProgram();
    // Deletes the tracker's GL objects of its own (the device's teardown).
    void Release();

    const RenderSurfaceSetup& GetCurrentSetup() const { return m_Current; }
    const RenderSurfaceSetup& GetPendingSetup() const { return m_Pending; }
    RenderSurfaceGLES* GetBackBufferColor() { return &m_BackColor; }
    RenderSurfaceGLES* GetBackBufferDepth() { return &m_BackDepth; }
    GLuint GetCurrentFramebuffer() const { return m_CurrentFramebuffer; }
    GLuint GetDefaultFramebuffer() const { return m_DefaultFramebuffer; }
    size_t GetCachedFramebufferCount() const { return m_Framebuffers.size(); }
    bool IsDirty() const { return m_Dirty; }

private:
    void SetUpDefault();
    // Deletes every cached framebuffer whose key uses the storage; true when one was bound.
    bool PurgeFramebuffers(uint32_t texture, uint32_t renderbuffer);
    void RestoreValidTargets();
    // Deletes the cache's own frame buffer; an external one is only forgotten.
    void DeleteOwned(GLuint name);
    static bool SetupUses(const RenderSurfaceSetup& setup, const RenderSurfaceBase* surface);
    static void RemoveFromSetup(RenderSurfaceSetup& setup, const RenderSurfaceBase* surface);

    GfxDeviceGLES& m_Device;
    ApiGLES& m_Api;
    std::map<FramebufferKeyGLES, GLuint> m_Framebuffers;
    RenderSurfaceSetup m_Default{};
    RenderSurfaceSetup m_Current{};
    RenderSurfaceSetup m_Pending{};
    GLuint m_CurrentFramebuffer = 0;
    GLuint m_PendingFramebuffer = 0;
    GLuint m_DefaultFramebuffer = 0;
    GLuint m_ContextFramebuffer = 0;
    std::set<GLuint> m_External;
    bool m_HasMainSurfaces = false;
    GfxRectInt m_AppliedViewport{};
    GfxRectInt m_AppliedScissor{};
    GfxRectInt m_RequestedViewport{};
    GfxRectInt m_RequestedScissor{};
    bool m_CurrentValid = false;
    bool m_PendingValid = false;
    bool m_Dirty = true;
    RenderSurfaceGLES m_BackColor{};
    RenderSurfaceGLES m_BackDepth{};
    BlitProgramGLES m_Blit;
    std::vector<uint32_t> m_PendingTextureDeletions;
    std::vector<uint32_t> m_PendingRenderbufferDeletions;
};
