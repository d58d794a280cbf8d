// What the procedural tests share: the classes brought up once, a recording device that keeps
// its 2D uploads and destroyed textures, and a fixture that makes packages, output textures and
// materials over them and destroys them afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/Graphics/TextureUploadForTests.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

class ProceduralTestDevice : public ShaderTestDevice
{
public:
    using Upload = TextureUploadForTests;
    std::vector<Upload> uploads;
    std::vector<TextureID> destroyed;

    void CreateTexture2DWithData(TextureID texture, const void* data, uint32_t size, int32_t width, int32_t height,
                                 GfxTextureFormat format, int32_t mipCount, GfxTextureUploadFlags flags) override
    {
        uploads.push_back(TextureUploadForTests::Of(texture, data, size, width, height, format, mipCount, flags));
    }
    void DestroyTexture(TextureID texture) override { destroyed.push_back(texture); }
};

// Console and log lines while it lives.
class ProceduralLog
{
public:
    ProceduralLog();
    ~ProceduralLog();
    ProceduralLog(const ProceduralLog&) = delete;
    ProceduralLog& operator=(const ProceduralLog&) = delete;
    int32_t Count(const std::string& text) const;
    const std::vector<std::string>& Lines() const { return m_Lines; }

private:
    static void Collect(const void* self, const char* message, const char*, LogType, bool);
    std::vector<std::string> m_Lines;
};

// Brings up the core, shader, texture and procedural classes once.
void BringUpProceduralClasses();

class ProceduralTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    SubstanceArchive* NewArchive(const std::string& bytes = "package");
    // An awake runtime texture with the output description (its UID, type and format).
    ProceduralTexture* NewTexture(uint32_t uid, int32_t type = 0, int32_t format = 1);
    // A material over the archive (none when null) and textures, with the inputs, awake.
    ProceduralMaterial* NewMaterial(SubstanceArchive* archive, std::initializer_list<ProceduralTexture*> textures,
                                    std::vector<SubstanceInput> inputs = {}, int32_t loadingBehavior = kProceduralLoadingGenerate,
                                    uint32_t flags = 0);
    // A material fresh from the factory, neither reset nor awake (for reads).
    ProceduralMaterial* NewBlankMaterial();
    ProceduralTexture* NewBlankTexture();
    // Kept for the tear-down.
    template<class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }

    ProceduralTestDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    std::vector<Object*> m_Objects;
};

SubstanceInput MakeInput(const char* name, int32_t internalType, uint32_t flags = 0, int32_t type = 0);
