// Texture storage, uploads, copies, sampler parameters, renderbuffers and sparse pages. Every
// operation binds the texture on the active unit and gives the unit its cached binding back.
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Utilities/Logging.h"

namespace texturesgles
{
// Binds a texture on the active unit for the scope and restores what the unit held.
class ScopedTextureBinding
{
public:
    // The members save the unit's current name and dimension before the body binds the new
    // texture, so the destructor has the earlier state to return to.
    ScopedTextureBinding(ApiGLES& api, GLuint name, int32_t dimension)
        : m_Api(api), m_Unit(api.GetActiveTextureUnit()), m_Name(api.GetBoundTexture(m_Unit)),
          m_Dimension(api.GetBoundTextureDimension(m_Unit))
    {
        api.BindTexture(name, dimension);
    }
    // The binding goes back to whichever unit is active at that moment, so code inside the scope
    // must not switch the active unit. A saved dimension below kTexDim2D is not a bindable one,
    // and 2D stands in for it.
    ~ScopedTextureBinding() { m_Api.BindTexture(m_Name, m_Dimension < kTexDim2D ? kTexDim2D : m_Dimension); }

private:
    ApiGLES& m_Api;
    // Must stay declared ahead of m_Name and m_Dimension: members initialise in declaration order,
    // and both of those are looked up with m_Unit.
    int32_t m_Unit;
    GLuint m_Name;
    int32_t m_Dimension;
};

// Levels of a size x size (x size) chain.
int32_t MipCountOfSize(int32_t size)
{
    // Halves the size until it reaches 1, so 8 gives 4 levels (8, 4, 2, 1). A size of 1 or less
    // gives 1.
    int32_t count = 1;
    while (size > 1)
    {
        size >>= 1;
        ++count;
    }
    return count;
}

// The smallest level a block format keeps: 2-bit PVRTC 16, 4-bit PVRTC 8 in 2D (16 otherwise),
// other 4x4-block formats 4, everything else 1.
int32_t MinimumLevelSize(int32_t formatIndex, uint32_t flags, int32_t dimension)
{
    if (formatIndex == 40 || formatIndex == 41 || formatIndex == 44 || formatIndex == 45)
        return 16;
    if (formatIndex == 42 || formatIndex == 43 || formatIndex == 46 || formatIndex == 47)
        return dimension == kTexDim2D ? 8 : 16;
    return (flags & kFormatGLESBlock4x4) != 0 ? 4 : 1;
}

bool IsVolumeOrArray(int32_t dimension)
{
    return dimension == kTexDim3D || dimension == kTexDim2DArray;
}

// Picks the target for calls that address a single image. GL numbers the six cube face targets
// consecutively, so face 3 is POSITIVE_X + 3, the negative Y face. Faces outside 0 to 5 are
// clamped, and other dimensions ignore the face.
GLenum LevelTarget(const ApiGLES& api, int32_t dimension, int32_t face)
{
    if (dimension == kTexDimCUBE)
        return GL_TEXTURE_CUBE_MAP_POSITIVE_X + (GLenum)(face < 0 ? 0 : (face > 5 ? 5 : face));
    return api.GetTables().TextureTarget(dimension);
}

// Level 1 creates unsized textures: the external format stands for the internal one.
GLint UnsizedOrInternal(const ApiGLES& api, const FormatDescGLES& format)
{
    return (GLint)(api.GetContextLevel() == kGLES20 ? format.externalFormat : format.internalFormat);
}
}

