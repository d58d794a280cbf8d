// VornaEngine.Graphics from scripts on the GLES device: DrawMeshNow draws the cube only after a
// scripted pass whose shader lives, with the view put back; render targets are checked in order
// (a released or destroyed texture's buffer is a bad one) and bound with their pending actions;
// random-write targets check their buffer first; blits with materials check their arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderLastSetPass.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Graphics/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Runtime/Mesh/MeshTestSupport.h"
#include "Tests/Runtime/Mesh/opengles/MeshGLESFixture.h"

namespace
{
using VornaEngine::Graphics;
using meshglestest::kBlack;
using meshglestest::kErrorSource;
using meshglestest::kMagenta;

// Collects the log messages sent while it is in scope. It registers its own address, so the object
// has to stay where it was built until its destructor unregisters the same function and pointer
// pair. The log type is ignored, so comparing messages with a one-element list also shows that
// nothing else was logged in that scope.
class GraphicsLog
{
public:
    GraphicsLog() { RegisterLogMessageCallback(&Record, this); }
    ~GraphicsLog() { UnregisterLogMessageCallback(&Record, this); }
    std::vector<std::string> messages;

private:
    // A static function, because the log takes a plain function with a user pointer. The
    // const_cast is legal since the registered GraphicsLog objects are not const themselves.
    static void Record(const void* self, const char* message, const char*, LogType, bool)
    {
        static_cast<GraphicsLog*>(const_cast<void*>(self))->messages.push_back(message);
    }
};

// Runs the action and turns the managed exception of the named type into its text, so a test can
// compare it with a string. Any exception the handler does not match passes through and fails the
// test. The closing marker differs from the exception texts, so a call that raises nothing cannot
// pass an equality check.
template<class Exception, class Action>
std::string GraphicsRaised(Action action)
{
    try
    {
        action();
    }
    catch (const Managed::Thrown<Exception>& thrown)
    {
        return thrown.what();
    }
    return "<nothing raised>";
}

class GraphicsScriptGLESTest : public meshglestest::MeshGLESTest
{
protected:
    // Order matters: the last set pass is global and may still name a test's shader and program,
    // and an active render texture must be unbound before it is destroyed. A test may already have
    // destroyed some objects, so each stored pointer is compared with what its ID resolves to now;
    // the object itself is not read until that matches.
    void TearDown() override
    {
        GetShaderLastSetPass() = ShaderLastSetPass();
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        for (size_t i = 0; i < m_Objects.size(); ++i)
            if (Object::IDToPointer(m_IDs[i]) == m_Objects[i])
                DestroySingleObject(m_Objects[i]);
        MeshGLESTest::TearDown();
    }
    // Makes a native object and records it for TearDown. It does not call AwakeFromLoad, so a
    // class that needs waking gets that from the caller, as NewTexture does.
    template<class T>
    T& Produce()
    {
        T& object = *static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(&object);
        m_IDs.push_back(object.GetInstanceID());
        return object;
    }
    // Gives a square render texture whose surfaces exist already, which the tests need to obtain
    // its buffers. The size is set before Create. The check on Create is not fatal, so a failure
    // is reported and the texture is still returned.
    RenderTexture& NewTexture(int32_t size)
    {
        RenderTexture& texture = Produce<RenderTexture>();
        texture.Reset();
        texture.SetWidth(size);
        texture.SetHeight(size);
        texture.AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        EXPECT_TRUE(texture.Create());
        return texture;
    }
    // The cast is unchecked, so the caller must name the scripting class that matches the native
    // object. Inside this template the parameter hides the Managed namespace.
    template<class Managed>
    Managed* Wrap(Object& object)
    {
        return static_cast<Managed*>(GetOrCreateScriptingWrapper(&object));
    }

    // Parallel lists: m_IDs[i] is the ID of m_Objects[i], read while the object was alive. Produce
    // must append to both.
    std::vector<Object*> m_Objects;
    std::vector<int32_t> m_IDs;
};

VornaEngine::Matrix4x4 Identity()
{
    // The empty braces zero all the elements, so only the diagonal has to be set.
    VornaEngine::Matrix4x4 matrix{};
    matrix.m00 = matrix.m11 = matrix.m22 = matrix.m33 = 1.0f;
    return matrix;
}
}

