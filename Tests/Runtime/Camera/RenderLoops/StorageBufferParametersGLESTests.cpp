// A material's compute buffer read by a fragment shader on a compute-capable GLES device: the
// buffer set on the material reaches the storage binding the program reflected, and the quad
// takes the colour stored in it.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include "Runtime/GfxDevice/GfxDeviceCompute.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"

namespace forwardlooptest
{
namespace
{
const char kColorFromBufferSource[] =
    "#version 310 es\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 vorna_ObjectToWorld;\nuniform mat4 vorna_MatrixVP;\n"
    "void main() { gl_Position = vorna_MatrixVP * (vorna_ObjectToWorld * in_POSITION0); }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "layout(std430, binding = 1) readonly buffer _Colors { vec4 colors[]; };\n"
    "out vec4 color;\nvoid main() { color = colors[1]; }\n"
    "#endif\n";

class StorageBufferGLESTest : public ForwardLoopGLESTest
{
protected:
    void SetUp() override
    {
        m_ShellAPI = 4;
        ForwardLoopGLESTest::SetUp();
    }
};

TEST_F(StorageBufferGLESTest, AMaterialsComputeBufferIsReadByItsFragmentShader)
{
    GfxDevice& device = *CurrentGfxDevice();
    GfxDeviceCompute* compute = device.GetCompute();
    ASSERT_NE(nullptr, compute);
    const uint32_t id = device.NewComputeBufferId();
    const float colors[8] = {1, 0, 0, 1, 0.0f, 0.5f, 1.0f, 1.0f};
    compute->NewComputeBuffer(id, 2, 16, colors, 0);
    Material& material = NewMaterial(NewShader({{kColorFromBufferSource, Lumisyn::kLightModeAlways, false}}), nullptr,
                                     Vector4f(1, 1, 1, 1));
    material.SetBuffer(ShaderPropertyName::Find("_Colors"), int32_t(id));
    NewQuad(material, -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    Camera& camera = NewCamera();
    RenderCamera(camera);
    const Pixel centre = At(ReadBackFrame("StorageBufferColor"), 32, 32);
    EXPECT_EQ(0, centre[0]);
    EXPECT_NEAR(128, centre[1], 1);
    EXPECT_EQ(255, centre[2]);
    compute->DeleteComputeBuffer(id);
    device.ReleaseComputeBufferId(id);
}
} // namespace
} // namespace forwardlooptest
