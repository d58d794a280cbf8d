/*
 * Builds a small textured program from shared shader text and draws one oversized triangle with it
 * to copy a texture. Create must come first, since it compiles the program and looks up the
 * uniforms that Blit sets. Blit makes its buffers and state objects on first use; BlitFull and
 * BlitRegion only compute texture coordinates for it, and BlitRegion also saves and restores the
 * viewport and scissor. Release deletes the GL objects and resets the fields, after which Create
 * can build again.
 */
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"

#include <cstring>

#include "Runtime/GfxDevice/FlatDrawStates.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/StateObjectsGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Leaves DECLARE_FRAG_COLOR undefined on purpose: gl_FragColor is built in here, and the fragment
// text tests the macro before declaring an output.
const char kBlitProgramMacrosES2[] = "#define ATTRIBUTE_IN attribute\n#define VARYING_IN varying\n"
                                     "#define VARYING_OUT varying\n#define FRAG_COLOR gl_FragColor\n"
                                     "#define SAMPLE_TEXTURE_2D texture2D\n";
const char kBlitProgramMacros[] = "#define ATTRIBUTE_IN in\n#define VARYING_IN in\n#define VARYING_OUT out\n"
                                  "#define DECLARE_FRAG_COLOR out vec4 fragColor\n#define FRAG_COLOR fragColor\n"
                                  "#define SAMPLE_TEXTURE_2D texture\n";
// step picks the linear segment below 0.00313 and the power curve from there up, per channel. For
// example 0.002 becomes 0.02584, and 1.0 becomes 1.055 - 0.055 = 1.0.
const char kBlitProgramLinearToSRGB[] =
    "vec3 LinearToSRGB(vec3 c)\n{\n    return mix(c * 12.92, pow(c, vec3(0.41666)) * 1.055 - vec3(0.055), "
    "step(vec3(0.003130), c));\n}\n";
// The two placeholders take the version line and the macros, in that order, because #version must
// precede all other code.
const char kBlitProgramVertexFormat[] =
    "%s\n%s\nprecision highp float;\nATTRIBUTE_IN vec4 vertex;\nuniform vec4 uvOffsetAndScale;\nVARYING_OUT vec2 "
    "texCoord;\nvoid main()\n{\n    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n    texCoord = vertex.zw * "
    "uvOffsetAndScale.zw + uvOffsetAndScale.xy;\n}\n";
// Takes four strings in order: version, macros, the optional conversion function and the output
// expression. BuildSources must pass them in this order.
const char kBlitProgramFragmentFormat[] =
    "%s\n%s\nprecision mediump float;\nVARYING_IN vec2 texCoord;\n#ifdef DECLARE_FRAG_COLOR\n    "
    "DECLARE_FRAG_COLOR;\n#endif\nuniform sampler2D tex;\n%svoid main()\n{\n    vec4 c = SAMPLE_TEXTURE_2D(tex, "
    "texCoord);\n    FRAG_COLOR = %s;\n}\n";
}

void BlitProgramGLES::BuildSources(ContextLevel level, AlphaMode alphaMode, SRGBMode srgbMode,
                                   core::string& vertexSource, core::string& fragmentSource)
{
    // With no version line the compiler assumes GLSL ES 1.00, which is what the level 2.0 macros
    // are written for.
    const char* version = level == kGLES20 ? "" : GLES::IsESLevel(level) ? "#version 300 es" : "#version 150";
    const char* macros = level == kGLES20 ? kBlitProgramMacrosES2 : kBlitProgramMacros;
    const bool convert = srgbMode == kBlitLinearToSRGB;
    const bool keepAlpha = alphaMode == kBlitAlphaKeep;
    const char* output = convert ? (keepAlpha ? "vec4(LinearToSRGB(c.rgb), c.a)" : "vec4(LinearToSRGB(c.rgb), 1.0)")
                                 : (keepAlpha ? "c" : "vec4(c.rgb, 1.0)");
    vertexSource = FormatString(kBlitProgramVertexFormat, version, macros);
    fragmentSource =
        FormatString(kBlitProgramFragmentFormat, version, macros, convert ? kBlitProgramLinearToSRGB : "", output);
}

bool BlitProgramGLES::Create(ApiGLES& api, AlphaMode alphaMode, SRGBMode srgbMode)
{
    if (m_Built)
        return m_Program != 0;
    // Set before compiling, so a failed build is not retried on each call. Later calls ignore
    // their alpha and sRGB modes until Release or Forget resets the object.
    m_Built = true;
    core::string vertexSource, fragmentSource;
    BuildSources(api.GetContextLevel(), alphaMode, srgbMode, vertexSource, fragmentSource);
    GLuint vertex = api.CompileShader(0, vertexSource.c_str());
    GLuint fragment = api.CompileShader(4, fragmentSource.c_str());
    m_Program = api.CreateProgram(vertex, 0, 0, 0, fragment);
    // An attribute binding takes effect only at link time, so it must come before LinkProgram.
    // Slot 0 matches the vertex attribute set in Blit.
    api.glBindAttribLocation(m_Program, 0, "vertex");
    api.LinkProgram(m_Program);
    api.DeleteShader(vertex);
    api.DeleteShader(fragment);
    // Uniform locations exist only after linking. A missing uniform gives -1, which the glUniform
    // calls ignore.
    m_TextureLocation = api.glGetUniformLocation(m_Program, "tex");
    m_UVLocation = api.glGetUniformLocation(m_Program, "uvOffsetAndScale");
    return m_Program != 0;
}