// Surface textures are single-sampled here: multisampled surfaces render through renderbuffers
// or the multisampled render-to-texture attachment.
int32_t ApiGLES::AllocateTexture(GLuint name, int32_t dimension, int32_t formatIndex, int32_t mipCount, int32_t, int32_t width, int32_t height, int32_t depth)
{
    const FormatDescGLES& format = m_Tables.Format(formatIndex);
    // The return value is the number of usable levels, which can be lower than the number
    // requested. A request below 1 counts as one level.
    int32_t count = mipCount < 1 ? 1 : mipCount;
    if (count > 1)
    {
        // Counts the levels from the format's smallest kept size down to 1; all but the first of
        // these are cut off the chain. For format 42 in 2D the smallest size is 8, which has 4
        // levels, so a 512 texture asking for 10 levels keeps 10 - 4 + 1 = 7, ending at 8. A
        // request of fewer than 4 levels falls back to 1.
        const int32_t smallest =
            texturesgles::MipCountOfSize(texturesgles::MinimumLevelSize(formatIndex, format.flags, dimension));
        count = count < smallest ? 1 : count - smallest + 1;
    }
    const GLenum target = m_Tables.TextureTarget(dimension);
    texturesgles::ScopedTextureBinding binding(*this, name, dimension);
    const DeviceCapabilitiesGLES& capsGLES = GLES::GetCapsGLES();
    if (capsGLES.hasTextureStorage)
    {
        // Immutable storage cannot be specified a second time; GL would reject the calls below. A
        // texture that already has it keeps its storage and parameters, and only the level count
        // is reported.
        GLint immutable = 0;
        glGetTexParameteriv(target, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
        if (immutable == 1)
            return count;
    }
    // GL's default minification filter reads mipmaps, which would leave a single-level texture
    // incomplete. Nearest filtering is a starting value that SetSamplerParameters can replace
    // later.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, count == 1 ? GL_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // OpenGL ES 2.0 has no base level parameter, so setting it there would raise a GL error.
    if (m_Level != kGLES20)
        glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
    // Limits sampling to the usable levels, so that levels beyond the trimmed chain are not needed
    // for the texture to be complete.
    if (capsGLES.hasTextureMaxLevelES2)
        glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, count - 1);

    if ((format.flags & kFormatGLESTextureStorage) != 0)
    {
        // Storage takes the full requested chain when the maximum level can hide its tail, and the
        // trimmed count otherwise. In the example of 10 requested levels and 7 usable ones,
        // storage gets 10 levels while the method still returns 7.
        const bool requestedLevels = m_Level != kGLES20 || GLES::HasExtension(*this, "GL_APPLE_texture_max_level");
        const GLsizei levels = requestedLevels ? (mipCount < 1 ? 1 : mipCount) : count;
        if (texturesgles::IsVolumeOrArray(dimension))
            glTexStorage3D(target, levels, format.internalFormat, width, height, depth);
        else
            glTexStorage2D(target, levels, format.internalFormat, width, height);
        return count;
    }
    // Without immutable storage each cube face is an image of its own and has to be specified
    // separately.
    const int32_t faces = dimension == kTexDimCUBE ? 6 : 1;
    if ((format.flags & kFormatGLESCompressed) != 0)
    {
        for (int32_t face = 0; face < faces && !texturesgles::IsVolumeOrArray(dimension); ++face)
            glCompressedTexImage2D(texturesgles::LevelTarget(*this, dimension, face), 0, format.internalFormat, width,
                                   height, 0, 0, nullptr);
        return count;
    }
    const GLint internal = texturesgles::UnsizedOrInternal(*this, format);
    if (texturesgles::IsVolumeOrArray(dimension))
        glTexImage3D(target, 0, internal, width, height, depth, 0, format.externalFormat, format.type, nullptr);
    else
        for (int32_t face = 0; face < faces; ++face)
            glTexImage2D(texturesgles::LevelTarget(*this, dimension, face), 0, internal, width, height, 0,
                         format.externalFormat, format.type, nullptr);
    // Only level 0 has been specified so far. Generating mipmaps defines the smaller levels too,
    // which the sub-image upload of array layers in UploadTextureLevel relies on. The contents are
    // undefined until real data arrives.
    if (count > 1)
        glGenerateMipmap(target);
    return count;
}

// Fills one whole level of one face or layer. The face argument has two uses: for cubes it selects
// the face target through LevelTarget, for 2D arrays it is the layer offset passed as z. Width,
// height and depth are those of the level, not of the texture.
void ApiGLES::UploadTextureLevel(GLuint name, int32_t dimension, int32_t formatIndex, int32_t face, int32_t level,
                                 int32_t width, int32_t height, int32_t depth, uint32_t size, const void* data)
{
    const FormatDescGLES& format = m_Tables.Format(formatIndex);
    texturesgles::ScopedTextureBinding binding(*this, name, dimension);
    const GLenum target = texturesgles::LevelTarget(*this, dimension, face);
    const bool compressed = (format.flags & kFormatGLESCompressed) != 0;
    // Immutable storage accepts only sub-image calls; respecifying a level with a glTexImage call
    // would be a GL error. This flag therefore has to lead to the same path here as it does in
    // AllocateTexture.
    if ((format.flags & kFormatGLESTextureStorage) != 0)
    {
        if (compressed && dimension == kTexDim2DArray)
            glCompressedTexSubImage3D(target, level, 0, 0, face, width, height, depth, format.internalFormat,
                                      (GLsizei)size, data);
        else if (compressed)
            glCompressedTexSubImage2D(target, level, 0, 0, width, height, format.internalFormat, (GLsizei)size, data);
        else if (dimension == kTexDim2DArray)
            glTexSubImage3D(target, level, 0, 0, face, width, height, depth, format.externalFormat, format.type, data);
        else if (dimension == kTexDim3D)
            glTexSubImage3D(target, level, 0, 0, 0, width, height, depth, format.externalFormat, format.type, data);
        else
            glTexSubImage2D(target, level, 0, 0, width, height, format.externalFormat, format.type, data);
        return;
    }
    const GLint internal = texturesgles::UnsizedOrInternal(*this, format);
    // Mutable textures have the level respecified together with its data, so the level need not
    // exist beforehand. Uncompressed 2D arrays are the exception: glTexImage3D would redefine all
    // layers of the level at once and lose the ones already uploaded, so a single layer is written
    // into existing storage.
    if (compressed)
        glCompressedTexImage2D(target, level, format.internalFormat, width, height, 0, (GLsizei)size, data);
    else if (dimension == kTexDim2DArray)
        glTexSubImage3D(target, level, 0, 0, face, width, height, depth, format.externalFormat, format.type, data);
    else if (dimension == kTexDim3D)
        glTexImage3D(target, level, internal, width, height, depth, 0, format.externalFormat, format.type, data);
    else
        glTexImage2D(target, level, internal, width, height, 0, format.externalFormat, format.type, data);
}

