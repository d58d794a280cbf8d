// The camera's stored form: defaults, the 19 fields in every transfer kind, the old field name,
// the widening of 16-layer culling masks, the reference visit and the consistency clamps.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Files/GenerateIDFunctor.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
// Fixture that writes one camera, reads the bytes or an older layout into another and compares the
// fields. m_Camera is the source and m_Read the target, and both start from Reset. FillDistinct
// and ExpectSame are a pair: the first sets the values and the second expects the same literals,
// so a change in one needs the same change in the other. Small structs with the type string of a
// camera or a bit field play the older layouts and go through the safe read.
class CameraStoredFormTest : public testing::Test
{
protected:
    Camera m_Camera{kMemBaseObject, kCreateObjectDefault};
    Camera m_Read{kMemBaseObject, kCreateObjectDefault};

    void SetUp() override
    {
        m_Camera.Reset();
        m_Read.Reset();
    }

    // The values differ from the defaults checked below, so a field lost in a transfer shows up as
    // its default. Fourteen of the 19 stored fields are set; the target texture, the target eye
    // and the three stereo fields are not.
    void FillDistinct()
    {
        m_Camera.SetClearFlags(Camera::kClearDepthOnly);
        m_Camera.SetBackgroundColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
        m_Camera.SetNormalizedViewportRect(Rectf(0.1f, 0.2f, 0.5f, 0.6f));
        m_Camera.SetNearClipPlane(0.7f);
        m_Camera.SetFarClipPlane(321.0f);
        m_Camera.SetFieldOfView(47.0f);
        m_Camera.SetOrthographic(true);
        m_Camera.SetOrthographicSize(9.5f);
        m_Camera.SetDepth(-3.0f);
        m_Camera.SetCullingMask(0x12345678u);
        m_Camera.SetRenderingPath(Camera::kRenderingPathDeferredLighting);
        m_Camera.SetTargetDisplay(2);
        m_Camera.SetHDR(true);
        m_Camera.SetOcclusionCulling(false);
    }

