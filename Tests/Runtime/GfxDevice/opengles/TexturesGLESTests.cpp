// Texture storage, uploads and the device's texture and sampler slots on llvmpipe: what GL
// stores is read back through a framebuffer; what llvmpipe lacks (sparse pages) is reached
// through injected driver answers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageBlitter.h"
#include "Runtime/Graphics/TextureDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
using glestest::ReadTexel;
using glestest::Texel;

// Creates textures through the GLES device on a live context and compares what GL stored, fetched
// with ReadTexel, with the bytes handed in. Where a test has to count calls or needs answers the
// driver doesn't give, it swaps function pointers of Api() for the free functions below; these
// have no user argument, so they share one record through TexCalls(). Such a test resets the
// record, saves the real pointers, swaps, runs the device calls and puts the pointers back before
// it reads texels.
struct TextureCalls
{
    // Storage allocations that went through the counter; a second AllocateTexture on the same name
    // must not raise it.
    int texStorage2D = 0;
    int pageCommitments = 0;
    GLboolean lastCommit = GL_FALSE;
    // No level is negative, so -1 means that no page commitment call has come in yet.
    GLint lastCommitLevel = -1;
    // The real entry points, filled in by a test before it installs the function that forwards to
    // them. The forwarding functions call them without a check, so the assignment has to come
    // before the swap.
    decltype(&::glTexStorage2D) texStorage2D_real = nullptr;
    decltype(&::glTexParameteri) texParameteri_real = nullptr;
    decltype(&::glGetTexParameteriv) getTexParameteriv_real = nullptr;
};
// The static outlives a single test, so a test that uses it assigns a fresh TextureCalls first.
// That also sets the saved pointers back to null.
TextureCalls& TexCalls()
{
    static TextureCalls s_Calls;
    return s_Calls;
}

// Counts and then forwards, so the texture really gets immutable storage and its state can be
// queried afterwards.
void CountedTexStorage2D(GLenum target, GLsizei levels, GLenum format, GLsizei width, GLsizei height)
{
    ++TexCalls().texStorage2D;
    TexCalls().texStorage2D_real(target, levels, format, width, height);
}
// A driver with 128 x 128 pages for every format and two sparse levels.
void SparsePageSize(GLenum, GLenum, GLenum name, GLsizei, GLint* value)
{
    *value = (name == 0x9195 || name == 0x9196) ? 128 : 0;
}
// Swallows the single name 0x91A6 and forwards the rest, so ordinary texture state set during the
// sparse test still reaches the real texture.
void SparseTexParameteri(GLenum target, GLenum name, GLint value)
{
    if (name != 0x91A6)
        TexCalls().texParameteri_real(target, name, value);
}
// The 2 answered for 0x91AA is the number the sparse test later expects in sparseLevels; other
// queries get the driver's own answer.
void SparseGetTexParameteriv(GLenum target, GLenum name, GLint* value)
{
    if (name == 0x91AA)
        *value = 2;
    else
        TexCalls().getTexParameteriv_real(target, name, value);
}
// Only takes notes and calls no driver function. The commit flag tells a commit (GL_TRUE) from a
// release (GL_FALSE), and the count tells whether a call was made at all.
void CountedPageCommitment(GLenum, GLint level, GLint, GLint, GLint, GLsizei, GLsizei, GLsizei, GLboolean commit)
{
    ++TexCalls().pageCommitments;
    TexCalls().lastCommit = commit;
    TexCalls().lastCommitLevel = level;
}

Texel Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return Texel{r, g, b, a};
}

// Uses the global GL functions, not Api(), so swapped pointers don't change its answer. It leaves
// the texture bound on the active unit, a change the device's cached bindings don't see.
GLint TexParameter(GLuint name, GLenum target, GLenum parameter)
{
    GLint value = 0;
    glBindTexture(target, name);
    glGetTexParameteriv(target, parameter, &value);
    return value;
}

