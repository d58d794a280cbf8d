// A Texture2D whose pixel store holds six square power-of-two faces (image i is face i), uploaded
// as one cube texture. Pixel access addresses faces by image index.
#pragma once

#include <vector>

#include "Runtime/Core/PPtr.h"
#include "Runtime/Graphics/Texture2D.h"

class Cubemap : public Texture2D
{
    DECLARE_OBJECT_CLASS(Cubemap, Texture2D, 89)
public:
    static constexpr int32_t kFaceCount = 6;

    Cubemap(MemoryLabel label, ObjectCreationMode mode);
    ~Cubemap() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void InitializeCubemapClass();
    static void CleanupCubemapClass();

    int32_t GetSliceCount() const override { return kFaceCount; }
    int32_t GetDimension() const override { return kTexDimCUBE; }
    void SendPixelsToDevice(bool recreate) override;
    // The image count argument is ignored: a cube has six faces.
    bool Allocate(int32_t width, int32_t height, TextureFormat format, uint32_t flags, int32_t imageCount,
                  int32_t mipCount, void* nativeTexture) override;
    void RebuildMipMaps() override;

    // The textures the cube was built from; stored and remapped, read by nothing else.
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};