    // Floats are compared exactly, because a transfer copies their bits and does no arithmetic on
    // them.
    void ExpectSame(const Camera& read)
    {
        EXPECT_EQ(read.GetClearFlags(), uint32_t(Camera::kClearDepthOnly));
        EXPECT_EQ(read.GetBackgroundColor(), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_EQ(read.GetNormalizedViewportRect(), Rectf(0.1f, 0.2f, 0.5f, 0.6f));
        EXPECT_EQ(read.GetNearClipPlane(), 0.7f);
        EXPECT_EQ(read.GetFarClipPlane(), 321.0f);
        EXPECT_EQ(read.GetFieldOfView(), 47.0f);
        EXPECT_TRUE(read.GetOrthographic());
        EXPECT_EQ(read.GetOrthographicSize(), 9.5f);
        EXPECT_EQ(read.GetDepth(), -3.0f);
        EXPECT_EQ(read.GetCullingMask(), 0x12345678u);
        EXPECT_EQ(read.GetStoredRenderingPath(), int32_t(Camera::kRenderingPathDeferredLighting));
        EXPECT_EQ(read.GetTargetDisplay(), 2);
        EXPECT_TRUE(read.GetHDR());
        EXPECT_FALSE(read.GetOcclusionCulling());
    }
};

TEST_F(CameraStoredFormTest, DefaultsAfterReset)
{
    EXPECT_EQ(m_Camera.GetClearFlags(), uint32_t(Camera::kClearSkybox));
    EXPECT_EQ(m_Camera.GetBackgroundColor(), ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 0.0f));
    EXPECT_EQ(m_Camera.GetNormalizedViewportRect(), Rectf(0, 0, 1, 1));
    EXPECT_EQ(m_Camera.GetNearClipPlane(), 0.3f);
    EXPECT_EQ(m_Camera.GetFarClipPlane(), 1000.0f);
    EXPECT_EQ(m_Camera.GetFieldOfView(), 60.0f);
    EXPECT_EQ(m_Camera.GetOrthographicSize(), 5.0f);
    EXPECT_FALSE(m_Camera.GetOrthographic());
    EXPECT_EQ(m_Camera.GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_EQ(m_Camera.GetEventMask(), 0xFFFFFFFFu);
    // -1 is the lowest path that CheckConsistency lets through, so the default survives it.
    EXPECT_EQ(m_Camera.GetStoredRenderingPath(), -1);
    EXPECT_EQ(m_Camera.GetAspect(), 1.0f);
    EXPECT_TRUE(m_Camera.GetOcclusionCulling());
    EXPECT_FALSE(m_Camera.GetHDR());
    EXPECT_EQ(m_Camera.GetDepthTextureMode(), 0u);
    EXPECT_EQ(m_Camera.GetTargetTextureInstanceID(), 0);
}

// The same bytes are read in three ways: directly, with the byte order reversed, and by the safe
// read with the type tree. Each read goes into its own freshly reset camera, so no value can be
// left over from another read.
TEST_F(CameraStoredFormTest, EveryTransferKindKeepsTheFields)
{
    FillDistinct();
    const std::vector<uint8_t> bytes = WriteObject(m_Camera);
    ReadObject(m_Read, bytes);
    ExpectSame(m_Read);

    // The type tree describes the bytes exactly, so the other byte order reads back the same.
    const TypeTree tree = BuildTypeTree(m_Camera);
    std::vector<uint8_t> reversed;
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, reversed));
    Camera swapped(kMemBaseObject, kCreateObjectDefault);
    swapped.Reset();
    ReadObjectSwapped(swapped, reversed);
    ExpectSame(swapped);

    // The safe read matches the stored fields against the tree, which is what lets older layouts
    // load in the tests below.
    Camera safe(kMemBaseObject, kCreateObjectDefault);
    safe.Reset();
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    SafeReadInto(safe, tree, buffer);
    ExpectSame(safe);
}

TEST_F(CameraStoredFormTest, TheTypeTreeNamesTheFieldsInOrder)
{
    const TypeTree tree = BuildTypeTree(m_Camera);
    std::vector<std::string> names;
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
        names.push_back(child.GetName());
    // The fields of the base classes come first in the tree, so the camera's own are the last 19.
    // A field added to the camera needs this count and the list changed together.
    const std::vector<std::string> cameraFields(names.end() - 19, names.end());
    EXPECT_EQ((std::vector<std::string>{"m_ClearFlags", "m_BackGroundColor", "m_NormalizedViewPortRect", "near clip plane",
                                        "far clip plane", "field of view", "orthographic", "orthographic size", "m_Depth",
                                        "m_CullingMask", "m_RenderingPath", "m_TargetTexture", "m_TargetDisplay", "m_TargetEye",
                                        "m_HDR", "m_OcclusionCulling", "m_StereoConvergence", "m_StereoSeparation",
                                        "m_StereoMirrorMode"}),
              cameraFields);
    // The structs that play older cameras below set no version of their own.
    EXPECT_EQ(2, tree.Root().GetNode().m_Version);
}

// A camera as stored under the older field name. Both values differ from the defaults of false and
// 5, so a field that was not matched would show.
struct OldOrthographicCamera
{
    bool isOrthoGraphic = true;
    float size = 2.5f;
    static const char* GetTypeString() { return "Camera"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(isOrthoGraphic, "is ortho graphic");
        // The bool takes one byte; the alignment pads it so that the float after it starts on a
        // four byte boundary.
        transfer.Align();
        transfer.Transfer(size, "orthographic size");
    }
};

TEST_F(CameraStoredFormTest, TheOldOrthographicNameIsRead)
{
    OldOrthographicCamera old;
    StoreAndSafeRead(old, "Camera", m_Read);
    EXPECT_TRUE(m_Read.GetOrthographic());
    EXPECT_EQ(m_Read.GetOrthographicSize(), 2.5f);
}