// AllocateTexture returns the number of levels it settled on, which can be lower than the number
// asked for. GL rejects glTexStorage2D on a texture that is already immutable, so a repeated call
// must notice this and still report the count.
TEST_F(GLESTextureTest, AllocationDropsLevelsBelowTheBlockAndLeavesImmutableStorageAlone)
{
    GLuint names[3] = {};
    glGenTextures(3, names);
    // Index 42 is 4-bit PVRTC, which llvmpipe refuses: only the level count matters here.
    EXPECT_EQ(7, Api().AllocateTexture(names[0], kTexDim2D, 42, 10, 1, 512, 512, 1));
    // As a 2D texture the ten levels became 7, ending at 512 >> 6 = 8 texels; as a volume they
    // become 6, ending at 512 >> 5 = 16.
    EXPECT_EQ(6, Api().AllocateTexture(names[1], kTexDim3D, 42, 10, 1, 512, 512, 4));
    // The volume above lost four levels. With only three asked for the answer is 1, not zero or a
    // negative count.
    EXPECT_EQ(1, Api().AllocateTexture(names[1], kTexDim3D, 42, 3, 1, 512, 512, 4));
    // The refused allocations can leave GL errors queued, which a later check would blame on the
    // wrong call.
    glestest::DrainGLErrors();

    TexCalls() = TextureCalls{};
    // Has to follow the reset, which has just cleared it, and come before the swap, after which
    // Api() no longer holds the real function.
    TexCalls().texStorage2D_real = Api().glTexStorage2D;
    Api().glTexStorage2D = &CountedTexStorage2D;
    // 8 x 8 has the full chain 8, 4, 2, 1, so all four levels are kept for this uncompressed
    // format.
    EXPECT_EQ(4, Api().AllocateTexture(names[2], kTexDim2D, 3, 4, 1, 8, 8, 1));
    EXPECT_EQ(4, Api().AllocateTexture(names[2], kTexDim2D, 3, 4, 1, 8, 8, 1));
    Api().glTexStorage2D = TexCalls().texStorage2D_real;
    EXPECT_EQ(1, TexCalls().texStorage2D) << "the second allocation finds immutable storage";
    EXPECT_EQ(GL_TRUE, TexParameter(names[2], GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_FORMAT));
    // The maximum level is an index, so four levels give 3.
    EXPECT_EQ(3, TexParameter(names[2], GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL));
    glDeleteTextures(3, names);
}

