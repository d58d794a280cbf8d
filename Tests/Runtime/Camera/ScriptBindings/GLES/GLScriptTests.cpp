// VornaEngine.GL and VornaEngine.Gizmos from scripts: a quad over the left half of a 64 x 64
// target on the GLES device inside PushMatrix / LoadOrtho / PopMatrix with the matrices put back,
// the primitive modes, the matrix stacks' limits, the clears' flags and depth, the device's
// projection, and gizmos that leave the device alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Camera/Cameras/MatrixStack.h"
#include "Runtime/GfxDevice/ImmediateModeData.h"
#include "Runtime/Shaders/ShaderLastSetPass.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Gizmos.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/Runtime/Mesh/opengles/MeshGLESFixture.h"

namespace
{
using VornaEngine::GL;
using meshglestest::kBlack;
using meshglestest::kErrorSource;
using meshglestest::kMagenta;

// Collects log messages while it is in scope. It registers its own address with the callback and
// removes the same pair in the destructor, so an instance must stay where it was created.
class GLLog
{
public:
    GLLog() { RegisterLogMessageCallback(&Record, this); }
    ~GLLog() { UnregisterLogMessageCallback(&Record, this); }
    std::vector<std::string> messages;

private:
    static void Record(const void* self, const char* message, const char*, LogType, bool)
    {
        // The callback hands the registered pointer back as const. The object behind it is not
        // const, so casting that away to append is valid.
        static_cast<GLLog*>(const_cast<void*>(self))->messages.push_back(message);
    }
};

// Exact comparison without tolerance: a matrix that was saved and put back must come back
// unchanged, not merely close.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.m_Data[i] != b.m_Data[i])
            return false;
    return true;
}

// Scripts' pushes leave their matrices in the stacks' slots: each test starts and ends on fresh ones.
void ResetGLMatrixStacks()
{
    // The stacks are reached through a global getter and outlive a test, so all three kinds are
    // reset.
    for (const GLMatrixStackKind kind : {kGLMatrixStackWorld, kGLMatrixStackView, kGLMatrixStackProjection})
        GetGLMatrixStack(kind).Reset();
}

Matrix4x4f Scaled(float x, float y, float z)
{
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(x, y, z));
    return matrix;
}

class GLScriptGLESTest : public meshglestest::MeshGLESTest
{
protected:
    void SetUp() override
    {
        MeshGLESTest::SetUp();
        ResetGLMatrixStacks();
    }
    void TearDown() override
    {
        // The record may point at a program this test used, so it is cleared before the base
        // fixture tears down.
        GetShaderLastSetPass() = ShaderLastSetPass();
        ResetGLMatrixStacks();
        MeshGLESTest::TearDown();
    }
    // The pass a script would have set, as the last-set-pass record holds it.
    void SetPass(const char* source)
    {
        // Stores only an address, so what UseProgram returns has to stay alive for as long as
        // draws read this record.
        GetShaderLastSetPass().channels = &UseProgram(source);
    }
};

// The recording device as the current one, for the calls themselves.
class GLScriptRecordingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Kept so that TearDown can make it current again. m_Device is a member and dies after
        // TearDown, by which time it is no longer the installed device.
        m_Previous = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(&m_Device);
        // Gives each test a known view to start from.
        m_Device.SetViewMatrix(Matrix4x4f::identity);
        ResetGLMatrixStacks();
    }
    void TearDown() override
    {
        ResetGLMatrixStacks();
        InstallGfxDevice(m_Previous);
    }

    std::vector<std::string> Clears() const { return CallsStartingWith(m_Device.calls, "Clear "); }

    RecordingGfxDevice m_Device;
    GfxDevice* m_Previous = nullptr;
};
}

