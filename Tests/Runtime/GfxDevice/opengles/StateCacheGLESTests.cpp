// The state cache and the interned state objects at call level: the device's entry table is
// pointed at counting wrappers of the real driver functions, and each case counts what GL saw.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/opengles/StateObjectsGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace
{
// Colour and alpha share one factor pair, so a case picks a blend with three numbers. The fields
// not set here stay zero.
BlendStateDesc MakeBlend(uint32_t mask, uint8_t src, uint8_t dst)
{
    BlendStateDesc desc;
    // Clearing the whole struct also clears its padding, so no stale stack bytes reach the device,
    // whichever way it compares descriptions.
    memset(&desc, 0, sizeof(desc));
    desc.writeMask = mask;
    desc.srcColor = desc.srcAlpha = src;
    desc.dstColor = desc.dstAlpha = dst;
    return desc;
}

// Front and back faces get equal values, so what the stencil case counts cannot come from a
// difference between the faces.
StencilStateDesc MakeStencil(uint8_t enabled)
{
    StencilStateDesc desc;
    memset(&desc, 0, sizeof(desc));
    desc.enabled = enabled;
    desc.readMask = desc.writeMask = 0xFF;
    desc.frontCompare = desc.backCompare = 3;
    desc.frontPass = desc.backPass = 2;
    return desc;
}

RasterStateDesc MakeRaster(int32_t cull, int32_t bias, float slope)
{
    RasterStateDesc desc;
    memset(&desc, 0, sizeof(desc));
    desc.cullMode = GfxCullMode(cull);
    desc.depthBias = bias;
    desc.slopeScaledDepthBias = slope;
    return desc;
}

using glestest::Counts;

// Runs a table of independent cases against the fixture's one device. The expected numbers are
// exact, so they catch both a redundant GL call and a missing one.
TEST_F(GLESDeviceTest, CachedSettersAndStateObjectsIssueOnlyTheCallsThatChangeGL)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Cases can
        // therefore share state only through the device and the global counters.
        void (*run)(GfxDeviceGLES& device);
    };
    const Case cases[] = {
        {"the same texture twice on the active unit binds once, whatever the dimension",
         [](GfxDeviceGLES& device) {
             ApiGLES& api = device.GetApi();
             GLuint texture = 0;
             glGenTextures(1, &texture);
             api.BindTextureOnUnit(3, texture, kTexDim2D);
             // Unit 3 is still active and already holds this name, so the call is dropped although
             // the dimension differs. Had it reached the driver, GL would raise
             // GL_INVALID_OPERATION, since the first bind made the name a 2D texture.
             api.BindTexture(texture, kTexDimCUBE);
             EXPECT_EQ(1, Counts().bindTexture);
             EXPECT_EQ(1, Counts().activeTexture);
             api.DeleteTexture(texture);
             // DeleteTexture overwrites the caller's variable, so the old name is gone after the
             // call and the next check has to ask by unit.
             EXPECT_EQ(kGLESInvalidName, texture);
             EXPECT_EQ(0u, api.GetBoundTexture(3));
         }},
        {"a deleted buffer is unbound from the array target and uniform slot 5 first",
         [](GfxDeviceGLES& device) {
             ApiGLES& api = device.GetApi();
             GLuint buffer = 0;
             glGenBuffers(1, &buffer);
             api.BindArrayBuffer(buffer);
             // Direct gl calls bypass the device's entry table, so they are neither cached nor
             // counted. This one gives the buffer its storage.
             glBindBuffer(GL_UNIFORM_BUFFER, buffer);
             glBufferData(GL_UNIFORM_BUFFER, 64, nullptr, GL_DYNAMIC_DRAW);
             api.BindUniformBufferBase(5, buffer);
             // Drops the counts of the two setup binds, so what follows belongs to DeleteBuffer
             // alone.
             glestest::Counts() = glestest::Calls{};
             api.DeleteBuffer(buffer);
             EXPECT_EQ(1, Counts().bindBuffer);
             EXPECT_EQ((GLenum)GL_ARRAY_BUFFER, Counts().lastBufferTarget);
             EXPECT_EQ(1, Counts().bindBufferBase);
             EXPECT_EQ(5u, Counts().lastBufferBaseIndex);
             EXPECT_EQ(0u, Counts().lastBufferBaseName);
             // Starts at -1 so that a query which writes nothing cannot pass for an unbound slot.
             GLint bound = -1;
             glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 5, &bound);
             EXPECT_EQ(0, bound);
         }},
        {"a reset with a valid cache still issues every call",
         [](GfxDeviceGLES& device) {
             // The loop has just reset the cache, so it is valid here. A failed ASSERT returns
             // from this lambda only, and the remaining cases still run.
             ASSERT_TRUE(device.GetApi().IsCacheValid());
             GLES::ContextState::Reset(device.GetApi(), &device.GetContexts());
             EXPECT_EQ(1, Counts().useProgram);
             // Two calls because the stencil function is set once for each face.
             EXPECT_EQ(2, Counts().stencilFunc);
             EXPECT_EQ(1, Counts().frontFace);
             EXPECT_EQ(32, Counts().bindTexture);
             EXPECT_TRUE(device.GetApi().IsCacheValid());
         }},
        {"indexed and indirect buffer bindings skip what is bound",
         [](GfxDeviceGLES& device) {
             ApiGLES& api = device.GetApi();
             GLuint buffer = 0;
             glGenBuffers(1, &buffer);
             glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
             glBufferData(GL_COPY_WRITE_BUFFER, 64, nullptr, GL_DYNAMIC_DRAW);
             glestest::Counts() = glestest::Calls{};
             api.BindTransformFeedbackBufferBase(0, buffer);
             api.BindTransformFeedbackBufferBase(0, buffer);
             api.BindUniformBufferBase(64, buffer);
             // Three calls, one glBindBufferBase: the repeat on feedback slot 0 is skipped, and
             // the uniform bind at index 64 issues none.
             EXPECT_EQ(1, Counts().bindBufferBase);
             api.BindDrawIndirectBuffer(buffer);
             api.BindDrawIndirectBuffer(buffer);
             EXPECT_EQ(1, Counts().bindBuffer);
             api.DeleteBuffer(buffer);
             // Deleting adds one call to each counter, taking both from 1 to 2: one unbinds
             // feedback slot 0, the other the indirect target.
             EXPECT_EQ(2, Counts().bindBufferBase);
             EXPECT_EQ(2, Counts().bindBuffer);
         }},
        {"a texture unit record binds only a new name, and always beyond the units used",
         [](GfxDeviceGLES& device) {
             DeviceStateGLES& state = device.GetState();
             GLuint textures[2] = {0, 0};
             glGenTextures(2, textures);
             state.SetTextureUnit(textures[0], kTexDim2D, 2, 1);
             state.SetTextureUnit(textures[0], kTexDim2D, 2, 1);
             EXPECT_EQ(1, Counts().bindTexture);
             // The repeat above left the count at 1. A different name on the same unit, 2, takes
             // it to 2.
             state.SetTextureUnit(textures[1], kTexDim2D, 2, 1);
             EXPECT_EQ(2, Counts().bindTexture);
             EXPECT_EQ(textures[1], device.GetApi().GetBoundTexture(2));
             device.GetApi().DeleteTexture(textures[0]);
             device.GetApi().DeleteTexture(textures[1]);
         }},
        {"cull mode 7 changes only the cached word",
         [](GfxDeviceGLES& device) {
             device.GetApi().SetCullMode(7);
             EXPECT_EQ(7, device.GetApi().GetCullMode());
             // Counters only go up, so a zero sum proves that none of the three calls was made.
             // The value 7 is still stored and read back unchanged.
             EXPECT_EQ(0, Counts().cullFace + Counts().enable + Counts().disable);
         }},
        {"equal blend descriptions give one object; write mask 0 applies the no-colour-write state",
         [](GfxDeviceGLES& device) {
             const BlendStateDesc alpha = MakeBlend(15, 5, 10);
             // Compares pointers, not contents: the second call has to return the object made by
             // the first.
             EXPECT_EQ(device.CreateBlendState(alpha), device.CreateBlendState(alpha));
             device.SetBlendState(device.CreateBlendState(MakeBlend(0, 5, 10)));
             // With write mask 0 the factors 5 and 10 no longer matter. The device applies its
             // shared no-colour-write object instead of the one passed in, which costs one
             // glColorMask and leaves blending off.
             EXPECT_EQ(device.GetState().GetNoColorWriteBlend(), device.GetState().GetBlend());
             EXPECT_FALSE(device.GetApi().IsCapabilityEnabled(kGLESCapBlend));
             EXPECT_EQ(1, Counts().colorMask);
         }},
        {"the initial blend state after a blending one disables blending and sets no function",
         [](GfxDeviceGLES& device) {
             device.SetBlendState(device.CreateBlendState(MakeBlend(15, 5, 10)));
             EXPECT_EQ(1, Counts().blendFunc);
             EXPECT_EQ(1, Counts().enable);
             glestest::Counts() = glestest::Calls{};
             device.SetBlendState(device.CreateBlendState(MakeBlend(15, 1, 0)));
             // GL ignores the blend function while blending is disabled, so turning the capability
             // off is enough and no function call is spent.
             EXPECT_EQ(0, Counts().blendFunc);
             EXPECT_EQ(1, Counts().disable);
             EXPECT_EQ((GLenum)GL_BLEND, Counts().lastDisable);
         }},
        {"a stencil state twice is applied once; a new reference re-issues both faces and the mask",
         [](GfxDeviceGLES& device) {
             DeviceStencilState* stencil = device.CreateStencilState(MakeStencil(1));
             device.SetStencilState(stencil, 3);
             device.SetStencilState(stencil, 3);
             EXPECT_EQ(2, Counts().stencilFunc);
             EXPECT_EQ(2, Counts().stencilOp);
             EXPECT_EQ(1, Counts().stencilMask);
             device.SetStencilState(stencil, 4);
             // The counts are cumulative. The first apply gave 2, 2 and 1, and the repeat added
             // nothing. Going from reference 3 to 4 applies the whole state again, so even the
             // operations and the mask, which do not depend on the reference, are sent once more.
             EXPECT_EQ(4, Counts().stencilFunc);
             EXPECT_EQ(4, Counts().stencilOp);
             EXPECT_EQ(2, Counts().stencilMask);
         }},
        {"bias 3 and slope 0.5 under a user override of (1.7, 0.25) apply as 4 and 0.75",
         [](GfxDeviceGLES& device) {
             device.SetDepthBiasOverride(1.7f, 0.25f);
             device.SetRasterState(device.CreateRasterState(MakeRaster(2, 3, 0.5f)));
             EXPECT_EQ(1, Counts().polygonOffset);
             // The slope is 0.5 + 0.25 = 0.75. The bias is 3 with 1.7 added and the fraction
             // dropped, giving 4. These values are exact in binary floating point, so plain
             // equality is sufficient.
             EXPECT_EQ(0.75f, Counts().lastFactor);
             EXPECT_EQ(4.0f, Counts().lastUnits);
             EXPECT_TRUE(device.GetApi().IsCapabilityEnabled(kGLESCapPolygonOffsetFill));
             // The device outlives this case, and the next one expects its bias and slope to
             // arrive unaltered.
             device.SetDepthBiasOverride(0.0f, 0.0f);
         }},
        {"without an override the raster state applies unchanged and no bias keeps the offset off",
         [](GfxDeviceGLES& device) {
             device.SetRasterState(device.CreateRasterState(MakeRaster(2, 3, 0.5f)));
             EXPECT_EQ(0.5f, Counts().lastFactor);
             EXPECT_EQ(3.0f, Counts().lastUnits);
             // With bias and slope both zero, the offset capability that a biased state needs must
             // be off again.
             device.SetRasterState(device.CreateRasterState(MakeRaster(2, 0, 0.0f)));
             EXPECT_FALSE(device.GetApi().IsCapabilityEnabled(kGLESCapPolygonOffsetFill));
         }},
        {"a forced cull mode and its removal restore the requested state's cull mode",
         [](GfxDeviceGLES& device) {
             device.SetRasterState(device.CreateRasterState(MakeRaster(1, 0, 0.0f)));
             EXPECT_EQ(1, device.GetApi().GetCullMode());
             // The override takes effect at once, without another SetRasterState. The device keeps
             // the requested state apart from the applied one, which is how removing the override
             // below can bring back cull mode 1.
             device.SetCullModeOverride(GfxCullMode::Off);
             EXPECT_EQ(0, device.GetApi().GetCullMode());
             EXPECT_FALSE(device.GetApi().IsCapabilityEnabled(kGLESCapCullFace));
             device.SetCullModeOverride(GfxCullMode::NotForced);
             EXPECT_EQ(1, device.GetApi().GetCullMode());
             EXPECT_TRUE(device.GetApi().IsCapabilityEnabled(kGLESCapCullFace));
         }},
        {"the front face is clockwise when the user flip equals the winding flip",
         [](GfxDeviceGLES& device) {
             device.SetUserFrontFaceFlip(true);
             // User flip set and winding flip clear differ, so the face is counter-clockwise.
             // Setting the winding flip makes them equal again and gives clockwise. The repeated
             // call changes nothing, so the total stays at 2.
             EXPECT_EQ((GLenum)GL_CCW, Counts().lastFrontFace);
             device.SetWindingFlip(true);
             EXPECT_EQ((GLenum)GL_CW, Counts().lastFrontFace);
             device.SetWindingFlip(true);
             EXPECT_EQ(2, Counts().frontFace);
         }},
        {"a reset forgets the applied objects but keeps the interned ones",
         [](GfxDeviceGLES& device) {
             DeviceBlendState* blend = device.CreateBlendState(MakeBlend(15, 5, 10));
             // Taken after the create, so an unchanged count shows that the reset neither frees
             // nor adds objects. Pointers held by callers therefore survive a reset.
             const size_t objects = device.GetState().GetStateObjectCount();
             device.ResetCachedState();
             EXPECT_EQ(objects, device.GetState().GetStateObjectCount());
             EXPECT_EQ(blend, device.CreateBlendState(MakeBlend(15, 5, 10)));
             EXPECT_EQ(device.GetState().GetDefaultDepth(), device.GetState().GetDepth());
             EXPECT_FALSE(device.GetApi().IsCapabilityEnabled(kGLESCapBlend));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Comes before the counting wrappers are installed, so the reset's own calls are not
        // counted and the case begins from known GL state.
        Device().ResetCachedState();
        glestest::CountingEntryPoints counting(Api());
        c.run(Device());
        // glGetError clears the flag it returns, so an error is reported under the case that
        // raised it and does not spill into the next.
        EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
    }
}