TEST_F(GraphicsScriptGLESTest, DrawMeshNowDrawsTheCubeOnlyAfterAScriptedPassWithALiveShader)
{
    meshtest::ScopedMesh cube;
    meshglestest::MakeCube(*cube);
    VornaEngine::Mesh* mesh = Wrap<VornaEngine::Mesh>(*cube);
    // Needed only as a living instance for the pass record to name; the drawing itself uses the
    // program from UseProgram.
    Shader& shader = Produce<Shader>();
    {
        GraphicsLog log;
        Graphics::DrawMeshNow(mesh, Identity(), 0);
        EXPECT_EQ(log.messages, std::vector<std::string>{"DrawMesh requires material.SetPass before!"});
    }
    EXPECT_EQ(kBlack, Read(32, 32));

    // A known view to compare with after the draw; scaling by one on each axis gives the identity.
    Matrix4x4f view;
    view.SetScale(Vector3f(1, 1, 1));
    Device().SetViewMatrix(view);
    // Fills in by hand the record that a scripted SetPass would leave: the shader's ID and the
    // vertex channels of the program in use.
    GetShaderLastSetPass().shaderInstanceID = shader.GetInstanceID();
    GetShaderLastSetPass().channels = &UseProgram(kErrorSource);
    Graphics::Internal_DrawMeshNow2(mesh, Identity());
    ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError());
    EXPECT_EQ(kMagenta, Read(32, 32));
    EXPECT_EQ(kMagenta, Read(20, 44));
    EXPECT_EQ(kBlack, Read(8, 32));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view.m_Data[i], Device().GetViewMatrix().m_Data[i]) << i;

    // The pass's shader destroyed: refused again; a null mesh raises first.
    DestroySingleObject(&shader);
    // The record still holds the old ID and channels; only the shader behind the ID is gone, so
    // the refusal comes from looking that ID up. TearDown skips this shader for the same reason.
    GraphicsLog log;
    Graphics::DrawMeshNow(mesh, Identity(), -1);
    EXPECT_EQ(log.messages, std::vector<std::string>{"DrawMesh requires material.SetPass before!"});
    // No living pass shader exists here either, so raising instead of logging shows that the mesh
    // is checked before the pass.
    EXPECT_EQ(GraphicsRaised<System::NullReferenceException>([] { Graphics::DrawMeshNow(nullptr, Identity(), 0); }),
              "System.NullReferenceException");
}

