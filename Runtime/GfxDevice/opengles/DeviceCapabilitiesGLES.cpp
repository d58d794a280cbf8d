/*
 * Asks the driver what it can do and turns the answers into flags and limits in two records, the
 * GLES one behind GetCapsGLES and the shared DeviceCapabilities. InitCapsGLES settles the context
 * level first, then the driver strings and the GPU family, and later answers build on these. Many
 * features follow one pattern: core from some level on, else by extension, with the extension path
 * closed under "force-clamped". InitRenderTextureFormatCapsGLES has to come after it, because it
 * reads those results, and it needs a current context, because it creates GL objects to test
 * formats.
 */
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "Platform/Shell/DeviceInfo.h"
#include "Platform/Shell/ShellGLES.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/Word.h"

namespace capsgles
{
bool IsGL(ContextLevel level)
{
    return GLES::IsDesktopCoreLevel(level);
}
bool IsES3(ContextLevel level)
{
    return level >= kGLES30 && level <= kGLES31AEP;
}
bool IsES31(ContextLevel level)
{
    return level >= kGLES31 && level <= kGLES31AEP;
}
bool IsGLAtLeast(ContextLevel level, ContextLevel lowest)
{
    return IsGL(level) && level >= lowest;
}
// Levels 2-4 and 6-13: everything but ES 2.0 and the legacy desktop level.
bool IsModern(ContextLevel level)
{
    return IsES3(level) || IsGL(level);
}

// ext(A, B, ...): true at the first extension present.
bool Ext(const ApiGLES& api, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (GLES::HasExtension(api, name))
            return true;
    return false;
}

// "core at these levels; else ext(...)", where clamping turns the extension path off.
bool CoreOrExt(const ApiGLES& api, bool core, bool clamped, std::initializer_list<const char*> names)
{
    // Core support wins even when clamped, so clamping takes away optional extensions but not what
    // the level guarantees.
    if (core)
        return true;
    return !clamped && Ext(api, names);
}

// The starting 0 is the answer when the entry point is missing or GL rejects the name, since a
// failed query leaves the variable unwritten. DetectMultisampling, for example, takes 0 as no
// support.
GLint GetInteger(const ApiGLES& api, GLenum name)
{
    GLint value = 0;
    if (api.glGetIntegerv != nullptr)
        api.glGetIntegerv(name, &value);
    return value;
}

int32_t ClampInt(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : (value > high ? high : value);
}

// The legacy desktop level shares 30 with ES 2.0. Levels from 4.3 on reach the default case and
// give 50; 20 is left for level 0 and numbers outside the enum.
int32_t ShaderLevelFor(ContextLevel level)
{
    switch (level)
    {
        case kGLES20: return 30;
        case kGLES30: return 40;
        case kGLES31:
        case kGLES31AEP: return 50;
        case kGL21: return 30;
        case kGL32:
        case kGL33:
        case kGL40: return 40;
        case kGL41:
        case kGL42: return 41;
        default: return IsGL(level) ? 50 : 20;
    }
}

// Step 1: the driver's version and the level it can give; the requested level is only lowered.
void ResolveLevel(const ApiGLES& api, DeviceCapabilitiesGLES& g, ContextLevel& level)
{
    ContextLevel detected = kGLES20;
    // ES 2.0 has no GL_MAJOR_VERSION or GL_MINOR_VERSION query, so its version is filled in
    // directly.
    if (level == kGLES20)
    {
        g.glMajorVersion = 2;
        g.glMinorVersion = 0;
    }
    else
    {
        g.glMajorVersion = GetInteger(api, GL_MAJOR_VERSION);
        g.glMinorVersion = GetInteger(api, GL_MINOR_VERSION);
        const int32_t major = g.glMajorVersion;
        const int32_t minor = g.glMinorVersion;
        // For an ES request, only 2.x and 3.0 drivers set a limit; the others give kGL45, the
        // highest value, which lowers nothing. Asking for kGLES31AEP on a 3.0 driver ends at
        // kGLES30, while on a 3.1 driver it stays as asked.
        if (level <= kGL21)
            detected = major == 2 ? kGLES20 : (major == 3 && minor == 0 ? kGLES30 : kGL45);
        else if (major == 4)
            detected = (ContextLevel)ClampInt(kGL40 + minor, kGL40, kGL45);
        else if (major == 3)
            detected = minor <= 2 ? kGL32 : kGL33;
        else
            detected = kGL45;
    }
    // Desktop 4.x minors map onto consecutive levels: 4.3 is kGL40 + 3 = 11, or kGL43, and 4.6
    // would be 14 and is clamped to 13. A request for 4.5 on a 4.3 driver thus drops from 13 to
    // 11, while a request for 3.3 stays at 7.
    if (detected < level)
        level = detected;
    g.contextLevel = level;
}

// Step 2: identification strings, the ES major version and the driver text after it.
void ReadStrings(const ApiGLES& api, DeviceCapabilitiesGLES& g, DeviceCapabilities& caps)
{
    caps.vendorString = GLES::GetDriverString(api, 0);
    caps.rendererString = GLES::GetDriverString(api, 1);
    caps.versionString = GLES::GetDriverString(api, 2);
    caps.driverVersionString = "n/a";
    std::vector<core::string> parts;
    SplitString(caps.versionString, ' ', parts, 4);
    // ES version texts start with "OpenGL ES" and the number. From "3.2" strtol takes 3, as it
    // stops at the dot. A desktop text such as "4.5.0" fails this test, so glesMajorVersion keeps
    // its cleared value and the driver text stays "n/a".
    if (parts.size() >= 3 && parts[0] == "OpenGL" && parts[1] == "ES")
    {
        g.glesMajorVersion = (int32_t)strtol(parts[2].c_str(), nullptr, 10);
        if (parts.size() == 4)
            caps.driverVersionString = parts[3];
    }
    // Makes the text start with "OpenGL" in both cases: "4.5.0" becomes "OpenGL 4.5.0", while an
    // ES text is kept as it is.
    if (!parts.empty() && parts[0] == "OpenGL")
        caps.fixedVersionString = caps.versionString;
    else
        caps.fixedVersionString = core::string("OpenGL ") + caps.versionString;
}

// Step 3: the GPU family from the renderer and vendor texts.
void DetectVendor(DeviceCapabilitiesGLES& g, const DeviceCapabilities& caps)
{
    // The search respects case and matches at any position, so one renderer text can set several
    // flags. Vivante is looked for in the vendor text instead.
    const char* renderer = caps.rendererString.c_str();
    g.isPowerVR = strstr(renderer, "PowerVR") != nullptr;
    g.isMali = strstr(renderer, "Mali") != nullptr;
    g.isAdreno = strstr(renderer, "Adreno") != nullptr;
    g.isTegra = strstr(renderer, "Tegra") != nullptr;
    g.isIntel = strstr(renderer, "Intel") != nullptr;
    g.isNVIDIA = strstr(renderer, "NVIDIA") != nullptr;
    g.isAMD = strstr(renderer, "AMD") != nullptr || strstr(renderer, "ATI") != nullptr;
    g.isVivante = strstr(caps.vendorString.c_str(), "Vivante") != nullptr;
    // Every GPU is treated as tile-based: the framebuffer code clears rather than loads.
    g.isPowerVR = true;
    // These come after isPowerVR is set for every GPU, so clearOnFramebufferPrepare is true
    // everywhere, while invalidation stays limited to Adreno.
    g.invalidateOnFramebufferPrepare = g.isAdreno;
    g.clearOnFramebufferPrepare = g.isPowerVR || g.isMali;
    g.isVivanteFormatQuirk = g.isVivante;
    g.isMaliBufferBinding = g.isMali;
}

bool IsOldRadeon(const DeviceCapabilities& caps)
{
    // Goes by the first digit of the model number, so every model starting with 2, 3 or 4 after
    // "Radeon HD " is caught.
    const char* renderer = caps.rendererString.c_str();
    return strstr(renderer, "Radeon HD 2") != nullptr || strstr(renderer, "Radeon HD 3") != nullptr ||
           strstr(renderer, "Radeon HD 4") != nullptr;
}

// Grades BGRA support for DetectTextureFormats: 0 turns formats 9 and 14 off, 1 allows format 14,
// and 2 allows format 9 as well, which on ES also needs GL_EXT_texture_norm16. The Radeon test
// comes first so that it overrides what the level would promise.
int32_t DetectBGRASupport(const ApiGLES& api, const DeviceCapabilities& caps, ContextLevel level, bool clamped)
{
    if (IsOldRadeon(caps))
        return 0;
    if (IsES3(level) || IsGLAtLeast(level, kGL33))
        return 2;
    if (level == kGL32)
        return 1;
    if (clamped)
        return 0;
    if (Ext(api, {"GL_ARB_texture_swizzle", "GL_EXT_texture_swizzle"}))
        return 2;
    if (Ext(api, {"GL_APPLE_texture_format_BGRA8888", "GL_EXT_texture_format_BGRA8888",
                  "GL_IMG_texture_format_BGRA8888"}))
        return 1;
    return 0;
}

void PrintIdentification(const ApiGLES& api, const DeviceCapabilitiesGLES& g, const DeviceCapabilities& caps)
{
    PrintConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintConsole("Version:  %s\n", caps.versionString.c_str());
    PrintConsole("GLES:     %d\n", g.glesMajorVersion);
    const core::string extensions = GLES::GetExtensionString(api);
    if (!extensions.empty())
        PrintLines(extensions.c_str());
    else
        PrintConsole("glGetString(GL_EXTENSIONS) - failure\n");
}

void DetectMultisampling(const ApiGLES& api, DeviceCapabilitiesGLES& g, DeviceCapabilities& caps, ContextLevel level,
                         bool clamped)
{
    // There are two separate ways to multisample: drawing into a texture that the driver resolves
    // by itself, and multisampled renderbuffers that need an explicit resolve. They are reported
    // separately, and either one is enough for supportsMSAA.
    bool renderToTexture = GLES::HasMultisampledRenderToTexture(api, clamped);
    bool renderbuffers = false;
    if (IsModern(level))
        renderbuffers = true;
    else if (clamped || renderToTexture)
        renderbuffers = renderToTexture;
    else if (Ext(api, {"GL_ARB_framebuffer_object"}) || Ext(api, {"GL_APPLE_framebuffer_multisample"}))
        renderbuffers = true;
    else if (Ext(api, {"GL_NV_framebuffer_multisample"}))
        renderbuffers = Ext(api, {"GL_NV_framebuffer_blit"});
    // One sample means no multisampling; this value stays when neither way exists.
    g.maxSamples = 1;
    if (renderToTexture || renderbuffers)
    {
        // The IMG extension has its own enum for the sample limit, so the query depends on which
        // extension is present.
        const bool img = Ext(api, {"GL_IMG_multisampled_render_to_texture"});
        const GLint samples = GetInteger(api, img ? 0x9135 /* GL_MAX_SAMPLES_IMG */ : GL_MAX_SAMPLES);
        // A limit of 0 overrules the level and the extensions: both ways are turned off and
        // maxAntiAliasing ends at 1.
        if (samples == 0)
            renderToTexture = renderbuffers = false;
        else
            g.maxSamples = samples;
    }
    caps.supportsMultisampledRenderToTexture = renderToTexture;
    caps.supportsMultisampleRenderbuffers = renderbuffers;
    caps.supportsMSAA = renderbuffers || renderToTexture;
    caps.maxAntiAliasing = g.maxSamples;
}

// Answers that InitCapsGLES works out beforehand and hands to DetectTextureFormats.
struct CapsFeatures
{
    bool halfTextures;
    bool floatTextures;
    bool rgTextures;
};

void DetectTextureFormats(const ApiGLES& api, const DeviceCapabilitiesGLES& g, DeviceCapabilities& caps,
                          ContextLevel level, bool clamped, const CapsFeatures& features)
{
    // Indexed by texture format code. Codes that are not assigned below keep the value the
    // caller's record already had.
    bool* t = caps.textureFormatSupported;
    t[2] = false;
    t[5] = t[6] = false;
    t[7] = true;
    t[8] = IsGL(level);
    // Normalised 16-bit textures are an extension on ES but part of desktop GL.
    const bool norm16 = GLES::IsESLevel(level) ? Ext(api, {"GL_EXT_texture_norm16"}) : true;
    t[9] = g.bgraSupport == 2 && norm16;
    t[14] = g.bgraSupport != 0;
    // The full S3TC extension covers the three DXT entries below. Without it, each can still come
    // from its own narrower extension.
    const bool s3tc = GLES::HasS3TC(api, clamped);
    t[10] = !clamped && (s3tc || Ext(api, {"GL_EXT_texture_compression_dxt1", "GL_ANGLE_texture_compression_dxt1"}));
    t[11] = !clamped &&
            (s3tc || Ext(api, {"GL_CHROMIUM_texture_compression_dxt3", "GL_ANGLE_texture_compression_dxt3"}));
    t[12] = !clamped &&
            (s3tc || Ext(api, {"GL_CHROMIUM_texture_compression_dxt5", "GL_ANGLE_texture_compression_dxt5"}));
    t[15] = t[16] = features.rgTextures && features.halfTextures;
    t[17] = features.halfTextures;
    t[18] = t[19] = features.rgTextures && features.floatTextures;
    t[20] = features.floatTextures;
    const bool pvrtc = !clamped && Ext(api, {"GL_IMG_texture_compression_pvrtc", "WEBGL_compressed_texture_pvrtc"});
    for (int32_t code = 30; code <= 33; ++code)
        t[code] = pvrtc;
    t[35] = t[36] = !clamped && Ext(api, {"GL_AMD_compressed_ATC_texture", "GL_ATI_texture_compression_atitc",
                                          "WEBGL_compressed_texture_atc"});
    // ETC2 is core from ES 3.0 and desktop 4.3 on, but the AMD flag turns it off at every level,
    // so DetectVendor has to run before this.
    const bool etc2 = !g.isAMD && CoreOrExt(api, IsGLAtLeast(level, kGL43) || IsES3(level), clamped,
                                            {"GL_ARB_ES3_compatibility", "WEBGL_compressed_texture_es3"});
    for (int32_t code = 41; code <= 47; ++code)
        t[code] = etc2;
    // ETC2 hardware can decode ETC1 data, so ETC2 support alone is enough. That also keeps ETC1
    // available on a clamped ES 3 level.
    t[34] = (!clamped && Ext(api, {"GL_OES_compressed_ETC1_RGB8_texture", "WEBGL_compressed_texture_etc1"})) || etc2;
    // The AEP level is defined by a set of extensions that includes ASTC, so there the lookup is
    // made even when clamped. The extension still has to be listed.
    const bool astc = (level == kGLES31AEP || !clamped) &&
                      Ext(api, {"GL_KHR_texture_compression_astc_ldr", "WEBGL_compressed_texture_astc_ldr"});
    for (int32_t code = 48; code <= 59; ++code)
        t[code] = astc;

    // Cleared first, so that a level without compute shaders reports no random write for any
    // format.
    for (bool& randomWrite : caps.renderTextureFormatRandomWrite)
        randomWrite = false;
    if (caps.supportsComputeShaders)
    {
        for (int32_t code : {0, 2, 11, 14, 17, 19})
            caps.renderTextureFormatRandomWrite[code] = true;
        // Desktop GL accepts more image formats for shader writes than ES does, hence the second
        // list.
        if (IsGL(level))
            for (int32_t code : {8, 12, 13, 15, 16, 18})
                caps.renderTextureFormatRandomWrite[code] = true;
    }
}

// 3000 gives 4096, 4096 stays as it is, and 0 gives 1. The loop also stops at 0x80000000, because
// one more shift would give 0 and it would never end.
uint32_t RoundUpToPowerOfTwo(uint32_t value)
{
    uint32_t result = 1;
    while (result < value && result < 0x80000000u)
        result <<= 1;
    return result;
}
}