TEST_F(GLScriptGLESTest, AQuadOverTheLeftHalfInsidePushLoadOrthoPopAndTheMatricesComeBack)
{
    // Three different scales, so a matrix restored into the wrong slot is noticed.
    const Matrix4x4f view = Scaled(2, 3, 4);
    const Matrix4x4f world = Scaled(5, 6, 7);
    const Matrix4x4f projection = Scaled(0.5f, 0.25f, 1);
    Device().SetProjectionMatrix(projection);
    Device().SetViewMatrix(view);
    Device().SetWorldMatrix(world);
    // Read back from the device and used for the comparison below, as the device may hold the
    // projection in a form other than the one it was given.
    const Matrix4x4f deviceProjection = Device().GetProjectionMatrix();

    GL::PushMatrix();
    GL::LoadOrtho();
    // LoadOrtho replaces the view along with the projection, so the push has to come before it.
    EXPECT_TRUE(SameMatrix(Device().GetViewMatrix(), Matrix4x4f::identity));
    // The pass has to be set before the vertices are drawn, as the immediate draw takes its
    // channels from the last-set-pass record.
    SetPass(kErrorSource);
    // The vertices are in the 0 to 1 space of LoadOrtho: x up to 0.5 covers pixel columns 0 to 31
    // of 64.
    GL::BeginPrimitives(GL::kQuads);
    GL::Vertex3(0.0f, 0.0f, 0.0f);
    GL::Vertex3(0.0f, 1.0f, 0.0f);
    GL::Vertex3(0.5f, 1.0f, 0.0f);
    GL::Vertex3(0.5f, 0.0f, 0.0f);
    GL::End();
    GL::PopMatrix();
    ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError());

    // Columns 2 and 30 lie inside the quad, 34 and 62 outside. The rows sample the bottom, middle
    // and top, staying clear of the edges.
    for (const int32_t y : {2, 32, 61})
    {
        EXPECT_EQ(kMagenta, Read(2, y)) << y;
        EXPECT_EQ(kMagenta, Read(30, y)) << y;
        EXPECT_EQ(kBlack, Read(34, y)) << y;
        EXPECT_EQ(kBlack, Read(62, y)) << y;
    }
    EXPECT_TRUE(SameMatrix(Device().GetViewMatrix(), view));
    EXPECT_TRUE(SameMatrix(Device().GetWorldMatrix(), world));
    EXPECT_TRUE(SameMatrix(Device().GetProjectionMatrix(), deviceProjection));
}

TEST_F(GLScriptGLESTest, OnlyLinesTrianglesStripsAndQuadsBegin)
{
    SetPass(kErrorSource);
    struct Case
    {
        int32_t mode;
        int32_t primitive;
    };
    // Pairs each mode number with the primitive it must start, where -1 means the call has to
    // throw. The range runs one past the highest valid mode and one below zero.
    for (const Case c : {Case{0, -1}, Case{1, kPrimitiveLines}, Case{2, -1}, Case{3, -1}, Case{4, kPrimitiveTriangles},
                         Case{5, kPrimitiveTriangleStrip}, Case{6, -1}, Case{7, kPrimitiveQuads}, Case{8, -1}, Case{-1, -1}})
    {
        if (c.primitive < 0)
        {
            try
            {
                GL::BeginPrimitives(c.mode);
                ADD_FAILURE() << c.mode << " began";
            }
            catch (const Managed::Thrown<System::Exception>& thrown)
            {
                EXPECT_EQ(std::string(thrown.what()), "VornaEngine.VornaException: Invalid mode for GL.Begin") << c.mode;
            }
            // A rejected mode must leave no batch open, which the null write pointer shows.
            EXPECT_EQ(nullptr, Device().GetImmediateData()->writePointer) << c.mode;
            continue;
        }
        GL::BeginPrimitives(c.mode);
        EXPECT_EQ(c.primitive, Device().GetImmediateData()->mode) << c.mode;
        EXPECT_NE(nullptr, Device().GetImmediateData()->writePointer) << c.mode;
        // Ends the batch before the next mode, so the null check above does not see a pointer from
        // an earlier case.
        GL::End();
    }
    // Units outside 0..3 leave the coordinates alone; the rest take (x, y, 0).
    GL::BeginPrimitives(GL::kTriangles);
    GL::MultiTexCoord2(2, 0.25f, 0.5f);
    GL::MultiTexCoord2(-1, 9.0f, 9.0f);
    GL::MultiTexCoord2(4, 9.0f, 9.0f);
    GL::TexCoord2(0.75f, 1.0f);
    // A reference to the live state, so the checks below see each later call take effect.
    const ImmediateModeData& data = *Device().GetImmediateData();
    // TexCoord2 writes more than unit 0: units 3 and 1 both show 0.75.
    EXPECT_EQ(0.75f, data.current.texCoords[3][0]);
    // Set again because TexCoord2 has just overwritten unit 2. Afterwards only unit 2 differs, and
    // unit 1 still holds 0.75.
    GL::MultiTexCoord2(2, 0.25f, 0.5f);
    EXPECT_EQ(0.25f, data.current.texCoords[2][0]);
    EXPECT_EQ(0.5f, data.current.texCoords[2][1]);
    EXPECT_EQ(0.0f, data.current.texCoords[2][2]);
    EXPECT_EQ(0.75f, data.current.texCoords[1][0]);
    GL::End();
}

