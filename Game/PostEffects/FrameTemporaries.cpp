/*
 * Keeps the taken textures in a list until they are returned, by Release or by the destructor.
 */
#include "Game/PostEffects/FrameTemporaries.h"

#include <algorithm>

#include "ScriptingAPI/Graphics/RenderTexture.h"

namespace PostEffects
{
FrameTemporaries::~FrameTemporaries()
{
    for (Managed::Ref<VornaEngine::RenderTexture>& texture : m_Held)
        VornaEngine::RenderTexture::ReleaseTemporary(texture.Get());
}

VornaEngine::RenderTexture* FrameTemporaries::Take(int32_t width, int32_t height, int32_t format)
{
    m_Held.push_back(VornaEngine::RenderTexture::GetTemporaryWithFormat(width, height, 0, format));
    return m_Held.back().Get();
}

// A texture that is not in the list is not handed to the pool, but the caller's pointer is still
// cleared.
void FrameTemporaries::Release(VornaEngine::RenderTexture*& texture)
{
    auto held = std::find_if(m_Held.begin(), m_Held.end(), [&](const Managed::Ref<VornaEngine::RenderTexture>& each) { return each.Get() == texture; });
    if (held != m_Held.end())
    {
        // Returned before the erase, while the list still holds its reference.
        VornaEngine::RenderTexture::ReleaseTemporary(texture);
        m_Held.erase(held);
    }
    texture = nullptr;
}
} // namespace PostEffects
