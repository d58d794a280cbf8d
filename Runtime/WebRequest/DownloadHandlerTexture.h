// A download handler whose bytes become a texture: decoded on the request's thread when the content
// completes, then registered and uploaded on the main thread while the request's thread waits.
#pragma once

#include "Runtime/WebRequest/DownloadHandler.h"

class Texture2D;

class DownloadHandlerTexture : public DownloadHandlerBuffer
{
public:
    explicit DownloadHandlerTexture(bool markNonReadable) : m_MarkNonReadable(markNonReadable) {}

    // The texture is an engine object of its own: the handler's end does not destroy it.
    void OnCompleteContent() override;
    // Null until the content has completed, and when the bytes made no texture.
    Texture2D* GetTexture() const { return m_Texture; }

private:
    Texture2D* m_Texture = nullptr;
    bool m_MarkNonReadable;
};
