/*
 * Draws the quads gathered by CollectShellViewQuads as textured triangles into the bound frame
 * buffer, with one program whose GL objects live in s_Drawing. Prepare builds those objects on the
 * first draw and again when the device or its native context changes; ReleaseShellViewDrawingGLES
 * deletes them and has to run while the context still exists. State is set through the device
 * where it keeps a record, and the bindings are marked changed afterwards, so that the engine's
 * next draw does not rely on stale values. PresentShellViewsOnlyGLES puts the same draw between a
 * clear and a swap.
 */
#include "Classes/Views/ShellViewDrawingGLES.h"

#include <cstring>
#include <vector>

#include "Classes/Displays/ScreenRecordingCaptureGLES.h"
#include "Classes/Views/ShellViewQuads.h"
#include "Classes/Views/ShellViews.h"
#include "Platform/Shell/ShellGLES.h"
#include "Runtime/GfxDevice/FlatDrawStates.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/ShellSurfacesGLES.h"
#include "Runtime/GfxDevice/opengles/StateObjectsGLES.h"
#include "Runtime/Utilities/Logging.h"

namespace shellviewdrawing
{
// The shader bodies are shared between dialects through these macros. DECLARE_FRAG_COLOR stays
// undefined here, so the fragment source skips its output declaration: gl_FragColor is built into
// ES 2.0.
const char kMacrosES2[] = "#define ATTRIBUTE_IN attribute\n#define VARYING_IN varying\n#define VARYING_OUT varying\n"
                          "#define FRAG_COLOR gl_FragColor\n#define SAMPLE texture2D\n";
const char kMacros[] = "#define ATTRIBUTE_IN in\n#define VARYING_IN in\n#define VARYING_OUT out\n"
                       "#define DECLARE_FRAG_COLOR out vec4 fragColor\n#define FRAG_COLOR fragColor\n#define SAMPLE texture\n";
// The first %s takes the version line, which GLSL wants ahead of the code, and the second the
// macros. One vec4 carries the clip-space position in xy and the texture coordinate in zw.
const char kVertex[] = "%s\n%s\nprecision highp float;\nATTRIBUTE_IN vec4 vertex;\nVARYING_OUT vec2 uv;\n"
                       "void main()\n{\n    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n    uv = vertex.zw;\n}\n";
// The tint multiplies the sample, so one program serves both cases: a white texture yields the
// plain tint, and a tint of 1, 1, 1, 0.5 shows an image at half strength.
const char kFragment[] = "%s\n%s\nprecision mediump float;\nVARYING_IN vec2 uv;\n#ifdef DECLARE_FRAG_COLOR\nDECLARE_FRAG_COLOR;\n#endif\n"
                         "uniform sampler2D tex;\nuniform vec4 tint;\nvoid main()\n{\n    FRAG_COLOR = SAMPLE(tex, uv) * tint;\n}\n";

// Everything here belongs to one context. A program of 0 means the set has not been built, and
// assigning a fresh Drawing forgets the names without deleting them.
struct Drawing
{
    GfxDeviceGLES* device = nullptr;
    uint64_t context = 0;
    GLuint program = 0;
    GLint textureLocation = -1;
    GLint tintLocation = -1;
    GLuint vertexBuffer = 0;
    GLuint white = 0;
    const DeviceBlendState* blend = nullptr;
    const DeviceDepthState* depth = nullptr;
    const DeviceStencilState* stencil = nullptr;
    const DeviceRasterState* raster = nullptr;
    ShellViewImageTextures<GLuint> images;
    // This frame's vertices, four floats each, six a quad.
    std::vector<float> vertices;
};

Drawing s_Drawing;

GLuint MakeTexture(GfxDeviceGLES& device, int32_t width, int32_t height, const uint8_t* rgba)
{
    ApiGLES& api = device.GetApi();
    GLuint name = 0;
    api.glGenTextures(1, &name);
    // Bound through the device's record of unit 0, which its own draws trust.
    device.GetState().SetTextureUnit(name, kTexDim2D, 0, DeviceStateGLES::kSamplerKindNone);
    // GL's default minifying filter expects mipmaps, and this texture has one level; without a
    // plain filter it would be incomplete and sample as black.
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps the opposite edge from bleeding in under linear filtering, and ES 2.0
    // requires it for sizes that are not powers of two.
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Under the device's unpack alignment of 1, which its uploads of rows of any length rely on
    // (a font's glyphs): RGBA rows are whole words, so they read the same under it.
    api.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

bool Prepare(GfxDeviceGLES& device)
{
    Drawing& d = s_Drawing;
    // The context is compared too, so one device object with a new native context also starts
    // over. The old names are dropped rather than deleted, as the same numbers may name other
    // objects in the new context.
    if (d.device != &device || d.context != device.GetApi().GetNativeContext())
    {
        // Another device's objects belong to a context that is gone.
        d = Drawing();
        d.device = &device;
        d.context = device.GetApi().GetNativeContext();
    }
    if (d.program != 0)
        return true;
    ApiGLES& api = device.GetApi();
    const ContextLevel level = api.GetContextLevel();
    const char* version = level == kGLES20 ? "" : GLES::IsESLevel(level) ? "#version 300 es" : "#version 150";
    const char* macros = level == kGLES20 ? kMacrosES2 : kMacros;
    const core::string vertexSource = FormatString(kVertex, version, macros);
    const core::string fragmentSource = FormatString(kFragment, version, macros);
    GLuint vertex = api.CompileShader(0, vertexSource.c_str());
    GLuint fragment = api.CompileShader(4, fragmentSource.c_str());
    d.program = api.CreateProgram(vertex, 0, 0, 0, fragment);
    // A bound location takes effect at the next link, so this comes before LinkProgram.
    // DrawShellViewsGLES feeds its vertices to attribute 0.
    api.glBindAttribLocation(d.program, 0, "vertex");
    api.LinkProgram(d.program);
    api.DeleteShader(vertex);
    api.DeleteShader(fragment);
    if (!api.CheckProgram(d.program))
    {
        LogMessage("The shell's view program did not link", 0, __FILE__, __LINE__, kLogModeError);
        d.program = 0;
        return false;
    }
    d.textureLocation = api.glGetUniformLocation(d.program, "tex");
    d.tintLocation = api.glGetUniformLocation(d.program, "tint");
    d.vertexBuffer = api.CreateBuffer(kGLESBufferArray, 0, nullptr, GL_DYNAMIC_DRAW);
    const uint8_t white[4] = {255, 255, 255, 255};
    d.white = MakeTexture(device, 1, 1, white);
    BlendStateDesc blend;
    std::memset(&blend, 0, sizeof(blend));
    blend.writeMask = 15;
    // Straight alpha over the frame: colour by source alpha, alpha accumulated.
    blend.srcColor = 5;
    blend.dstColor = 10;
    blend.srcAlpha = 1;
    blend.dstAlpha = 10;
    const FlatDrawStates states = CreateFlatDrawStates(device, blend);
    d.blend = states.blend;
    d.depth = states.depth;
    d.stencil = states.stencil;
    d.raster = states.raster;
    return true;
}

// The device's unit records forget the name before GL does.
void DeleteViewTexture(GLuint& name)
{
    s_Drawing.device->GetState().ForgetTexture(name);
    s_Drawing.device->GetApi().DeleteTexture(name);
}

GLuint TextureOf(const ShellImagePtr& image)
{
    // A quad without an image is a plain colour; white times the tint leaves the tint as it is.
    if (image == nullptr)
        return s_Drawing.white;
    return s_Drawing.images.Get(
        image, [](const ShellImage& made) { return MakeTexture(*s_Drawing.device, made.width, made.height, made.rgba.data()); },
        DeleteViewTexture);
}
}

void DrawShellViewsGLES(GfxDeviceGLES& device, int32_t pixelWidth, int32_t pixelHeight, double pointWidth, double pointHeight)
{
    using namespace shellviewdrawing;
    // The list belongs to the collector and holds until the next collection. Collecting comes
    // first, so nothing is built while there are no views to draw.
    const std::vector<ShellViewQuad>& quads = CollectShellViewQuads(pixelWidth, pixelHeight, pointWidth, pointHeight);
    if (quads.empty() || !Prepare(device))
        return;
    ApiGLES& api = device.GetApi();
    s_Drawing.vertices.clear();
    // Six vertices of four floats make 24 a quad. Quad 2 therefore starts at float 48, which is
    // vertex 12, matching the i * 6 of the draw below.
    for (const ShellViewQuad& quad : quads)
        s_Drawing.vertices.insert(s_Drawing.vertices.end(), &quad.vertices[0][0], &quad.vertices[0][0] + 24);
    api.BufferData(s_Drawing.vertexBuffer, kGLESBufferArray, GLsizeiptr(s_Drawing.vertices.size() * sizeof(float)),
                   s_Drawing.vertices.data(), GL_DYNAMIC_DRAW);
    // The views may cover the whole target, so the engine's scissor is lifted for them and put
    // back at the end.
    const bool scissor = device.IsScissorEnabled();
    device.DisableScissor();
    api.glViewport(0, 0, pixelWidth, pixelHeight);
    device.GetState().SetProgram(s_Drawing.program, false, 0);
    api.SetVertexAttribute(0, s_Drawing.vertexBuffer, 0, 4, 0, 0, 0);
    device.SetBlendState(s_Drawing.blend);
    device.SetDepthState(s_Drawing.depth);
    device.SetStencilState(s_Drawing.stencil, 0);
    device.SetRasterState(s_Drawing.raster);
    // The sampler reads unit 0, the one each quad's texture is bound to in the loop.
    api.glUniform1i(s_Drawing.textureLocation, 0);
    // One draw a quad, in collection order: the blending makes later quads cover earlier ones, so
    // they cannot be regrouped by texture.
    for (size_t i = 0; i < quads.size(); ++i)
    {
        device.GetState().SetTextureUnit(TextureOf(quads[i].image), kTexDim2D, 0, DeviceStateGLES::kSamplerKindNone);
        api.glUniform4fv(s_Drawing.tintLocation, 1, quads[i].tint);
        api.DrawArrays(kPrimitiveTriangles, int32_t(i * 6), 6, 1);
    }
    // After the loop, when the images of this frame have been asked for; earlier, one still needed
    // could count as unused.
    s_Drawing.images.ForgetUnused(DeleteViewTexture);
    if (scissor)
        device.SetScissorRect(device.GetScissorRect());
    // The viewport was set behind the frame-buffer cache.
    GLES::MarkShellBindingsChanged();
}

void PresentShellViewsOnlyGLES()
{
    GfxDeviceGLES* device = GLES::GetShellSurfaceDevice();
    const ShellSize screen = GetShellMainScreenPoints();
    if (device == nullptr || GetShellGLESContextAPI() == 0)
        return;
    // A render thread hands the context over for the while.
    GfxDeviceContextScope ownership;
    ApiGLES& api = device->GetApi();
    const int32_t width = GetShellGLESDrawableWidth(), height = GetShellGLESDrawableHeight();
    GLES::BindShellFramebuffer(0, GetShellGLESHostFramebuffer());
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // GL clips clears to the scissor, so it is lifted for the black to reach the whole buffer. It
    // is restored before DrawShellViewsGLES, which saves and restores it for itself.
    const bool scissor = device->IsScissorEnabled();
    device->DisableScissor();
    api.glViewport(0, 0, width, height);
    api.Clear(GL_COLOR_BUFFER_BIT, black, false, 0, 1.0f);
    if (scissor)
        device->SetScissorRect(device->GetScissorRect());
    DrawShellViewsGLES(*device, width, height, screen.width, screen.height);
    // Read before the swap, after which the back buffer's contents may be undefined.
    CaptureRecordedFrameGLES(api, width, height);
    SwapShellGLESBuffers();
    GLES::MarkShellBindingsChanged();
}

void ReleaseShellViewDrawingGLES()
{
    using namespace shellviewdrawing;
    // The white texture and the vertex buffer are made after the program links, so a program of 0
    // means there is nothing to delete.
    if (s_Drawing.device != nullptr && s_Drawing.program != 0)
    {
        ApiGLES& api = s_Drawing.device->GetApi();
        s_Drawing.images.ReleaseAll(DeleteViewTexture);
        DeleteViewTexture(s_Drawing.white);
        api.DeleteBuffer(s_Drawing.vertexBuffer);
        api.DeleteProgram(s_Drawing.program);
    }
    // Leaves no names behind: a second release does nothing, and a later draw builds the set anew.
    s_Drawing = Drawing();
}
