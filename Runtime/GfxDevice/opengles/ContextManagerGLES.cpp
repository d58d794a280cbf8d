/*
 * Tracks which native context is current and gives each one its own record at its first
 * MakeCurrent. The records live in a std::map, whose nodes do not move on insertion, so m_Current
 * and m_Master can point into it until Destroy clears all of them together. MakeCurrent ends by
 * resetting the cached GL state that the contexts share.
 */
#include "Runtime/GfxDevice/opengles/ContextManagerGLES.h"

#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"

GfxContextGLES* ContextManagerGLES::MakeCurrent(ApiGLES& api, uint64_t nativeContext)
{
    // Handle 1 is an alias once a master exists; before that it is looked up like other handles
    // and can itself become the first record.
    if (nativeContext == kMasterContext && m_Master != nullptr)
    {
        m_Current = m_Master;
        m_CurrentHandle = m_MasterHandle;
    }
    else if (m_Current == nullptr || nativeContext != m_CurrentHandle)
    {
        auto found = m_Contexts.find(nativeContext);
        if (found == m_Contexts.end())
        {
            GfxContextGLES record;
            record.nativeContext = nativeContext;
            // Bound once at once: GL knows a generated name as a vertex array only after that.
            if (GLES::GetCapsGLES().hasVertexArrayObjects && api.glGenVertexArrays != nullptr)
            {
                api.glGenVertexArrays(1, &record.vertexArray);
                api.glBindVertexArray(record.vertexArray);
            }
            // Has to be read before the emplace, after which the map is never empty.
            const bool first = m_Contexts.empty();
            found = m_Contexts.emplace(nativeContext, record).first;
            if (first)
            {
                m_Master = &found->second;
                m_MasterHandle = nativeContext;
            }
        }
        m_Current = &found->second;
        m_CurrentHandle = nativeContext;
    }
    // The reset also runs when the same handle is made current again.
    GLES::ContextState::Reset(api, this);
    return m_Current;
}

GLuint ContextManagerGLES::GetCurrentVertexArray(ApiGLES* api)
{
    if (m_Current == nullptr)
        return 0;
    // Vertex array objects belong to one context and die with it, so a stale name is replaced here
    // and bound at once, as in MakeCurrent.
    if (GLES::GetCapsGLES().hasVertexArrayObjects && api != nullptr && api->glGenVertexArrays != nullptr &&
        !api->IsVertexArray(m_Current->vertexArray))
    {
        api->glGenVertexArrays(1, &m_Current->vertexArray);
        api->glBindVertexArray(m_Current->vertexArray);
    }
    return m_Current->vertexArray;
}

void ContextManagerGLES::ForgetAll(ApiGLES& api)
{
    for (auto& entry : m_Contexts)
        api.BindVertexArray(entry.second.vertexArray);
    // The records and m_Master stay, so a later MakeCurrent with a known handle finds its record
    // again.
    m_Current = nullptr;
    m_CurrentHandle = 0;
}

void ContextManagerGLES::Destroy(ApiGLES& api)
{
    for (auto& entry : m_Contexts)
        if (entry.second.vertexArray != 0 && api.glDeleteVertexArrays != nullptr)
            api.glDeleteVertexArrays(1, &entry.second.vertexArray);
    m_Contexts.clear();
    m_Current = m_Master = nullptr;
    m_CurrentHandle = m_MasterHandle = 0;
}