TEST_F(GLESDeviceTest, ContextRecordsAreMadeOnFirstUseAndTheMasterIsTheFirst)
{
    ContextManagerGLES& contexts = Device().GetContexts();
    EXPECT_EQ(1u, contexts.GetContextCount());
    GfxContextGLES* master = contexts.GetMaster();
    ASSERT_NE(nullptr, master);
    EXPECT_EQ(ContextManagerGLES::kMasterContext, master->nativeContext);

    glestest::CountingEntryPoints counting(Api());
    // The handle already has a record, so the same pointer comes back and the count stays at 1.
    EXPECT_EQ(master, contexts.MakeCurrent(Api(), ContextManagerGLES::kMasterContext));
    EXPECT_EQ(1u, contexts.GetContextCount());
    // Nothing new, but the cache was reset all the same.
    EXPECT_EQ(1, Counts().useProgram);

    // A handle not seen before adds a second record. The master stays the first one made, even
    // while another is current.
    GfxContextGLES* second = contexts.MakeCurrent(Api(), 7);
    EXPECT_NE(master, second);
    EXPECT_EQ(2u, contexts.GetContextCount());
    EXPECT_EQ(master, contexts.GetMaster());
    EXPECT_EQ(master, contexts.MakeCurrent(Api(), ContextManagerGLES::kMasterContext));

    // A separate manager starts without records, so its first MakeCurrent has to create one and
    // make it the master.
    ContextManagerGLES fresh;
    GfxContextGLES* made = fresh.MakeCurrent(Api(), ContextManagerGLES::kMasterContext);
    EXPECT_EQ(made, fresh.GetMaster());
    EXPECT_EQ(1u, fresh.GetContextCount());
    fresh.Destroy(Api());
    // The fresh manager worked through the device's own Api(), so the device must set up its state
    // again for its own context record.
    Device().ResetStateForContext();
}
}