// Values differ between texels, faces, layers and slices, so a wrong offset or a swapped row reads
// back as a wrong colour and can't match by chance.
TEST_F(GLESTextureTest, EveryDimensionUploadsFacesLayersSlicesAndLevelsThatReadBackExactly)
{
    // 2D with two levels: level 0 is 2 x 2, level 1 one texel.
    const uint8_t plane[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 1, 2, 3, 4};
    const TextureID flat = NewTexture();
    // Levels follow each other without padding: 2 x 2 x 4 = 16 bytes for level 0, then 4 bytes for
    // level 1, 20 in all.
    Device().CreateTexture2DWithData(flat, plane, sizeof(plane), 2, 2, GfxTextureFormat(kTexFormatRGBA32), 2, GfxTextureUploadFlags::None);
    // -1 is passed where the texture has no face, layer or slice to choose.
    EXPECT_EQ(Rgba(10, 20, 30, 40), ReadTexel(NameOf(flat), kTexDim2D, -1, 0, 0));
    EXPECT_EQ(Rgba(50, 60, 70, 80), ReadTexel(NameOf(flat), kTexDim2D, -1, 1, 0));
    EXPECT_EQ(Rgba(130, 140, 150, 160), ReadTexel(NameOf(flat), kTexDim2D, -1, 1, 1));
    // The last argument selects level 1, whose bytes start at offset 16 of the plane array.
    EXPECT_EQ(Rgba(1, 2, 3, 4), ReadTexel(NameOf(flat), kTexDim2D, -1, 0, 0, 1));
    EXPECT_EQ(2, GLES::FindTexture(flat)->mipCount);

    // Cube: six 1 x 1 faces one after the other.
    uint8_t faces[6 * 4];
    // Red is 40 times the face, at most 200, so it fits a byte and tells the faces apart.
    for (int face = 0; face < 6; ++face)
        faces[face * 4] = (uint8_t)(40 * face), faces[face * 4 + 1] = 7, faces[face * 4 + 2] = (uint8_t)face,
        faces[face * 4 + 3] = 255;
    const TextureID cube = NewTexture();
    Device().CreateCubemapWithData(cube, faces, sizeof(faces), 1, GfxTextureFormat(kTexFormatRGBA32), 1, GfxTextureUploadFlags::None);
    // The record counts the six faces of a cube as its depth.
    EXPECT_EQ(6, GLES::FindTexture(cube)->depth);
    EXPECT_EQ(kTexDimCUBE, GLES::FindTexture(cube)->dimension);
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(Rgba((uint8_t)(40 * face), 7, (uint8_t)face, 255), ReadTexel(NameOf(cube), kTexDimCUBE, face, 0, 0))
            << "face " << face;

    // Array: three 1 x 1 layers 8 bytes apart (4 bytes of padding each).
    const uint8_t layers[] = {1, 1, 1, 1, 0, 0, 0, 0, 2, 2, 2, 2, 0, 0, 0, 0, 3, 3, 3, 3};
    const TextureID array = NewTexture();
    // The 8 is the distance between layers, not the total size. Layer 2 starts at byte 16 and
    // needs no padding after it, so 20 bytes are enough.
    Device().CreateArrayTextureWithData(array, layers, 8, 1, 1, 3, GfxTextureFormat(kTexFormatRGBA32), 1);
    for (int layer = 0; layer < 3; ++layer)
    {
        const uint8_t v = (uint8_t)(layer + 1);
        EXPECT_EQ(Rgba(v, v, v, v), ReadTexel(NameOf(array), kTexDim2DArray, layer, 0, 0)) << "layer " << layer;
    }

    // Volume: 1 x 1 x 3 slices.
    const uint8_t slices[] = {9, 0, 0, 255, 0, 9, 0, 255, 0, 0, 9, 255};
    const TextureID volume = NewTexture();
    // Unlike the array call, this one takes the size of the whole volume, 12 bytes for three
    // slices of 4.
    Device().CreateVolumeTextureWithData(volume, slices, sizeof(slices), 1, 1, 3, GfxTextureFormat(kTexFormatRGBA32), 1);
    EXPECT_EQ(Rgba(9, 0, 0, 255), ReadTexel(NameOf(volume), kTexDim3D, 0, 0, 0));
    EXPECT_EQ(Rgba(0, 0, 9, 255), ReadTexel(NameOf(volume), kTexDim3D, 2, 0, 0));

    // A region update replaces only its rectangle.
    const uint8_t patch[] = {200, 201, 202, 203};
    // Level 0, offset (1, 1), size 1 x 1. The texel at (0, 1) in the same row must keep the bytes
    // of the first upload.
    Device().UpdateTextureRegion2D(flat, 0, 1, 1, 1, 1, patch, sizeof(patch), GfxTextureFormat(kTexFormatRGBA32));
    EXPECT_EQ(Rgba(200, 201, 202, 203), ReadTexel(NameOf(flat), kTexDim2D, -1, 1, 1));
    EXPECT_EQ(Rgba(90, 100, 110, 120), ReadTexel(NameOf(flat), kTexDim2D, -1, 0, 1));
}