TEST_F(GLScriptRecordingTest, TheStacksHoldFifteenAndAnUnmatchedPopStillLoadsTheTops)
{
    const Matrix4x4f view = Scaled(2, 2, 2);
    m_Device.SetViewMatrix(view);
    {
        GLLog log;
        GL::PopMatrix();
        // One message for each of the world, view and projection stacks.
        EXPECT_EQ(log.messages, std::vector<std::string>(3, "Matrix stack empty"));
    }
    // The tops are the identities the stacks start with.
    EXPECT_TRUE(SameMatrix(m_Device.GetViewMatrix(), Matrix4x4f::identity));

    // A stack starts at depth 1, its identity, and takes fifteen pushes on top of that. The
    // sixteenth is refused by all three stacks.
    for (int i = 0; i < 15; ++i)
        GL::PushMatrix();
    {
        GLLog log;
        GL::PushMatrix();
        EXPECT_EQ(log.messages, std::vector<std::string>(3, "Matrix stack full depth reached"));
    }
    // Fifteen pops bring the depth back to 1, which shows that the refused push added nothing.
    for (int i = 0; i < 15; ++i)
        GL::PopMatrix();
    EXPECT_EQ(1, GetGLMatrixStack(kGLMatrixStackView).GetDepth());

    // Push A, push B, pop gives B, pop gives A.
    m_Device.SetViewMatrix(view);
    GL::PushMatrix();
    m_Device.SetViewMatrix(Scaled(3, 3, 3));
    GL::PushMatrix();
    // Changes the current view without touching the stack, so the next pop has something to
    // restore.
    GL::LoadIdentity();
    GL::PopMatrix();
    EXPECT_TRUE(SameMatrix(m_Device.GetViewMatrix(), Scaled(3, 3, 3)));
    GL::PopMatrix();
    EXPECT_TRUE(SameMatrix(m_Device.GetViewMatrix(), view));
}

namespace
{
// Records each clear's depth value beside its flags.
class DepthRecordingDevice : public RecordingGfxDevice
{
public:
    void Clear(GfxClearFlags flags, const float color[4], float depth, int32_t stencil) override
    {
        // Depth is noted here, and the call is then forwarded so the base class still records its
        // own text.
        depths.push_back(depth);
        RecordingGfxDevice::Clear(flags, color, depth, stencil);
    }
    std::vector<float> depths;
};
}