// Writes a rectangle into a level that must already have storage, since sub-image calls never
// create any. For volumes z is the depth slice, for arrays the layer. Block-compressed formats
// expect x and y on block boundaries.
void ApiGLES::UpdateTextureRegion(GLuint name, int32_t dimension, int32_t formatIndex, int32_t level, int32_t x,
                                  int32_t y, int32_t z, int32_t width, int32_t height, int32_t depth, uint32_t size,
                                  const void* data)
{
    const FormatDescGLES& format = m_Tables.Format(formatIndex);
    texturesgles::ScopedTextureBinding binding(*this, name, dimension);
    const GLenum target = m_Tables.TextureTarget(dimension);
    if ((format.flags & kFormatGLESCompressed) != 0)
        glCompressedTexSubImage2D(target, level, x, y, width, height, format.internalFormat, (GLsizei)size, data);
    else if (texturesgles::IsVolumeOrArray(dimension))
        glTexSubImage3D(target, level, x, y, z, width, height, depth, format.externalFormat, format.type, data);
    else
        glTexSubImage2D(target, level, x, y, width, height, format.externalFormat, format.type, data);
}

// Copies on the GPU by texture name, so unlike its neighbours it binds nothing and leaves the
// unit's state alone. Without copy support, or with no layers, it returns silently, and the caller
// gets no sign that nothing was copied.
void ApiGLES::CopyTextureImage(GLuint source, int32_t sourceDimension, int32_t sourceLevel, int32_t sourceSlice,
                               GLuint destination, int32_t destinationDimension, int32_t destinationLevel,
                               int32_t destinationSlice, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t depth, int32_t layers, int32_t mipCount)
{
    if (!GLES::GetCapsGLES().hasCopyImage || glCopyImageSubData == nullptr || layers <= 0)
        return;
    const GLenum sourceTarget = m_Tables.TextureTarget(sourceDimension);
    const GLenum destinationTarget = m_Tables.TextureTarget(destinationDimension);
    for (int32_t layer = 0; layer < layers; ++layer)
        for (int32_t level = 0; level < mipCount; ++level)
        {
            // Each level halves the size but never falls below one texel: an 8 x 2 region at level
            // 2 is 2 x 1, because 2 >> 2 would be 0.
            const int32_t w = width >> level > 1 ? width >> level : 1;
            const int32_t h = height >> level > 1 ? height >> level : 1;
            // Only volumes shrink in depth from level to level. Array layers and cube faces keep
            // their number and are walked by the outer loop, one per call.
            const int32_t d = sourceDimension == kTexDim3D ? (depth >> level > 1 ? depth >> level : 1) : 1;
            // The slice is the z offset, which GL reads as the layer of an array, the face of a
            // cube map or the depth slice of a volume.
            glCopyImageSubData(source, sourceTarget, sourceLevel + level, x, y, sourceSlice + layer, destination,
                               destinationTarget, destinationLevel + level, x, y, destinationSlice + layer, w, h, d);
        }
}

// Rebuilds the smaller levels from the base level, overwriting whatever they held, so the base
// level must be uploaded first.
void ApiGLES::GenerateMipmap(GLuint name, int32_t dimension)
{
    texturesgles::ScopedTextureBinding binding(*this, name, dimension);
    glGenerateMipmap(m_Tables.TextureTarget(dimension));
}