// A GL texture name takes its target from its first bind and can't change it. Binding the name as
// 2D just to apply early settings would make the later cube, array or volume upload fail.
TEST_F(GLESTextureTest, SamplingSettingsGivenBeforeTheFirstUploadLeaveEveryDimensionUploadable)
{
    // A texture's settings may reach the device before its pixels (a filter set on a new volume).
    struct Case
    {
        int32_t dimension;
        GLenum target;
    };
    // One colour serves all three cases: the cube uses all 24 bytes, the array and the volume the
    // first 8.
    const uint8_t pixels[6 * 4] = {11, 22, 33, 255, 11, 22, 33, 255, 11, 22, 33, 255,
                                   11, 22, 33, 255, 11, 22, 33, 255, 11, 22, 33, 255};
    for (const Case& c : {Case{kTexDimCUBE, GL_TEXTURE_CUBE_MAP}, Case{kTexDim2DArray, GL_TEXTURE_2D_ARRAY},
                          Case{kTexDim3D, GL_TEXTURE_3D}})
    {
        const TextureID id = NewTexture();
        Device().SetSamplerState(id, TextureFilterMode::Nearest, TextureWrapMode::Clamp, 0, 0.0f);
        // Settings alone must not create a record, because the dimension isn't known yet.
        EXPECT_EQ(nullptr, GLES::FindTexture(id)) << c.dimension;
        const GfxTextureFormat format = GfxTextureFormat(kTexFormatRGBA32);
        if (c.dimension == kTexDimCUBE)
            Device().CreateCubemapWithData(id, pixels, sizeof(pixels), 1, format, 1, GfxTextureUploadFlags::None);
        else if (c.dimension == kTexDim2DArray)
            Device().CreateArrayTextureWithData(id, pixels, 4, 1, 1, 2, format, 1);
        else
            Device().CreateVolumeTextureWithData(id, pixels, 8, 1, 1, 2, format, 1);
        // Reads face, layer or slice 1, so an upload that stopped after the first one would be
        // noticed.
        EXPECT_EQ(Rgba(11, 22, 33, 255), ReadTexel(NameOf(id), c.dimension, 1, 0, 0)) << c.dimension;
        // Given again now that the texture exists; this time the values must arrive at the target
        // of its own dimension.
        Device().SetSamplerState(id, TextureFilterMode::Nearest, TextureWrapMode::Clamp, 0, 0.0f);
        EXPECT_EQ(GL_NEAREST, TexParameter(NameOf(id), c.target, GL_TEXTURE_MIN_FILTER)) << c.dimension;
        EXPECT_EQ(GL_CLAMP_TO_EDGE, TexParameter(NameOf(id), c.target, GL_TEXTURE_WRAP_S)) << c.dimension;
    }
    // The raw binds in TexParameter went past the device, so what it remembers about its units no
    // longer matches the context.
    Device().ResetCachedState();
}

// The expected texel of a pixel in any format with a layout, converted by the image module.
Texel AsRGBA32(const void* pixel, TextureFormat format)
{
    // The row pitch is computed for a single pixel of the format, so the blitter reads just that
    // pixel. The const_cast only satisfies ImageView's constructor; the source is not written.
    uint8_t out[4] = {};
    const ImageView from(1, 1, (int32_t)GetRowBytesForFormat(1, format), format, const_cast<void*>(pixel));
    ImageView to(1, 1, 4, kTexFormatRGBA32, out);
    ImageBlitter::Blit(from, to, 0);
    return Texel{out[0], out[1], out[2], out[3]};
}

TEST_F(GLESTextureTest, FormatsTheDeviceCannotTakeAreConvertedOrDecompressed)
{
    // ARGB4444 is stored as RGBA4444 (format 13), level by level.
    const uint16_t argb[4 * 4 + 2 * 2 + 1] = {0xF842, 0x1234, 0xABCD, 0x0F0F};
    const TextureID converted = NewTexture();
    // Three levels take 16 + 4 + 1 = 21 pixels, 42 bytes. Only the first four pixels are non-zero,
    // and both reads below fall among them.
    Device().CreateTexture2DWithData(converted, argb, sizeof(argb), 4, 4, GfxTextureFormat(kTexFormatARGB4444), 3, GfxTextureUploadFlags::None);
    EXPECT_EQ(kTexFormatRGBA4444, GLES::GetUploadFormat(Api(), kTexFormatARGB4444));
    // formatIndex counts GL format records, not engine formats, so the expected value has to go
    // through the table; false asks for the linear record.
    EXPECT_EQ(Api().GetTables().TextureFormatIndex(kTexFormatRGBA4444, false), GLES::FindTexture(converted)->formatIndex);
    // Copying the bits unchanged would put channels in the wrong places, so the expected colour
    // comes from the image module, not from the raw value.
    EXPECT_EQ(AsRGBA32(&argb[0], kTexFormatARGB4444), ReadTexel(NameOf(converted), kTexDim2D, -1, 0, 0));
    EXPECT_EQ(AsRGBA32(&argb[2], kTexFormatARGB4444), ReadTexel(NameOf(converted), kTexDim2D, -1, 2, 0));

    // PVRTC is decompressed on the CPU with the console warning, once for the upload.
    ASSERT_FALSE(Device().GetCapabilities().IsTextureFormatSupported(kTexFormatPVRTC_RGBA4));
    uint8_t pvrtc[32];
    // The bytes need only vary, since the expected image comes from the same decoder. The cast
    // keeps the low eight bits: i = 7 gives 270, stored as 14.
    for (int i = 0; i < 32; ++i)
        pvrtc[i] = (uint8_t)(i * 37 + 11);
    uint8_t expected[8 * 8 * 4];
    ASSERT_TRUE(DecompressTextureImage(kTexFormatPVRTC_RGBA4, 8, 8, pvrtc, sizeof(pvrtc), 8, 8, expected));
    const TextureID decompressed = NewTexture();
    // The whole console text is compared below, so earlier output must go first, and a second
    // warning would fail the test.
    glestest::Console().clear();
    SetPrintConsoleHook(&glestest::CaptureConsole);
    Device().CreateTexture2DWithData(decompressed, pvrtc, sizeof(pvrtc), 8, 8, GfxTextureFormat(kTexFormatPVRTC_RGBA4), 1, GfxTextureUploadFlags::None);
    SetPrintConsoleHook(nullptr);
    const std::string warning = "WARNING: PVRTC texture format is not supported, decompressing texture\n";
    EXPECT_EQ(warning, glestest::Console());
    EXPECT_EQ(Api().GetTables().TextureFormatIndex(kTexFormatRGBA32, false), GLES::FindTexture(decompressed)->formatIndex);
    // Steps of 3 visit 0, 3 and 6 on each axis, which touches both 4 x 4 blocks in each direction
    // with nine reads.
    for (int y = 0; y < 8; y += 3)
        for (int x = 0; x < 8; x += 3)
        {
            const uint8_t* e = expected + (y * 8 + x) * 4;
            EXPECT_EQ(Rgba(e[0], e[1], e[2], e[3]), ReadTexel(NameOf(decompressed), kTexDim2D, -1, x, y))
                << x << ", " << y;
        }
}