void BlitProgramGLES::Blit(GfxDeviceGLES& device, TextureID texture, const float uv[4])
{
    ApiGLES& api = device.GetApi();
    // m_Blend doubles as the marker that the buffers and all four state objects have been made.
    if (m_Blend == nullptr)
    {
        // One triangle over the whole target: position in xy, texture coordinate in zw.
        const float triangle[12] = {-1.0f, -1.0f, 0.0f, 0.0f, 3.0f, -1.0f, 2.0f, 0.0f, -1.0f, 3.0f, 0.0f, 2.0f};
        // The corners reach 3 in position and 2 in texture coordinate, so at the right screen
        // edge, x = 1, the coordinate is exactly 1. The excess is clipped, and a single triangle
        // has no diagonal seam.
        const uint16_t indices[3] = {0, 1, 2};
        m_VertexBuffer = api.CreateBuffer(kGLESBufferArray, sizeof(triangle), triangle, GL_STATIC_DRAW);
        m_IndexBuffer = api.CreateBuffer(kGLESBufferElementArray, sizeof(indices), indices, GL_STATIC_DRAW);
        BlendStateDesc blend;
        // Gives every field not set below a defined value, padding included.
        std::memset(&blend, 0, sizeof(blend));
        blend.writeMask = 15;
        blend.srcColor = blend.srcAlpha = 1;
        const FlatDrawStates states = CreateFlatDrawStates(device, blend);
        m_Blend = states.blend;
        m_Depth = states.depth;
        m_Stencil = states.stencil;
        m_Raster = states.raster;
    }
    // Must precede the glUniform calls, which write to the current program.
    device.GetState().SetProgram(m_Program, false, 0);
    api.SetVertexAttribute(0, m_VertexBuffer, 0, 4, 0, 0, 0);
    api.BindElementBuffer(m_IndexBuffer);
    const TextureGLES* record = GLES::FindTexture(texture);
    // An unknown texture ID binds name 0 instead of stopping the draw.
    device.GetState().SetTextureUnit(record != nullptr ? record->name : 0, kTexDim2D, 0, DeviceStateGLES::kSamplerKindNone);
    api.glUniform1i(m_TextureLocation, 0);
    api.glUniform4fv(m_UVLocation, 1, uv);
    device.SetBlendState(m_Blend);
    device.SetDepthState(m_Depth);
    device.SetStencilState(m_Stencil, 0);
    device.SetRasterState(m_Raster);
    api.DrawElements(kPrimitiveTriangles, 0, 3, 0, 1);
    api.BindElementBuffer(0);
}

void BlitProgramGLES::BlitFull(GfxDeviceGLES& device, TextureID texture)
{
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    Blit(device, texture, uv);
}

void BlitProgramGLES::BlitRegion(GfxDeviceGLES& device, int32_t textureWidth, int32_t textureHeight,
                                 TextureID texture, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                                 int32_t sourceHeight, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Converts texels to an offset and a scale. In a 256 wide texture, sourceX 64 and sourceWidth
    // 128 give 0.25 and 0.5, so u runs from 0.25 to 0.75. The texture dimensions must not be zero.
    const float uv[4] = {(float)sourceX / (float)textureWidth, (float)sourceY / (float)textureHeight,
                         (float)sourceWidth / (float)textureWidth, (float)sourceHeight / (float)textureHeight};
    // Read before anything changes, so the caller's values can be put back. The program and the
    // fixed states that Blit sets are not restored.
    const bool scissor = device.IsScissorEnabled();
    const GfxRectInt scissorRect = device.GetScissorRect();
    const GfxRectInt viewport = device.GetViewport();
    device.SetViewport(GfxRectInt{x, y, width, height});
    device.DisableScissor();
    device.PrepareDraw();
    Blit(device, texture, uv);
    device.SetViewport(viewport);
    // Scissoring was switched off above, so it needs setting again only if it was on.
    if (scissor)
        device.SetScissorRect(scissorRect);
}

void BlitProgramGLES::Release(ApiGLES& api)
{
    // The GL objects go first, because the reset that follows discards their names.
    api.DeleteProgram(m_Program);
    api.DeleteBuffer(m_VertexBuffer);
    api.DeleteBuffer(m_IndexBuffer);
    *this = BlitProgramGLES();
}
