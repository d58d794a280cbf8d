#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"

#include "Runtime/Utilities/Logging.h"

namespace
{
const char kBlitProgramMacrosES2[] = "#define ATTRIBUTE_IN attribute\n#define VARYING_IN varying\n"
                                     "#define VARYING_OUT varying\n#define FRAG_COLOR gl_FragColor\n"
                                     "#define SAMPLE_TEXTURE_2D texture2D\n";
const char kBlitProgramMacros[] = "#define ATTRIBUTE_IN in\n#define VARYING_IN in\n#define VARYING_OUT out\n"
                                  "#define DECLARE_FRAG_COLOR out vec4 fragColor\n#define FRAG_COLOR fragColor\n"
                                  "#define SAMPLE_TEXTURE_2D texture\n";
const char kBlitProgramLinearToSRGB[] =
    "vec3 LinearToSRGB(vec3 c)\n{\n    return mix(c * 12.92, pow(c, vec3(0.41666)) * 1.055 - vec3(0.055), "
    "step(vec3(0.003130), c));\n}\n";
const char kBlitProgramVertexFormat[] =
    "%s\n%s\nprecision highp float;\nATTRIBUTE_IN vec4 vertex;\nuniform vec4 uvOffsetAndScale;\nVARYING_OUT vec2 "
    "texCoord;\nvoid main()\n{\n    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n    texCoord = vertex.zw * "
    "uvOffsetAndScale.zw + uvOffsetAndScale.xy;\n}\n";
const char kBlitProgramFragmentFormat[] =
    "%s\n%s\nprecision mediump float;\nVARYING_IN vec2 texCoord;\n#ifdef DECLARE_FRAG_COLOR\n    "
    "DECLARE_FRAG_COLOR;\n#endif\nuniform sampler2D tex;\n%svoid main()\n{\n    vec4 c = SAMPLE_TEXTURE_2D(tex, "
    "texCoord);\n    FRAG_COLOR = %s;\n}\n";
}

void BlitProgramGLES::BuildSources(ContextLevel level, AlphaMode alphaMode, SRGBMode srgbMode,
                                   core::string& vertexSource, core::string& fragmentSource)
{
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

bool BlitProgramGLES::Create(const ApiGLES& api, AlphaMode alphaMode, SRGBMode srgbMode)
{
    if (m_Built)
        return m_Program != 0;
    m_Built = true;
    core::string vertexSource, fragmentSource;
    BuildSources(api.GetContextLevel(), alphaMode, srgbMode, vertexSource, fragmentSource);
    GLuint vertex = api.CompileShader(0, vertexSource.c_str());
    GLuint fragment = api.CompileShader(4, fragmentSource.c_str());
    m_Program = api.CreateProgram(vertex, 0, 0, 0, fragment);
    api.glBindAttribLocation(m_Program, 0, "vertex");
    api.LinkProgram(m_Program);
    api.DeleteShader(vertex);
    api.DeleteShader(fragment);
    m_TextureLocation = api.glGetUniformLocation(m_Program, "tex");
    m_UVLocation = api.glGetUniformLocation(m_Program, "uvOffsetAndScale");
    return m_Program != 0;
}

void BlitProgramGLES::Release(const ApiGLES& api)
{
    if (m_Program != 0)
        api.glDeleteProgram(m_Program);
    *this = BlitProgramGLES();
}