// Data the CPU decoder refuses (PVRTC of sides that are not powers of two needs more blocks than
// the image size gives) is not uploaded, and the error log says so (it was once skipped silently).
TEST_F(GLESTextureTest, DataTheCPUDecoderRefusesIsLoggedAndNotUploaded)
{
    uint8_t pvrtc[8 * 12 / 2] = {};
    // The null output is fine only because the decoder has to refuse before it writes a pixel.
    ASSERT_FALSE(DecompressTextureImage(kTexFormatPVRTC_RGBA4, 8, 12, pvrtc, sizeof(pvrtc), 8, 12, nullptr));
    LogCapture log;
    Device().CreateTexture2DWithData(NewTexture(), pvrtc, sizeof(pvrtc), 8, 12, GfxTextureFormat(kTexFormatPVRTC_RGBA4), 1,
                                     GfxTextureUploadFlags::None);
    // Other messages may be logged as well, so only those about decompression are gathered; there
    // must be exactly one.
    std::vector<std::string> errors;
    for (const std::string& message : log.messages)
        if (message.find("could not be decompressed") != std::string::npos)
            errors.push_back(message);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("8x12, mip level 0"), std::string::npos) << errors[0];
}

TEST_F(GLESTextureTest, BindingSamplingAttachingAndDestroyingThroughTheDevice)
{
    // Sixteen bytes of level 0 and four of level 1 for the mipped texture; the one-texel textures
    // read only the first four.
    const uint8_t texel[] = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8};
    const TextureID single = NewTexture();
    const TextureID mipped = NewTexture();
    Device().CreateTexture2DWithData(single, texel, 4, 1, 1, GfxTextureFormat(kTexFormatRGBA32), 1, GfxTextureUploadFlags::None);
    Device().CreateTexture2DWithData(mipped, texel, sizeof(texel), 2, 2, GfxTextureFormat(kTexFormatRGBA32), 2, GfxTextureUploadFlags::None);

    // An unknown id binds name 0 on its unit.
    const GfxTextureBinding known = {2, 0, single};
    // Uses the same unit as the known texture, so a device that merely skipped unknown ids would
    // leave the old name bound and fail.
    const GfxTextureBinding unknown = {2, 0, 999999};
    Device().BindTexture(ShaderStage::Vertex, 1, &known);
    GLint bound = -1;
    glActiveTexture(GL_TEXTURE2);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ((GLint)NameOf(single), bound);
    Device().BindTexture(ShaderStage::Vertex, 1, &unknown);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(0, bound);

    // Trilinear without mipmaps samples bilinearly; with mipmaps between levels.
    Device().SetSamplerState(single, TextureFilterMode::Trilinear, TextureWrapMode::Clamp, 0, 0.0f);
    Device().SetSamplerState(mipped, TextureFilterMode::Trilinear, TextureWrapMode::Repeat, 0, 0.0f);
    // TexParameter binds on the active unit, so unit 0 is selected to keep its binds away from
    // unit 2.
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(GL_LINEAR, TexParameter(NameOf(single), GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER));
    EXPECT_EQ(GL_CLAMP_TO_EDGE, TexParameter(NameOf(single), GL_TEXTURE_2D, GL_TEXTURE_WRAP_S));
    EXPECT_EQ(GL_LINEAR_MIPMAP_LINEAR, TexParameter(NameOf(mipped), GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER));
    EXPECT_EQ(GL_REPEAT, TexParameter(NameOf(mipped), GL_TEXTURE_2D, GL_TEXTURE_WRAP_T));
    // Anisotropy 0 leaves what was set before.
    Device().SetSamplerState(mipped, TextureFilterMode::Bilinear, TextureWrapMode::Repeat, 4, 0.0f);
    Device().SetSamplerState(mipped, TextureFilterMode::Bilinear, TextureWrapMode::Repeat, 0, 0.0f);
    GLfloat anisotropy = 0.0f;
    glBindTexture(GL_TEXTURE_2D, NameOf(mipped));
    glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    EXPECT_EQ(Device().GetCapabilities().hasAnisotropicFiltering ? 4.0f : 1.0f, anisotropy);
    Device().ResetCachedState();

    // Destroying deletes the GL texture and frees the record; the unit that held it binds
    // whatever comes next, even a texture that gets the same GL name.
    const GfxTextureBinding mippedOnUnit = {2, 0, mipped};
    Device().BindTexture(ShaderStage::Vertex, 1, &mippedOnUnit);
    // Taken before the destroy, after which the id has no record to look the name up in.
    const GLuint mippedName = NameOf(mipped);
    Device().DestroyTexture(mipped);
    EXPECT_EQ(nullptr, GLES::FindTexture(mipped));
    EXPECT_EQ(nullptr, Device().GetNativeTexturePointer(mipped));
    EXPECT_FALSE(glIsTexture(mippedName));
    const TextureID next = NewTexture();
    Device().CreateTexture2DWithData(next, texel, 4, 1, 1, GfxTextureFormat(kTexFormatRGBA32), 1, GfxTextureUploadFlags::None);
    const GfxTextureBinding nextOnUnit = {2, 0, next};
    // GL unbinds a deleted texture from its units and may hand the name out again. A device that
    // still remembered the name on unit 2 would skip this bind, and the unit would stay at 0.
    Device().BindTexture(ShaderStage::Vertex, 1, &nextOnUnit);
    glActiveTexture(GL_TEXTURE2);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ((GLint)NameOf(next), bound);
    Device().DestroyTexture(999999);

    // A native texture is attached by its GL name and detached without deleting it.
    GLuint native = 0;
    glGenTextures(1, &native);
    // glGenTextures only reserves the name; the texture object exists from its first bind, and
    // without it glIsTexture would answer false below.
    glBindTexture(GL_TEXTURE_2D, native);
    const TextureID wrapped = Device().NewTextureId();
    // The pointer's value is the GL name itself, not an address.
    Device().AttachNativeTexture(wrapped, reinterpret_cast<void*>((uintptr_t)native));
    EXPECT_EQ(native, NameOf(wrapped));
    EXPECT_TRUE(Device().DetachNativeTexture(wrapped));
    EXPECT_EQ(nullptr, Device().GetNativeTexturePointer(wrapped));
    EXPECT_TRUE(glIsTexture(native));
    glDeleteTextures(1, &native);
    glActiveTexture(GL_TEXTURE0);
    Device().ResetCachedState();
}