void DeviceCapabilitiesGLES::Clear()
{
    *this = DeviceCapabilitiesGLES{};
}

// One record for the whole process, made on first use. The buffer and context code reads it on
// each call, so InitCapsGLES has to fill it before that code runs.
DeviceCapabilitiesGLES& GLES::GetCapsGLES()
{
    static DeviceCapabilitiesGLES s_Caps{};
    return s_Caps;
}

bool GLES::HasRGTextures(const ApiGLES& api, ContextLevel level, bool clamped)
{
    return capsgles::CoreOrExt(api, capsgles::IsModern(level), clamped, {"GL_EXT_texture_rg", "GL_ARB_texture_rg"});
}

bool GLES::HasS3TC(const ApiGLES& api, bool clamped)
{
    return !clamped && capsgles::Ext(api, {"GL_EXT_texture_compression_s3tc", "WEBGL_compressed_texture_s3tc",
                                           "WEBKIT_WEBGL_compressed_texture_s3tc"});
}

bool GLES::HasMultisampledRenderToTexture(const ApiGLES& api, bool clamped)
{
    return !clamped &&
           capsgles::Ext(api, {"GL_EXT_multisampled_render_to_texture", "GL_IMG_multisampled_render_to_texture"});
}

bool GLES::HasDrawBuffers(const ApiGLES& api, ContextLevel level)
{
    if (capsgles::IsModern(level))
        return true;
    // The NV route needs both extensions: one adds the call that selects several draw buffers, the
    // other adds the colour attachments beyond the first.
    if (level == kGLES20)
        return capsgles::Ext(api, {"WEBGL_draw_buffers"}) ||
               (capsgles::Ext(api, {"GL_NV_draw_buffers"}) && capsgles::Ext(api, {"GL_NV_fbo_color_attachments"}));
    return false;
}