// A culling mask in its version 1 form: 32 bits are stored, but only the lower 16 stand for
// layers. The version is what tells it from a mask of today, whose upper bits are meant as they
// are.
struct SixteenLayerMask
{
    uint32_t bits;
    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(bits, "m_Bits");
    }
};

struct OldMaskCamera
{
    SixteenLayerMask m_CullingMask;
    static const char* GetTypeString() { return "Camera"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_CullingMask, "m_CullingMask");
    }
};

// Bit 5 decides. 0x0020 has it, so the upper 16 bits are filled and 0xFFFF0020 is read; 0x0010
// lacks it and stays as stored; 0xFFFF includes it and becomes all ones.
TEST_F(CameraStoredFormTest, SixteenLayerMasksWithLayerFiveAreWidened)
{
    struct Case
    {
        uint32_t stored;
        uint32_t read;
    };
    for (const Case c : {Case{0x0020u, 0xFFFF0020u}, Case{0x0010u, 0x0010u}, Case{0xFFFFu, 0xFFFFFFFFu}})
    {
        OldMaskCamera old;
        old.m_CullingMask.bits = c.stored;
        // A new camera per row, so that a mask read for one row can't pass for the next.
        Camera camera(kMemBaseObject, kCreateObjectDefault);
        camera.Reset();
        StoreAndSafeRead(old, "Camera", camera);
        EXPECT_EQ(c.read, camera.GetCullingMask()) << std::hex << c.stored;
    }
}

// Notes the IDs it is asked about, in order, and swaps 77 for 78 so that the test can see the
// answer being written back.
class CameraReferenceRecorder : public GenerateIDFunctor
{
public:
    int32_t Remap(int32_t instanceID, uint32_t) override
    {
        seen.push_back(instanceID);
        return instanceID == 77 ? 78 : instanceID;
    }
    std::vector<int32_t> seen;
};

TEST_F(CameraStoredFormTest, TheReferenceVisitSeesTheTargetTexture)
{
    // Sets the target texture by its ID alone; no texture with that ID has to exist for the visit.
    m_Camera.SetTargetBuffers(77, 0, nullptr, nullptr, nullptr);
    CameraReferenceRecorder recorder;
    ReferenceRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&recorder);
    m_Camera.TransferRemapReferences(remap);
    // The owner reference of the component base, then the target texture.
    EXPECT_EQ((std::vector<int32_t>{0, 77}), recorder.seen);
    // The visit both reads and replaces: the ID returned by Remap is now the camera's target.
    EXPECT_EQ(78, m_Camera.GetTargetTextureInstanceID());
}

TEST_F(CameraStoredFormTest, ConsistencyClampsPlanesAndPath)
{
    struct Case
    {
        bool orthographic;
        float nearPlane, farPlane;
        int32_t path;
        float expectedNear, expectedFar;
        int32_t expectedPath;
    };
    const Case cases[] = {
        {false, -1.0f, 100.0f, 7, 0.01f, 100.0f, 3},
        {false, 0.0f, 0.0f, -5, 0.01f, 0.02f, -1},
        {true, -4.0f, -3.995f, 2, -4.0f, -3.99f, 2},
        {true, 0.0f, 50.0f, 1, 0.0f, 50.0f, 1},
    };
    for (const Case& c : cases)
    {
        // One camera serves every row, which works because each row sets all four inputs again.
        m_Camera.SetOrthographic(c.orthographic);
        m_Camera.SetNearClipPlane(c.nearPlane);
        m_Camera.SetFarClipPlane(c.farPlane);
        m_Camera.SetRenderingPath(c.path);
        m_Camera.CheckConsistency();
        EXPECT_FLOAT_EQ(c.expectedNear, m_Camera.GetNearClipPlane());
        EXPECT_FLOAT_EQ(c.expectedFar, m_Camera.GetFarClipPlane());
        EXPECT_EQ(c.expectedPath, m_Camera.GetStoredRenderingPath());
    }
}
}
