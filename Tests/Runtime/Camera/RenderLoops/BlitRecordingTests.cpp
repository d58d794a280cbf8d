// Blits on the recording device: the target is bound when asked for and otherwise left as it is
// (nothing multisampled or random-write bound); a pass the material lacks touches
// nothing; every pass applies the blit's own sheet; the device matrices come back whatever the
// exit; the recorded-state form puts the keywords back; the multi-tap form without taps hands on
// a zero offset; and an image filter added after the temporaries were made runs nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/Blit.h"
#include "Runtime/Camera/Cameras/CameraRenderLoopState.h"
#include "Runtime/Camera/Cameras/ImageFilters.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"
#include "Tests/Runtime/Camera/RenderLoops/ShaderGlobalsForTests.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace forwardlooptest
{
namespace
{
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // An exact comparison of all 16 elements: a matrix that was saved and put back needs no
    // tolerance.
    return std::equal(a.GetPtr(), a.GetPtr() + 16, b.GetPtr());
}

// The device records the names of the calls made on it, so these tests check which calls a blit
// makes rather than any pixels. A test clears the record just before the blit it measures.
class BlitRecordingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Globals.Start(m_Device);
        CreateRenderManager();
        // The recording device is told that it supports this format, so that the render textures
        // made here can be created on it.
        m_Device.MutableCaps().renderTextureFormatSupported[kRTFormatARGB32] = true;
    }
    void TearDown() override
    {
        // No render texture may still be active when the loop below destroys them.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        for (Object* asset : m_Assets)
            DestroySingleObject(asset);
        m_Globals.Stop();
    }
    // Counts exact names since the last ClearCalls.
    size_t CountOf(const char* call) const { return size_t(std::count(m_Device.calls.begin(), m_Device.calls.end(), call)); }
    RenderTexture& NewRenderTexture()
    {
        auto* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(texture);
        // Reset comes before the sizes, which it would otherwise overwrite, and AwakeFromLoad
        // comes last so that it sees the finished settings.
        texture->Reset();
        texture->SetWidth(16);
        texture->SetHeight(16);
        texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        return *texture;
    }
    // Three equal passes give the tests their numbers: pass -1 applies three sheets, passes 0 to 2
    // apply one, and 3 is the first invalid index.
    Material& ThreePassMaterial()
    {
        Shader& shader = m_Scene.NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false},
                                            {kUnlitSource, Lumisyn::kLightModeAlways, false},
                                            {kUnlitSource, Lumisyn::kLightModeAlways, false}});
        return m_Scene.NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1));
    }
    ShaderPassContext& Context() { return *GetGlobalShaderPassContext(); }

    RecordingGfxDevice m_Device;
    ShaderGlobalsForTests m_Globals;
    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Assets;
    // Holds on to the two vectors above, so it must be declared after them: members are
    // initialised in the order of declaration.
    ForwardLoopScene m_Scene{m_Objects, m_Assets};
};

TEST_F(BlitRecordingTest, TheTargetIsBoundWhenAskedForAndOtherwiseLeftAsItIs)
{
    Material& material = ThreePassMaterial();
    RenderTexture& single = NewRenderTexture();
    struct Case
    {
        const char* what;
        bool setRenderTarget;
        size_t binds;
    };
    // Nothing multisampled is bound and no random-write targets are.
    const Case cases[] = {{"asked for", true, 1}, {"not asked for", false, 0}};
    for (const Case& c : cases)
    {
        // The first case can leave the texture active, so each case starts from no active texture.
        // The record is cleared afterwards so that this reset is not counted as a bind.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        m_Device.ClearCalls();
        BlitWithMaterial(Context(), nullptr, &single, material, -1, c.setRenderTarget, -1, Vector2f(1, 1), Vector2f(0, 0));
        EXPECT_EQ(CountOf("SetRenderTargets"), c.binds) << c.what;
        // Pass -1 draws all three passes, and whether the target is bound makes no difference to
        // that.
        EXPECT_EQ(CountOf("ApplyPropertySheetCopy"), 3u) << c.what;
    }
}