TEST(GLScriptClears, DepthClearsTakeStencilAlongAndTheShortFormClearsToOne)
{
    DepthRecordingDevice device;
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(&device);
    const VornaEngine::Color red{1, 0, 0, 1};
    // The first flag asks for depth and the second for colour. Depth alone gives 6, as stencil
    // goes with it, both give 7, and colour alone gives 1.
    GL::ClearWithDepth(true, false, red, 0.25f);
    GL::ClearWithDepthInternal(true, true, red, 0.5f);
    GL::ClearWithDepth(false, true, red, 0.75f);
    // This form takes no depth argument, so the recorded 1.0 is the default it supplies.
    GL::Internal_Clear(true, false, red);
    std::vector<std::string> clears;
    // Searching backwards from position 0 can match only at the start, so this keeps the calls
    // that begin with the prefix.
    for (const std::string& call : device.calls)
        if (call.rfind("Clear ", 0) == 0)
            clears.push_back(call);
    EXPECT_EQ(clears, (std::vector<std::string>{"Clear 6 0", "Clear 7 0", "Clear 1 0", "Clear 6 0"}));
    EXPECT_EQ(device.depths, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    // The device is a local, so the previous one goes back before it is destroyed. The checks
    // above do not stop the test when they fail, so this line is still reached.
    InstallGfxDevice(previous);
}

TEST(GLScriptProjection, TheDeviceProjectionFlipsAndRemapsDepthOutsideGLClipSpace)
{
    VornaEngine::Matrix4x4 projection{};
    // Treats the matrix as 16 floats in a row, column by column. Filling it with 1 to 16 gives
    // every element its own value.
    float* m = &projection.m00;
    for (int i = 0; i < 16; ++i)
        m[i] = float(i + 1);
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    for (const bool glClipSpace : {true, false})
    {
        RecordingGfxDeviceOptions options;
        options.openGLClipSpace = glClipSpace;
        RecordingGfxDevice device(options);
        InstallGfxDevice(&device);
        for (const bool intoTexture : {false, true})
        {
            const VornaEngine::Matrix4x4 result = GL::GetGPUProjectionMatrix(projection, intoTexture);
            const float* r = &result.m00;
            for (int column = 0; column < 4; ++column)
            {
                const int at = column * 4;
                // Row 1 is negated only when both hold: the device is outside GL clip space and
                // the target is a texture.
                const float row1 = glClipSpace || !intoTexture ? m[at + 1] : -m[at + 1];
                // Maps depth from -w..w to 0..w by z' = 0.5 z + 0.5 w. In column 0, z is 3 and w
                // is 4, giving 3.5.
                const float row2 = glClipSpace ? m[at + 2] : 0.5f * m[at + 2] + 0.5f * m[at + 3];
                EXPECT_EQ(m[at], r[at]) << glClipSpace << intoTexture << column;
                EXPECT_EQ(row1, r[at + 1]) << glClipSpace << intoTexture << column;
                EXPECT_EQ(row2, r[at + 2]) << glClipSpace << intoTexture << column;
                EXPECT_EQ(m[at + 3], r[at + 3]) << glClipSpace << intoTexture << column;
            }
        }
        // Restored inside the loop, because the device ends with each iteration.
        InstallGfxDevice(previous);
    }
}

TEST_F(GLScriptRecordingTest, LoadsAndGizmosDoWhatTheySayAndNoMore)
{
    const Matrix4x4f world = Scaled(4, 4, 4);
    m_Device.SetWorldMatrix(world);
    // Drops the calls made during set-up, so the empty list below speaks for the gizmos alone.
    m_Device.ClearCalls();
    VornaEngine::Gizmos::SetColor(VornaEngine::Color{1, 0, 0, 1});
    VornaEngine::Gizmos::DrawLine(VornaEngine::Vector3{0, 0, 0}, VornaEngine::Vector3{1, 1, 1});
    VornaEngine::Gizmos::DrawWireSphere(VornaEngine::Vector3{0, 0, 0}, 2.0f);
    VornaEngine::Gizmos::DrawSphere(VornaEngine::Vector3{0, 0, 0}, 2.0f);
    EXPECT_TRUE(m_Device.calls.empty());
    EXPECT_TRUE(SameMatrix(m_Device.GetWorldMatrix(), world));

    VornaEngine::Matrix4x4 projection{};
    projection.m00 = projection.m11 = projection.m22 = projection.m33 = 0.5f;
    GL::LoadProjectionMatrix(projection);
    EXPECT_EQ(0.5f, m_Device.GetProjectionMatrix().m_Data[0]);
    // The view is still the identity from SetUp, so view times projection equals the projection.
    // This shows that loading it updates the combined matrix too.
    EXPECT_EQ(0.5f, m_Device.GetBuiltinParamValues().matrices[kShaderMatViewProj].m_Data[0]);
    // Resets the world matrix as well as the view; the world held a scale of 4 until now.
    GL::LoadIdentity();
    EXPECT_TRUE(SameMatrix(m_Device.GetViewMatrix(), Matrix4x4f::identity));
    EXPECT_TRUE(SameMatrix(m_Device.GetWorldMatrix(), Matrix4x4f::identity));
    GL::LoadOrtho();
    Matrix4x4f ortho;
    // The volume LoadOrtho has to produce: x and y from 0 to 1, depth from -1 to 100.
    ortho.SetOrtho(0, 1, 0, 1, -1, 100);
    EXPECT_TRUE(SameMatrix(m_Device.GetProjectionMatrix(), ortho));
    GL::Flush();
}