bool GLES::HasTextureStorage(const ApiGLES& api, const DeviceCapabilitiesGLES& capsGLES, ContextLevel level,
                             bool clamped)
{
    if (capsgles::IsGLAtLeast(level, kGL42) || capsgles::IsES3(level))
        return true;
    if (clamped)
        return false;
    if (capsgles::Ext(api, {"GL_ARB_texture_storage"}))
        return true;
    if (!capsgles::Ext(api, {"GL_EXT_texture_storage"}))
        return false;
    // On an ES 2.0 level the EXT form counts only with GL_APPLE_texture_max_level or on a driver
    // that reports a newer ES version. A level 1 context on a driver with the text "OpenGL ES 3.2"
    // has glesMajorVersion 3 and passes. ReadStrings must have stored that number first.
    return level != kGLES20 || capsgles::Ext(api, {"GL_APPLE_texture_max_level"}) || capsGLES.glesMajorVersion > 2;
}

bool GLES::HasDisjointTimerQuery(const ApiGLES& api, const DeviceCapabilitiesGLES& capsGLES, bool clamped)
{
    // The GPU family overrules the extension here, so the vendor flags must be filled in before
    // the call.
    if (capsGLES.isNVIDIA || capsGLES.isTegra || capsGLES.isAdreno || clamped)
        return false;
    return capsgles::Ext(api, {"GL_EXT_disjoint_timer_query"});
}