// Storage still comes from the real driver while page queries and commitments are answered by the
// functions above, so the texture is an ordinary one and its texels can be read at the end.
TEST_F(GLESTextureTest, SparseTexturesKeepTheirTileRecordAndCommitOnlyTheirSparseLevels)
{
    TexCalls() = TextureCalls{};
    TexCalls().texParameteri_real = Api().glTexParameteri;
    TexCalls().getTexParameteriv_real = Api().glGetTexParameteriv;
    // These two stay in locals because their replacements don't forward; the other two live in
    // TexCalls(), where their replacements need them.
    const auto savedQuery = Api().glGetInternalformativ;
    const auto savedCommit = Api().glTexPageCommitment;
    Api().glGetInternalformativ = &SparsePageSize;
    Api().glTexParameteri = &SparseTexParameteri;
    Api().glGetTexParameteriv = &SparseGetTexParameteriv;
    Api().glTexPageCommitment = &CountedPageCommitment;

    glestest::LogLines log;
    const TextureID refused = NewTexture();
    const GfxDevice::SparseTextureInfo none = Device().CreateSparseTextureStorage(refused, 1000, 1000, GfxTextureFormat(kTexFormatRGBA32), 1, 0);
    // 1000 lies between 7 x 128 = 896 and 8 x 128 = 1024, so creation is refused: the answer is a
    // 1 x 1 tile and no record is kept.
    EXPECT_EQ(1, none.tileWidth);
    EXPECT_EQ(1, none.tileHeight);
    EXPECT_TRUE(log.Contains("Sparse textures on OpenGL must be multiple of tile size. Tile size for this format is "
                             "128x128; trying to create texture of size 1000x1000"));
    EXPECT_EQ(nullptr, GLES::FindSparseTexture(refused));

    const TextureID sparse = NewTexture();
    // The four levels are 256, 128, 64 and 32 texels wide. The first two fill whole 128 x 128
    // pages; levels 2 and 3 are smaller than a page.
    const GfxDevice::SparseTextureInfo tile = Device().CreateSparseTextureStorage(sparse, 256, 256, GfxTextureFormat(kTexFormatRGBA32), 4, 0);
    EXPECT_EQ(128, tile.tileWidth);
    EXPECT_EQ(128, tile.tileHeight);
    ASSERT_NE(nullptr, GLES::FindSparseTexture(sparse));
    EXPECT_EQ(2, GLES::FindSparseTexture(sparse)->sparseLevels);
    EXPECT_EQ(1, TexCalls().pageCommitments) << "the tail level from 2 on is committed whole";
    EXPECT_EQ(2, TexCalls().lastCommitLevel);

    // Null data asks for the release of a tile's pages.
    Device().UpdateSparseTextureTile(sparse, 0, 0, 2, nullptr, 0);
    EXPECT_EQ(1, TexCalls().pageCommitments) << "a level at or above the sparse count has no pages to release";
    Device().UpdateSparseTextureTile(sparse, 1, 0, 1, nullptr, 0);
    EXPECT_EQ(2, TexCalls().pageCommitments);
    EXPECT_EQ(GL_FALSE, TexCalls().lastCommit);
    // One full tile: 128 x 128 x 4 = 65536 bytes.
    std::vector<uint8_t> pixels(128 * 128 * 4, 77);
    // With data the tile is committed and written. Tile 1 of level 0 starts at x = 128, so the
    // read at (130, 5) below falls inside it.
    Device().UpdateSparseTextureTile(sparse, 1, 0, 0, pixels.data(), (uint32_t)pixels.size());
    EXPECT_EQ(3, TexCalls().pageCommitments);
    EXPECT_EQ(GL_TRUE, TexCalls().lastCommit);

    Api().glGetInternalformativ = savedQuery;
    Api().glTexParameteri = TexCalls().texParameteri_real;
    Api().glGetTexParameteriv = TexCalls().getTexParameteriv_real;
    Api().glTexPageCommitment = savedCommit;
    EXPECT_EQ(Rgba(77, 77, 77, 77), ReadTexel(NameOf(sparse), kTexDim2D, -1, 130, 5));
    Device().DestroyTexture(sparse);
    // The answer tells whether a record was dropped, so false shows that DestroyTexture had
    // already dropped it.
    EXPECT_FALSE(GLES::ForgetSparseTexture(sparse));
}
}
