// One record per native GL context the device renders into: its default framebuffer and its
// vertex array object. One ApiGLES and its state cache serve whichever record is current.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"

class FramebufferGLES;

struct GfxContextGLES
{
    uint64_t nativeContext = 0;
    // The framebuffer that is the context's back buffer (0 on the shell's pbuffer).
    GLuint defaultFramebuffer = 0;
    // 0 without vertex array objects.
    GLuint vertexArray = 0;
    // The context's framebuffer tracker (made and freed by the device).
    FramebufferGLES* framebuffer = nullptr;
};

class ContextManagerGLES
{
public:
    // Handle 1 stands for the master context (the first record made).
    static constexpr uint64_t kMasterContext = 1;

    // Makes the handle's record current (creating it on first use), then resets the API's
    // cached state for it.
    GfxContextGLES* MakeCurrent(ApiGLES& api, uint64_t nativeContext);
    GfxContextGLES* GetCurrent() const { return m_Current; }
    GfxContextGLES* GetMaster() const { return m_Master; }
    size_t GetContextCount() const { return m_Contexts.size(); }
    // The current record's vertex array object; a name GL no longer knows is replaced.
    GLuint GetCurrentVertexArray(ApiGLES* api);
    GLuint GetCurrentDefaultFramebuffer() const { return m_Current != nullptr ? m_Current->defaultFramebuffer : 0; }
    // After a lost context: rebinds each record's vertex array object, then no record is current.
    void ForgetAll(ApiGLES& api);
    template <typename Function>
    void ForEachContext(Function function)
    {
        for (auto& entry : m_Contexts)
            function(entry.second);
    }
    // Deletes every record's vertex array object (the device's teardown).
    void Destroy(ApiGLES& api);

private:
    std::map<uint64_t, GfxContextGLES> m_Contexts;
    uint64_t m_CurrentHandle = 0;
    GfxContextGLES* m_Current = nullptr;
    uint64_t m_MasterHandle = 0;
    GfxContextGLES* m_Master = nullptr;
};