// Writes the sampling state into the texture object itself, where it persists until set again.
// Settings that the device lacks are skipped, because an unknown parameter name would raise a GL
// error.
void ApiGLES::SetSamplerParameters(GLuint name, int32_t dimension, bool hasMipmaps, int32_t filter, int32_t wrap,
                                   int32_t anisotropy, float lodBias, int32_t shadowMode, int32_t srgbDecode)
{
    texturesgles::ScopedTextureBinding binding(*this, name, dimension);
    const GLenum target = m_Tables.TextureTarget(dimension);
    const GLint wrapMode = (GLint)GLES::TranslateWrapMode(wrap);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    // The third wrap axis is valid only where volume textures exist.
    if (m_Caps->supports3DTextures)
        glTexParameteri(target, GL_TEXTURE_WRAP_R, wrapMode);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, (GLint)GLES::TranslateMagFilter(filter));
    // Only minification reads smaller levels, so hasMipmaps matters here and not for
    // magnification. Claiming mipmaps for a texture without a full chain would make it incomplete.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, (GLint)GLES::TranslateMinFilter(filter, hasMipmaps));
    if (anisotropy > 0 && m_Caps->hasAnisotropicFiltering)
    {
        // Clamped to the device limit: a request for 16 on a device with a maximum of 8 sets 8. A
        // request of 0 or less sets nothing, so an earlier value stays in force.
        const int32_t level = anisotropy < m_Caps->maxAnisotropyLevel ? anisotropy : m_Caps->maxAnisotropyLevel;
        glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, (GLfloat)level);
    }
    if (m_Caps->hasTextureLODBias)
        glTexParameterf(target, 0x8501 /* GL_TEXTURE_LOD_BIAS */, lodBias);
    // Mode 0 turns depth comparison on, so that a lookup passes when the reference is less than or
    // equal to the stored depth. Mode 1 turns it off so the raw depth can be read. Any other mode
    // leaves the texture's comparison state as it was.
    if (m_Caps->supportsShadows && shadowMode == 0)
    {
        glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    else if (m_Caps->supportsShadows && shadowMode == 1)
        glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    // A negative srgbDecode means leave the current decode setting alone.
    if (GLES::GetCapsGLES().hasSRGBDecode && srgbDecode >= 0)
        glTexParameteri(target, GL_TEXTURE_SRGB_DECODE_EXT, (GLint)GLES::TranslateSRGBDecode(srgbDecode));
}

// Applies the channel remapping from the format table. When the lookup reports no swizzle it
// returns before binding, and the texture keeps the mapping it has.
void ApiGLES::SetSwizzle(GLuint name, int32_t dimension, int32_t formatIndex)
{
    uint32_t swizzle[4];
    if (!GLES::GetTextureSwizzle((int32_t)m_Tables.Format(formatIndex).swizzle, swizzle))
        return;
    texturesgles::ScopedTextureBinding binding(*this, name, dimension);
    const GLenum target = m_Tables.TextureTarget(dimension);
    // OpenGL ES has no combined swizzle parameter, so the four channels are set one at a time.
    const GLenum parameters[4] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A};
    for (int32_t i = 0; i < 4; ++i)
        glTexParameteri(target, parameters[i], (GLint)swizzle[i]);
}

// Makes a sampler object, which overrides the texture's own parameters on the unit it is bound to.
// The caller owns the returned name.
GLuint ApiGLES::CreateSampler(int32_t filter, int32_t wrap, int32_t anisotropy)
{
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    const GLint wrapMode = (GLint)GLES::TranslateWrapMode(wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrapMode);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrapMode);
    if (m_Caps->supports3DTextures)
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, wrapMode);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, (GLint)GLES::TranslateMagFilter(filter));
    // The sampler is not tied to one texture, so the filter is always chosen as if there were no
    // mipmaps.
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, (GLint)GLES::TranslateMinFilter(filter, false));
    if (anisotropy > 0 && m_Caps->hasAnisotropicFiltering)
        glSamplerParameteri(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            anisotropy < m_Caps->maxAnisotropyLevel ? anisotropy : m_Caps->maxAnisotropyLevel);
    return sampler;
}

// Creates and sizes a renderbuffer that the caller owns and gives back through DeleteRenderbuffer.
// The renderbuffer binding ends at 0 rather than at its earlier value, unlike the texture bindings
// in the other methods.
GLuint ApiGLES::CreateRenderbuffer(int32_t samples, int32_t formatIndex, int32_t width, int32_t height)
{
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    const GLenum internal = m_Tables.Format(formatIndex).internalFormat;
    // When multisampling is unsupported the request falls back to single-sampled storage without
    // notice, so the sample count asked for is not guaranteed.
    if (samples > 1 && m_Caps->supportsMultisampleRenderbuffers && glRenderbufferStorageMultisample != nullptr)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, internal, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return renderbuffer;
}