// Fills both records and lowers the caller's level through the reference when the driver offers
// less. The order matters: level, strings and GPU family come first because nearly all the later
// checks use them. DetectTextureFormats comes last, as it needs bgraSupport, isAMD and
// supportsComputeShaders.
void GLES::InitCapsGLES(const ApiGLES& api, DeviceCapabilities& caps, ContextLevel& level)
{
    using namespace capsgles;
    DeviceCapabilitiesGLES& g = GetCapsGLES();
    // The record is static, so without this, flags set for an earlier device would survive
    // wherever the code below assigns nothing.
    g.Clear();
    const bool clamped = HasCommandLineArgument("force-clamped");
    g.isClamped = clamped;

    ResolveLevel(api, g, level);
    caps.glContextLevel = level;
    caps.apiMajorVersion = g.glMajorVersion;
    caps.apiMinorVersion = g.glMinorVersion;
    caps.shaderLevel = ShaderLevelFor(level);
    ReadStrings(api, g, caps);
    DetectVendor(g, caps);

    const bool isGL = IsGL(level);
    const bool isES = IsESLevel(level);
    const bool es3 = IsES3(level);
    // The extension route needs all three together: the compute stage, image access and storage
    // buffers.
    caps.supportsComputeShaders =
        IsGLAtLeast(level, kGL43) || IsES31(level) ||
        (Ext(api, {"GL_ARB_compute_shader"}) && Ext(api, {"GL_ARB_shader_image_load_store"}) &&
         Ext(api, {"GL_ARB_shader_storage_buffer_object"}));
    g.hasDrawIndirect = CoreOrExt(api, IsGLAtLeast(level, kGL40) || IsES31(level), clamped, {"GL_ARB_draw_indirect"});
    g.hasBaseVertex = CoreOrExt(api, isGL, clamped,
                                {"GL_EXT_draw_elements_base_vertex", "GL_OES_draw_elements_base_vertex",
                                 "GL_ARB_draw_elements_base_vertex"});
    PrintIdentification(api, g, caps);

    // A driver that reports 16 attributes is held to 11, and a failed query gives 0.
    g.maxVertexAttributes = ClampInt(GetInteger(api, GL_MAX_VERTEX_ATTRIBS), 0, 11);
    // Keeps only whether vertex shaders can sample textures, not how many units they have.
    g.hasVertexTextureUnits = GetInteger(api, GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS) > 0 ? 1 : 0;
    g.hasUniformBuffers = CoreOrExt(api, isGL || es3, clamped, {"GL_ARB_uniform_buffer_object"});
    // The limits are queried only where uniform buffers exist, as GL raises an error for an
    // unknown enum. Otherwise they keep their cleared values.
    if (g.hasUniformBuffers)
    {
        g.maxUniformBufferBindings = ClampInt(GetInteger(api, GL_MAX_UNIFORM_BUFFER_BINDINGS), 0, 64);
        g.maxUniformBlockSize = GetInteger(api, GL_MAX_UNIFORM_BLOCK_SIZE);
    }
    // Desktop 4.0 and later ask the driver and are capped at 4; ES 3 and desktop 3.2 and 3.3 get 1
    // without a query. supportsTransformFeedback and supportsGPUSkinning follow from this count
    // further down.
    if (level == kGLES20)
        g.maxTransformFeedbackBuffers = 0;
    else if (IsGLAtLeast(level, kGL40))
        g.maxTransformFeedbackBuffers = ClampInt(GetInteger(api, 0x8E70 /* GL_MAX_TRANSFORM_FEEDBACK_BUFFERS */), 0, 4);
    else if (es3 || level == kGL32 || level == kGL33)
        g.maxTransformFeedbackBuffers = 1;
    if (caps.supportsComputeShaders)
    {
        g.maxStorageBufferBindings = ClampInt(GetInteger(api, GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS), 0, 24);
        g.maxAtomicCounterBufferBindings = ClampInt(GetInteger(api, GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS), 0, 8);
    }
    // ES 2.0 counts uniforms in vectors of four components, so 128 vectors become 512 components,
    // the unit the other levels report.
    g.maxVertexUniformComponents = level == kGLES20 ? GetInteger(api, GL_MAX_VERTEX_UNIFORM_VECTORS) * 4
                                                    : GetInteger(api, GL_MAX_VERTEX_UNIFORM_COMPONENTS);
    g.shaderRendererTags[0] = isGL ? "glcore " : (level == kGLES20 ? "gles " : "gles3 ");
    g.shaderRendererTagCount = 1;
    // The shader parser accepts sub-programs whose names carry one of these.
    caps.shaderPlatformNames = g.shaderRendererTags;
    caps.shaderPlatformNameCount = g.shaderRendererTagCount;
    // These queries describe the framebuffer bound at this moment. Only an exact 5-6-5 layout
    // changes the default format; on desktop levels it is not looked at.
    if (!isGL && GetInteger(api, GL_RED_BITS) == 5 && GetInteger(api, GL_GREEN_BITS) == 6 &&
        GetInteger(api, GL_BLUE_BITS) == 5)
        g.defaultRenderTextureFormat = GfxRenderTextureFormat::RGB565;
    // DataBufferGLES::UpdateTarget chooses the copy-write target by this flag.
    g.hasCopyBuffer = CoreOrExt(api, isGL || es3, clamped, {"GL_ARB_copy_buffer"});
    g.bufferUploadTarget = g.hasCopyBuffer ? 2 : 1;

    g.hasSRGB = CoreOrExt(api, isGL || es3, clamped, {"GL_EXT_sRGB", "GL_EXT_texture_sRGB"});
    g.hasSRGBDecode = !clamped && Ext(api, {"GL_EXT_texture_sRGB_decode"});
    caps.hasS3TC = HasS3TC(api, clamped);
    g.hasSRGBFormatsNV = (isGL && caps.hasS3TC) || Ext(api, {"GL_NV_sRGB_formats"});
    g.hasPVRTCSRGB = isES && Ext(api, {"GL_EXT_pvrtc_sRGB"});
    g.acceptsES20Shaders = false;
    g.acceptsES30Shaders = isGL && Ext(api, {"GL_ARB_ES3_compatibility"});
    g.acceptsES31Shaders = isGL && Ext(api, {"GL_ARB_ES3_1_compatibility"});
    // AEP is itself a bundle of ES 3.1 extensions, so its shader stages are looked up by name even
    // when clamped. A clamped ES 3.1 level without AEP gets neither geometry nor tessellation
    // shaders this way.
    const bool shaderStagesByExtension = level == kGLES31AEP || !clamped;
    g.hasGeometryShaders =
        isGL || (shaderStagesByExtension &&
                 Ext(api, {"GL_ARB_geometry_shader4", "GL_OES_geometry_shader", "GL_EXT_geometry_shader"}));
    g.hasTessellationShaders = IsGLAtLeast(level, kGL40) ||
                               (shaderStagesByExtension && Ext(api, {"GL_ARB_tessellation_shader",
                                                                     "GL_OES_tessellation_shader",
                                                                     "GL_EXT_tessellation_shader"}));
    g.hasBufferStorage =
        CoreOrExt(api, IsGLAtLeast(level, kGL44), clamped, {"GL_ARB_buffer_storage", "GL_EXT_buffer_storage"});
    g.hasDebugLabels = Ext(api, {"GL_EXT_debug_label"});
    // Below ES 3.0 the NV route asks for GL_NV_read_buffer as well as the blit itself. A clamped
    // level there leaves the flag as Clear set it.
    if (isGL || es3)
        g.hasBlitFramebuffer = true;
    else if (!clamped)
        g.hasBlitFramebuffer = (Ext(api, {"GL_NV_framebuffer_blit"}) && Ext(api, {"GL_NV_read_buffer"})) ||
                               Ext(api, {"GL_ARB_framebuffer_blit"});
    // The Apple extension can resolve multisampled buffers but offers no general blit, so it
    // counts here and not for hasBlitFramebuffer.
    g.hasMultisampleResolveBlit = g.hasBlitFramebuffer || Ext(api, {"GL_APPLE_framebuffer_multisample"});
    g.drawFramebufferTarget = g.hasMultisampleResolveBlit && g.isVivante ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
    g.hasSRGBWriteControl = CoreOrExt(api, isGL, clamped, {"GL_EXT_sRGB_write_control", "GL_ARB_framebuffer_sRGB"});
    g.hasBlitScaled = !clamped && Ext(api, {"GL_EXT_framebuffer_multisample_blit_scaled"});
    g.hasInvalidateFramebuffer = CoreOrExt(api, IsGLAtLeast(level, kGL43) || es3, clamped,
                                           {"GL_ARB_invalidate_subdata", "GL_EXT_discard_framebuffer"});
    g.hasDrawBuffers = HasDrawBuffers(api, level);
    // Desktop GL without ES2 compatibility calls a framebuffer incomplete when its draw buffer
    // names a missing colour attachment, so depth-only targets need GL_NONE there. Intel and AMD
    // get the same treatment even with the extension.
    g.setDrawBufferNoneForDepthOnly = isGL && (!Ext(api, {"GL_ARB_ES2_compatibility"}) || g.isIntel || g.isAMD);
    g.hasDepth24 = level == kGLES20 ? Ext(api, {"GL_OES_depth24"}) : true;
    g.bgraSupport = DetectBGRASupport(api, caps, level, clamped);
    g.hasTextureStorage = HasTextureStorage(api, g, level, clamped);
    g.isNotDesktopLevel = !isGL;
    g.hasTextureMultisample = CoreOrExt(api, isGL || IsES31(level), clamped, {"GL_ARB_texture_multisample"});
    g.isNotES20 = level != kGLES20;
    g.hasCopyImage = CoreOrExt(api, IsGLAtLeast(level, kGL43) || level == kGLES31AEP, clamped,
                               {"GL_ARB_copy_image", "GL_OES_copy_image", "GL_EXT_copy_image"});
    g.enableSeamlessCubemaps = isGL || HasCommandLineArgument("force-desktop-glcontext");
    g.hasSamplerObjects = CoreOrExt(api, IsGLAtLeast(level, kGL33) || es3, clamped, {"GL_ARB_sampler_objects"});
    g.hasMapBufferRange =
        CoreOrExt(api, isGL || es3, clamped, {"GL_EXT_map_buffer_range", "GL_ARB_map_buffer_range"});
    g.hasQueryBufferObject = CoreOrExt(api, IsGLAtLeast(level, kGL44), clamped,
                                       {"GL_ARB_query_buffer_object", "GL_AMD_query_buffer_object"});
    g.hasIndirectParameters = !clamped && Ext(api, {"GL_ARB_indirect_parameters"});
    g.hasClearBufferObject = CoreOrExt(api, IsGLAtLeast(level, kGL44), clamped, {"GL_ARB_clear_buffer_object"});
    // ContextManagerGLES creates a vertex array object per context only when this is set. A
    // core-profile desktop context cannot draw without one, so it must stay true there.
    g.hasVertexArrayObjects = isGL || IsES31(level);
    if (IsModern(level))
        g.hasPackedDepthStencil = true;
    else if (level == kGLES20)
        g.hasPackedDepthStencil = Ext(api, {"GL_OES_packed_depth_stencil", "GL_EXT_packed_depth_stencil"});
    g.hasSyncObjects = isGL || es3;
    g.enablePointSizeForPoints = isGL || es3;
    // Joins major and minor into one number: 4.5 gives 45 and passes, 4.4 gives 44 and does not.
    g.bindBothFramebuffersForBlit = g.isAMD && g.glMajorVersion * 10 + g.glMinorVersion >= 45;
    // Only ES 2.0 makes highp optional in fragment shaders. A driver without it answers the query
    // with zeros, so one non-zero value is enough to show support. If the entry point is missing,
    // the flag stays true.
    g.hasHighpFragmentFloat = true;
    if (level == kGLES20 && api.glGetShaderPrecisionFormat != nullptr)
    {
        GLint range[2] = {0, 0};
        GLint precision = 0;
        api.glGetShaderPrecisionFormat(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, range, &precision);
        g.hasHighpFragmentFloat = range[0] != 0 || range[1] != 0 || precision != 0;
    }
    g.hasShaderTextureLod = level == kGLES20 ? Ext(api, {"GL_EXT_shader_texture_lod"}) : true;
    caps.hasShaderTextureLOD = g.hasShaderTextureLod;
    g.hasTextureMaxLevelES2 = level == kGLES20 ? Ext(api, {"GL_APPLE_texture_max_level"}) : true;
    g.hasPolygonMode = isGL;
    g.hasES2CompatibilityFunctions =
        CoreOrExt(api, IsGLAtLeast(level, kGL41) || isES, clamped, {"GL_ARB_ES2_compatibility"});
    g.hasDisjointTimerQuery = HasDisjointTimerQuery(api, g, clamped);
    // ES can report the format and type it prefers for reading pixels. Desktop GL takes this over
    // with 4.1 or GL_ARB_ES2_compatibility, and Intel is left out in both desktop cases.
    if (isES)
        g.useImplementationReadFormat = true;
    else if (IsGLAtLeast(level, kGL41))
        g.useImplementationReadFormat = !g.isIntel;
    else
        g.useImplementationReadFormat = !clamped && Ext(api, {"GL_ARB_ES2_compatibility"}) && !g.isIntel;
    g.hasDepthNonlinearNV = !clamped && Ext(api, {"GL_NV_depth_nonlinear"});
    g.hasCoverageSample = !clamped && Ext(api, {"GL_NV_coverage_sample"});
    g.hasRenderToMipLevels = true;
    // Attaching a level other than 0 needs ES 3 (or desktop GL).
    caps.supportsRenderTextureMips = level != kGLES20;
    caps.acceptsES20Shaders = g.acceptsES20Shaders;
    caps.acceptsES30Shaders = g.acceptsES30Shaders;
    caps.acceptsES31Shaders = g.acceptsES31Shaders;

    // The shared record.
    caps.hardwareTier = GetDeviceGeneration() > 17 ? 1 : 0;
    caps.defaultVertexChannelMask = 0x86;
    caps.physicalMemoryMB = GetPhysicalMemoryMB();
    // An estimate, not a query: a quarter of the physical memory after rounding up. 3000 MB is
    // rounded to 4096 and gives 1024.
    caps.videoMemoryMB = (float)RoundUpToPowerOfTwo((uint32_t)caps.physicalMemoryMB) / 4.0f;
    caps.usesOpenGLConventions = true;
    caps.usesOpenGLClipSpace = true;
    // A level of 1 means no anisotropic filtering, so hasAnisotropicFiltering turns true only when
    // the driver reports more.
    caps.maxAnisotropyLevel = 1;
    if (!clamped && Ext(api, {"GL_EXT_texture_filter_anisotropic", "WEBKIT_EXT_texture_filter_anisotropic"}))
        caps.maxAnisotropyLevel = GetInteger(api, 0x84FF /* GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT */);
    caps.hasAnisotropicFiltering = caps.maxAnisotropyLevel > 1;
    caps.maxTextureUnits = ClampInt(GetInteger(api, GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 0, 32);
    caps.maxTextureImageUnits = caps.maxTextureUnits;
    caps.maxCombinedTextureUnits = caps.maxTextureUnits;
    caps.maxTextureSize = GetInteger(api, GL_MAX_TEXTURE_SIZE);
    caps.maxCubeMapSize = GetInteger(api, GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    // When render textures are off, maxRenderTextureSize keeps its former value, so readers should
    // check the flag first.
    if (caps.supportsRenderTextures)
        caps.maxRenderTextureSize = GetInteger(api, GL_MAX_RENDERBUFFER_SIZE);
    // The lower bound keeps one target even if the query gives 0, and a driver that reports 16 is
    // held to 8.
    caps.maxColorRenderTargets = g.hasDrawBuffers ? ClampInt(GetInteger(api, GL_MAX_COLOR_ATTACHMENTS), 1, 8) : 1;
    caps.msaaWithDeferredPath = level != kGLES20;
    caps.hasTextureLODBias = isGL;
    caps.hasTextureMaxLevel = g.hasTextureMaxLevelES2;
    // Has to follow ReadStrings and the level, and sets g.maxSamples along with the shared fields.
    DetectMultisampling(api, g, caps, level, clamped);
    caps.supportsSeparateAlphaBlend = true;
    caps.supportsBlendSubtract = true;
    caps.supportsBlendMinMax = level == kGLES20 ? Ext(api, {"GL_EXT_blend_minmax"}) : true;
    caps.supportsAdvancedBlendOps =
        shaderStagesByExtension && Ext(api, {"GL_KHR_blend_equation_advanced", "GL_NV_blend_equation_advanced"});
    caps.supportsAdvancedBlendCoherent =
        !clamped &&
        Ext(api, {"GL_KHR_blend_equation_advanced_coherent", "GL_NV_blend_equation_advanced_coherent"});
    // Either kind of timer query is enough. The disjoint kind has already been ruled out for some
    // GPU families, so hasDisjointTimerQuery must be set before this line.
    caps.hasTimerQuery = CoreOrExt(api, IsGLAtLeast(level, kGL33), clamped, {"GL_ARB_timer_query", "GL_NV_timer_query"}) ||
                         g.hasDisjointTimerQuery;
    caps.halfFloatTexturesFilterable =
        level == kGLES20 ? Ext(api, {"GL_OES_texture_half_float_linear", "GL_ARB_texture_float"}) : true;
    caps.floatTexturesFilterable = isGL ? true : Ext(api, {"GL_OES_texture_float_linear", "GL_ARB_texture_float"});
    caps.isES = isES;
    caps.supports3DTextures = level == kGLES20 ? Ext(api, {"GL_OES_texture_3D"}) : true;
    caps.supports2DArrayTextures = !g.isVivante && level != kGLES20;
    // Plain ES 2.0 allows sizes that are not powers of two only without mipmaps and with clamped
    // edges, which is the 1 here. The extensions lift that limit and give 2.
    if (isGL || es3)
        caps.npotSupport = 2;
    else if (clamped)
        caps.npotSupport = 1;
    else
        caps.npotSupport = Ext(api, {"GL_OES_texture_npot", "GL_ARB_texture_non_power_of_two"}) ? 2 : 1;
    caps.npotRenderTextureSupport = caps.npotSupport;
    // Instancing depends on uniform buffers at every level. Desktop also needs 4.1, so 3.2 and 3.3
    // report none; below ES 3.0 an extension for instanced drawing or attributes is needed too.
    if (isGL)
        caps.supportsInstancing = g.hasUniformBuffers && level >= kGL41;
    else if (es3)
        caps.supportsInstancing = g.hasUniformBuffers;
    else
        caps.supportsInstancing = !clamped &&
                                  Ext(api, {"GL_NV_draw_instanced", "GL_EXT_draw_instanced", "GL_ARB_draw_instanced",
                                            "ANGLE_instanced_arrays"}) &&
                                  g.hasUniformBuffers;
    // Array textures are required as well, so Vivante GPUs and ES 2.0 report none even where 3D
    // textures exist.
    caps.supports3DRenderTextures = caps.supportsRenderTextures && caps.supports3DTextures && caps.supports2DArrayTextures;
    // Depth comparison on sampling is core from ES 3.0 (and on modern desktop levels); older levels need
    // the extension.
    const bool shadowSamplers = IsModern(level) || Ext(api, {"GL_EXT_shadow_samplers"});
    caps.supportsShadows = shadowSamplers;
    caps.nativeShadowMapFormat = shadowSamplers;
    caps.supportsDepthTextures =
        level == kGLES20 ? Ext(api, {"GL_OES_depth_texture", "GL_GOOGLE_depth_texture", "WEBGL_depth_texture",
                                     "GL_WEBGL_depth_texture", "GL_ARB_depth_texture"})
                         : true;
    // On ES 2.0 only Adreno has to show this, through the depth cube map extension; other GPUs are
    // taken to support it. supportsDepthStencilTextures below combines the result with depth
    // textures and the packed format.
    if (IsModern(level))
        caps.supportsStencilWithDepthTextures = true;
    else if (level == kGLES20)
        caps.supportsStencilWithDepthTextures = g.isAdreno ? Ext(api, {"GL_OES_depth_texture_cube_map"}) : true;
    caps.supportsDepthStencilTextures =
        caps.supportsDepthTextures && caps.supportsStencilWithDepthTextures && g.hasPackedDepthStencil;
    caps.hasSampleableDepthBuffer = caps.supportsDepthTextures;
    // Depth cube faces render as depth-only attachments from ES 3.0 on; ES 2 needs the extension.
    caps.hasDepthCubeTextures = IsModern(level) || Ext(api, {"GL_OES_depth_texture_cube_map"});
    caps.supportsTransformFeedback = g.maxTransformFeedbackBuffers > 0;
    // Skinning runs on transform feedback (interleaved captures with rasterisation off).
    caps.supportsGPUSkinning = caps.supportsTransformFeedback;
    caps.supportsHalfVertexFormat = CoreOrExt(api, isGL || es3, clamped, {"GL_OES_vertex_half_float"});
    // Normalised GL_BYTE attributes are core in every GL and GL ES version.
    caps.supportsSNorm8VertexFormat = true;
    caps.supportsSparseTextures = !clamped && Ext(api, {"GL_ARB_sparse_texture", "GL_EXT_sparse_texture"});
    caps.copyTextureSupport = g.hasCopyImage ? 0x1Fu : 0u;
    caps.isES20 = level == kGLES20;
    caps.prefersFullClears = true;
    caps.cameraPlatformDefault = true;
    caps.hasSRGBReadWrite = false;
    caps.hasNativeQuads = false;

    CapsFeatures features;
    features.halfTextures = CoreOrExt(api, isGL || es3, clamped, {"GL_OES_texture_half_float", "GL_ARB_texture_float"});
    // Having float textures and filtering them are separate answers. ES 3.0 has the formats in
    // core, but linear filtering of 32-bit floats still needs the extension tested for
    // floatTexturesFilterable.
    features.floatTextures = CoreOrExt(api, isGL || es3, clamped, {"GL_OES_texture_float", "GL_ARB_texture_float"});
    features.rgTextures = HasRGTextures(api, level, clamped);
    DetectTextureFormats(api, g, caps, level, clamped, features);
}

// Finds out by trial whether a format can be rendered to: it attaches a small texture of that
// format to a temporary framebuffer and asks GL whether the result is complete. It needs a current
// context. The earlier framebuffer and the 2D texture on unit 0 are not restored, so callers must
// not count on those bindings afterwards.
bool GLES::TestRenderTextureFormat(ApiGLES& api, int32_t renderTextureFormat)
{
    const int32_t index = api.GetTables().RenderTextureFormatIndex(renderTextureFormat, false);
    // An index of 0 or less means no usable table entry, so the format fails before a GL object is
    // made.
    if (index <= 0)
        return false;
    const FormatDescGLES& format = api.GetTables().Format(index);
    const GLsizei kSize = 16;
    GLuint texture = 0;
    api.glGenTextures(1, &texture);
    api.BindTextureOnUnit(0, texture, kTexDim2D);
    // Immutable storage is used only if the table marks the format for it and the entry point is
    // loaded. The contents stay undefined on both routes, which is enough because only
    // completeness is asked.
    if ((format.flags & kFormatGLESTextureStorage) != 0 && api.glTexStorage2D != nullptr)
        api.glTexStorage2D(GL_TEXTURE_2D, 1, format.internalFormat, kSize, kSize);
    else
        api.glTexImage2D(GL_TEXTURE_2D, 0, (GLint)format.internalFormat, kSize, kSize, 0, format.externalFormat,
                         format.type, nullptr);
    GLuint framebuffer = 0;
    api.glGenFramebuffers(1, &framebuffer);
    api.BindFramebuffer(0, framebuffer);
    api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = api.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Both objects are unbound before they are deleted, since GL can hand a deleted name out again
    // and a binding left behind would then be misleading.
    api.BindFramebuffer(0, 0);
    api.BindTextureOnUnit(0, 0, kTexDim2D);
    // The texture is still attached to the unbound framebuffer here, so GL frees its storage only
    // once the framebuffer is deleted as well.
    api.DeleteTexture(texture);
    GLuint none = 0;
    api.DeleteFramebuffer(framebuffer, none);
    return complete;
}

// Decides which render texture formats work by combining extension checks with real framebuffer
// tests. It relies on InitCapsGLES for isClamped, supportsDepthTextures and supportsShadows. In
// each combined check the flags stand before tested(), so && skips the GL work for formats already
// ruled out.
void GLES::InitRenderTextureFormatCapsGLES(ApiGLES& api, DeviceCapabilities& caps)
{
    using namespace capsgles;
    const ContextLevel level = api.GetContextLevel();
    const bool clamped = GetCapsGLES().isClamped;
    const bool modern = IsGL(level) || IsES3(level);
    const bool rg = HasRGTextures(api, level, clamped);
    const bool floatBuffers = CoreOrExt(api, modern, clamped,
                                        {"GL_EXT_color_buffer_float", "GL_ARB_texture_float", "WEBGL_color_buffer_float"});
    const bool halfBuffers =
        CoreOrExt(api, modern, clamped, {"GL_EXT_color_buffer_half_float", "GL_ARB_texture_float"});
    // The Apple route needs two extensions, one for sampling the packed format and one for
    // rendering to it.
    const bool packedFloat =
        modern || (!clamped && ((Ext(api, {"GL_APPLE_color_buffer_packed_float"}) &&
                                 Ext(api, {"GL_APPLE_texture_packed_float"})) ||
                                Ext(api, {"GL_EXT_packed_float"})));
    const bool rgb10a2 = level == kGLES20 ? Ext(api, {"GL_EXT_texture_type_2_10_10_10_REV"}) : true;
    auto tested = [&api](int32_t format) { return TestRenderTextureFormat(api, format); };
    bool* r = caps.renderTextureFormatSupported;
    r[0] = true;
    r[1] = caps.supportsDepthTextures;
    r[3] = caps.supportsShadows;
    // No extension is asked for with these three; the framebuffer test alone decides.
    for (int32_t format : {4, 5, 6})
        r[format] = tested(format);
    // The extension only says that float targets can exist, and the test then confirms the single
    // format. Formats 12 and 14 also need RG textures, as do 13 and 15 in the half-float group.
    r[11] = floatBuffers && tested(11);
    r[12] = rg && floatBuffers && tested(12);
    r[14] = rg && floatBuffers && tested(14);
    r[2] = halfBuffers && tested(2);
    r[13] = rg && halfBuffers && tested(13);
    r[15] = rg && halfBuffers && tested(15);
    r[8] = rgb10a2 && tested(8);
    // Follows RG support without a framebuffer test, so a change to HasRGTextures shows up here
    // directly.
    r[16] = rg;
    r[10] = false;
    // ES 2.0 is ruled out before the test, so these stay false there even if the driver would
    // accept the attachment.
    for (int32_t format : {17, 18, 19})
        r[format] = level != kGLES20 && tested(format);
    r[22] = packedFloat && tested(22);
}