namespace
{
TEST_F(GLESContextTest, AtES31EachContextRecordKeepsAVertexArrayAndReplacesALostOne)
{
    // Without the shell's API code the ES 3 device asks for 3.1 with the extension pack.
    GfxDevice* device = glestest::CreateDevice(GfxDeviceRenderer::OpenGLES3x, 0);
    ASSERT_NE(nullptr, device);
    GfxDeviceGLES& gles = *static_cast<GfxDeviceGLES*>(device);
    ContextManagerGLES& contexts = gles.GetContexts();
    const GLuint vertexArray = contexts.GetCurrent()->vertexArray;
    ASSERT_NE(0u, vertexArray);
    // In GL a generated name counts as a vertex array only once it has been bound, so this asks
    // for more than a reserved name.
    EXPECT_TRUE(gles.GetApi().IsVertexArray(vertexArray));
    GLint bound = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    EXPECT_EQ((GLint)vertexArray, bound);
    EXPECT_EQ(vertexArray, contexts.GetCurrentVertexArray(&gles.GetApi()));

    // Deleted behind the cache: the next reset gets a new one and binds it.
    GLuint lost = vertexArray;
    // Deleting the bound vertex array makes GL fall back to binding 0, while the context record
    // still holds the old name.
    glDeleteVertexArrays(1, &lost);
    gles.ResetCachedState();
    const GLuint replacement = contexts.GetCurrent()->vertexArray;
    // The new name is not compared with the old one, because GL may hand out a freed name again.
    // What matters is that it exists and is bound.
    EXPECT_TRUE(gles.GetApi().IsVertexArray(replacement));
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    EXPECT_EQ((GLint)replacement, bound);
    glestest::DestroyDevice(device);
    // Checked after the device is destroyed, so errors raised during teardown count too.
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}
}