// Overwrites the caller's name with kGLESInvalidName, so a second call on the same variable does
// nothing. A name of 0 is ignored and stays 0.
void ApiGLES::DeleteRenderbuffer(GLuint& name)
{
    if (name == 0 || name == kGLESInvalidName)
        return;
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &name);
    name = kGLESInvalidName;
}

// Gives an existing 2D texture name sparse storage, with no pages committed except the mip tail.
// On failure it returns false before touching the texture or any of the output arguments.
bool ApiGLES::CreateSparseTexture(GLuint name, int32_t formatIndex, int32_t width, int32_t height, int32_t mipCount,
                                  int32_t& tileWidth, int32_t& tileHeight, int32_t& sparseLevels)
{
    const FormatDescGLES& format = m_Tables.Format(formatIndex);
    // Both start at 0 so that a query that writes nothing is seen as no page size.
    GLint pageX = 0;
    GLint pageY = 0;
    glGetInternalformativ(GL_TEXTURE_2D, format.internalFormat, 0x9195 /* GL_VIRTUAL_PAGE_SIZE_X */, 1, &pageX);
    glGetInternalformativ(GL_TEXTURE_2D, format.internalFormat, 0x9196 /* GL_VIRTUAL_PAGE_SIZE_Y */, 1, &pageY);
    // A page size of all ones accepts any size. A page size of 0 accepts only a size of 0, which
    // also keeps the modulo from dividing by zero. With a page of 128, 512 fits, while 500 leaves
    // 116 and is rejected.
    const auto fits = [](int32_t size, GLint page) {
        if ((uint32_t)page == 0xFFFFFFFFu)
            return true;
        return page == 0 ? size == 0 : size % page == 0;
    };
    if (!fits(width, pageX) || !fits(height, pageY))
    {
        LogMessage(FormatString("Sparse textures on OpenGL must be multiple of tile size. Tile size for this format "
                                "is %ix%i; trying to create texture of size %ix%i",
                                pageX, pageY, width, height)
                       .c_str(),
                   0, __FILE__, __LINE__, kLogModeError);
        return false;
    }
    tileWidth = pageX;
    tileHeight = pageY;
    texturesgles::ScopedTextureBinding binding(*this, name, kTexDim2D);
    // The sparse flag has to be set before glTexStorage2D, because it cannot change once the
    // storage is immutable.
    glTexParameteri(GL_TEXTURE_2D, 0x91A6 /* GL_TEXTURE_SPARSE */, 1);
    const GLsizei levels = mipCount < 1 ? 1 : mipCount;
    glTexStorage2D(GL_TEXTURE_2D, levels, format.internalFormat, width, height);
    GLint sparse = 0;
    // Known only after allocation: the number of levels, counted from level 0, that can be
    // committed page by page. The smaller ones form the mip tail.
    glGetTexParameteriv(GL_TEXTURE_2D, 0x91AA /* GL_NUM_SPARSE_LEVELS */, &sparse);
    sparseLevels = sparse;
    // The tail is committed as one unit, so committing its first level covers the rest. For a 1024
    // wide texture with 3 sparse levels, that is level 3 at width 1024 >> 3 = 128. Callers then
    // manage only the levels below sparseLevels.
    if (sparse < levels && glTexPageCommitment != nullptr)
    {
        const int32_t w = width >> sparse > 1 ? width >> sparse : 1;
        const int32_t h = height >> sparse > 1 ? height >> sparse : 1;
        glTexPageCommitment(GL_TEXTURE_2D, sparse, 0, 0, 0, w, h, 1, GL_TRUE);
    }
    return true;
}

// Backs a region of one level with memory or releases it; released pages lose their contents.
// Offsets and sizes are in texels and must follow the tile size from CreateSparseTexture, except
// where the region reaches the edge of the level. Without the entry point it does nothing.
void ApiGLES::CommitSparsePages(GLuint name, int32_t level, int32_t x, int32_t y, int32_t width, int32_t height,
                                bool commit)
{
    if (glTexPageCommitment == nullptr)
        return;
    texturesgles::ScopedTextureBinding binding(*this, name, kTexDim2D);
    glTexPageCommitment(GL_TEXTURE_2D, level, x, y, 0, width, height, 1, commit ? GL_TRUE : GL_FALSE);
}