TEST_F(GraphicsScriptGLESTest, RenderBuffersAreCheckedInOrderBeforeAnythingIsBound)
{
    RenderTexture& texture = NewTexture(32);
    VornaEngine::RenderTexture* managed = Wrap<VornaEngine::RenderTexture>(texture);
    const VornaEngine::RenderBuffer color = managed->GetColorBufferValue();
    const VornaEngine::RenderBuffer depth = managed->GetDepthBufferValue();
    ASSERT_NE(nullptr, color.m_BufferPtr);
    ASSERT_NE(nullptr, depth.m_BufferPtr);
    // Screen buffers carry ID 0 with the device's main surface, while a texture's buffers carry
    // the texture's ID.
    const VornaEngine::RenderBuffer screenColor{0, Device().GetMainColorSurface()};
    const VornaEngine::RenderBuffer screenDepth{0, Device().GetMainDepthSurface()};
    ASSERT_NE(nullptr, screenColor.m_BufferPtr);
    ASSERT_NE(nullptr, screenDepth.m_BufferPtr);
    const VornaEngine::RenderBuffer none{0, nullptr};
    struct Case
    {
        VornaEngine::RenderBuffer color;
        VornaEngine::RenderBuffer depth;
        const char* text;
    };
    // The first two rows break one buffer each. The next two pair buffers that each have a real
    // surface but come from different owners.
    const Case cases[] = {
        {color, none, "Graphics.SetRenderTarget called with bad depth RenderBuffer."},
        {none, depth, "Graphics.SetRenderTarget called with bad color RenderBuffer."},
        {color, screenDepth, "Graphics.SetRenderTarget called with depth RenderBuffer from screen and color RenderBuffer from RenderTexture"},
        {screenColor, depth, "Graphics.SetRenderTarget called with color RenderBuffer from screen and depth RenderBuffer from RenderTexture"},
        // A surface the buffer's texture does not own is no buffer of it.
        {VornaEngine::RenderBuffer{texture.GetInstanceID(), screenColor.m_BufferPtr}, depth,
         "Graphics.SetRenderTarget called with bad color RenderBuffer."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphicsRaised<System::ArgumentException>([&] { Graphics::SetRenderTargetBuffers(c.color, c.depth, 0, -1, 0); }),
                  std::string("System.ArgumentException: ") + c.text);
    // Still no active texture after five refusals, so a refused call leaves nothing half bound.
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));

    // A good pair binds the texture at a level it has (a texture without mips: level 0 whatever
    // is asked); the viewport is that level's size.
    for (const int32_t asked : {0, 5, -3, 9})
    {
        Graphics::SetRenderTargetTexture(managed, asked, -1, 0);
        EXPECT_EQ(&texture, RenderTexture::GetActive(0)) << asked;
        // Level 5 of a 32 pixel texture would be 32 >> 5 = 1 pixel wide, so a width of 32 shows
        // that level 0 was bound.
        EXPECT_EQ(32, Device().GetViewport().width) << asked;
        EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError()) << asked;
    }
    Graphics::SetRenderTarget(nullptr);
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));

    // Buffers kept past a release are bad ones, never read.
    Graphics::SetRenderTarget(managed);
    EXPECT_EQ(&texture, RenderTexture::GetActive(0));
    Graphics::SetRenderTarget(nullptr);
    texture.Release();
    // Both buffers are stale now and the message names depth, so depth is checked before color.
    EXPECT_EQ(GraphicsRaised<System::ArgumentException>([&] { Graphics::SetRenderTargetBuffers(color, depth, 0, -1, 0); }),
              "System.ArgumentException: Graphics.SetRenderTarget called with bad depth RenderBuffer.");
    // A destroyed texture sends the script to the back buffer.
    DestroySingleObject(&texture);
    Graphics::SetRenderTarget(managed);
    EXPECT_EQ(nullptr, RenderTexture::GetActive(0));
}

TEST_F(GraphicsScriptGLESTest, RandomWriteTargetsCheckTheirBufferFirst)
{
    EXPECT_NE(GraphicsRaised<System::ArgumentNullException>([] { Graphics::SetRandomWriteTarget(1, nullptr); }), "<nothing raised>");
    Managed::Ref<VornaEngine::ComputeBuffer> buffer = Managed::New<VornaEngine::ComputeBuffer>();
    // Built and then released, so the wrapper is not null but has no usable buffer; this reaches
    // the disposed check rather than the null check above.
    buffer->ConstructDefault(4, 16);
    buffer->Release();
    EXPECT_NE(GraphicsRaised<System::ObjectDisposedException>([&] { Graphics::SetRandomWriteTargetPreserve(1, buffer.Get(), true); }),
              "<nothing raised>");
    // Clearing with no target set must simply return; an exception here would fail the test.
    Graphics::ClearRandomWriteTargets();
    {
        GraphicsLog log;
        // Unlike the random-write calls, a null buffer here is logged and not raised.
        Graphics::DrawProceduralIndirect(0, nullptr, 0);
        EXPECT_EQ(log.messages, std::vector<std::string>{"Graphics.DrawProceduralIndirect with null buffer"});
    }
}

TEST_F(GraphicsScriptGLESTest, BlitsWithMaterialsRefuseANullMaterialOrOffsetArray)
{
    VornaEngine::Material* material = Wrap<VornaEngine::Material>(Produce<Material>());
    EXPECT_EQ(GraphicsRaised<System::ArgumentException>([] { Graphics::BlitWithMaterial(nullptr, nullptr, nullptr); }),
              "System.ArgumentException: material is null");
    EXPECT_EQ(GraphicsRaised<System::ArgumentException>([] { Graphics::BlitMultiTapForward(nullptr, nullptr, nullptr, nullptr); }),
              "System.ArgumentException: material is null");
    // With a real material the call gets as far as the offsets. The call before passed null for
    // both and named the material, which fixes the order of the two checks.
    EXPECT_EQ(GraphicsRaised<System::ArgumentException>([&] { Graphics::BlitMultiTapForward(nullptr, nullptr, material, nullptr); }),
              "System.ArgumentException: offsets is null");
}