TEST_F(BlitRecordingTest, APassTheMaterialLacksTouchesNothingAndTheMatricesComeBack)
{
    Material& material = ThreePassMaterial();
    material.SetName("Three");
    RenderTexture& target = NewRenderTexture();
    // Three different matrices, so that one put back in another's place would show.
    Matrix4x4f world, view, projection;
    world.SetTranslate(Vector3f(1, 2, 3));
    view.SetTranslate(Vector3f(4, 5, 6));
    projection.SetOrtho(-2, 2, -2, 2, 0.5f, 9);
    // A new view resets the world matrix: set in the order the blit restores them.
    m_Device.SetProjectionMatrix(projection);
    m_Device.SetViewMatrix(view);
    m_Device.SetWorldMatrix(world);
    struct Case
    {
        int32_t pass;
        size_t applied;
        const char* message;
    };
    // Pass 1 is a normal exit. Pass 3 is one past the last of the three and takes the error exit.
    const Case cases[] = {{1, 1, nullptr}, {3, 0, "Invalid pass number (3) for Graphics.Blit (Material \"Three\" with 3 passes)"}};
    for (const Case& c : cases)
    {
        m_Device.ClearCalls();
        LogRecorderForTests log;
        BlitWithMaterial(Context(), nullptr, &target, material, c.pass, true, -1, Vector2f(2, 2), Vector2f(0.5f, 0));
        EXPECT_EQ(log.Messages(), c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.pass;
        EXPECT_EQ(CountOf("ApplyPropertySheetCopy"), c.applied) << c.pass;
        // One bind for the valid pass and none for the bad one, so the pass number has to be
        // checked before the target is touched.
        EXPECT_EQ(CountOf("SetRenderTargets"), c.applied) << c.pass;
        EXPECT_TRUE(SameMatrix(m_Device.GetWorldMatrix(), world)) << c.pass;
        EXPECT_TRUE(SameMatrix(m_Device.GetViewMatrix(), view)) << c.pass;
        EXPECT_TRUE(SameMatrix(m_Device.GetProjectionMatrix(), projection)) << c.pass;
    }
}

TEST_F(BlitRecordingTest, TheRecordedStateFormPutsTheKeywordsBackAndNamesABadPass)
{
    Material& material = ThreePassMaterial();
    material.SetName("Recorded");
    SharedMaterialData state;
    // The state is built by hand and is not the material's own shared data. This ID is its link to
    // the material, whose name the error message reports.
    state.material = material.GetInstanceID();
    // A keyword for the blit to switch on in the context; if it were left there, the comparison
    // with the earlier set would fail.
    state.keywords.Enable(5);
    const ShaderKeywordSet before = Context().keywords;
    // Pass -1 runs all the passes and 7 does not exist, so both the normal exit and the error exit
    // have to restore the keywords.
    for (const int32_t pass : {-1, 7})
    {
        LogRecorderForTests log;
        BlitWithMaterialImpl(Context(), nullptr, nullptr, state, *material.GetShader(), pass, true, -1);
        EXPECT_EQ(log.Messages(), pass == 7 ? std::vector<std::string>{"Invalid pass number (7) for Graphics.Blit. Material=Recorded, npasses=3"}
                                          : std::vector<std::string>{});
        EXPECT_TRUE(Context().keywords == before) << pass;
    }
}

TEST_F(BlitRecordingTest, MultiTapWithoutTapsHandsOnAZeroOffsetAndLeavesMainTexEmpty)
{
    Material& material = ThreePassMaterial();
    Texture2D& texture = m_Scene.NewTexture(2, 2, {Pixel{1, 2, 3, 4}, Pixel{1, 2, 3, 4}, Pixel{1, 2, 3, 4}, Pixel{1, 2, 3, 4}});
    const int32_t blurOffsets = ShaderPropertyName::Find("_BlurOffsets");
    // A value other than zero beforehand, so that reading zero afterwards proves the blit wrote
    // it.
    material.SetColor(blurOffsets, Vector4f(9, 9, 9, 9));
    // No taps and no offset array: the blit must not read through the null pointer.
    BlitMultiTap(Context(), &texture, nullptr, material, 0, nullptr, -1);
    EXPECT_EQ(material.GetColor(blurOffsets), Vector4f(0, 0, 0, 0));
    // An instance ID of 0 means that the material keeps no reference to the source texture after
    // the blit.
    EXPECT_EQ(material.GetTexture(ShaderPropertyName::Find("_MainTex")), 0);
}

void NeverRuns(Vorna::Component*, RenderTexture*, RenderTexture*)
{
    // ADD_FAILURE marks the test as failed without leaving it, so the state is still destroyed at
    // the end.
    ADD_FAILURE() << "a filter ran on a missing source";
}

TEST_F(BlitRecordingTest, AFilterAddedAfterTheTemporariesRunsNothing)
{
    m_Device.MutableCaps().npotRenderTextureSupport = 2;
    CameraRenderLoopState* state = CameraRenderLoopState::Create();
    ImageFilter filter;
    filter.callback = &NeverRuns;
    // Nothing between this call and DoRender makes temporaries, so the filter is in the list but
    // has no source to read.
    state->imageFilters.AddImageFilter(filter);
    state->imageFilters.DoRender(Context(), nullptr, false, false, false, false);
    EXPECT_EQ(state->imageFilters.GetFirstTemporary(), nullptr);
    CameraRenderLoopState::Destroy(state);
}
} // namespace
} // namespace forwardlooptest
