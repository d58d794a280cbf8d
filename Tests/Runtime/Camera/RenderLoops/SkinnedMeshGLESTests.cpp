// A skinned bar drawn by a camera through the forward loop on llvmpipe: turning its upper bone
// by 90 degrees moves the upper arm's pixels onto the turned arm, skinned on the CPU and by the
// device's transform feedback alike, and a blend-shape weight at
// the shape's full weight moves the bar's edge by the shape's delta; without bones under an
// optimized animator the bar shows the pose of the animator's avatar.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"
#include "Tests/Runtime/Camera/RenderLoops/SkinnedBarForTests.h"

#include <cmath>
#include <cstring>

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Mesh/SkinningSettings.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Runtime/GfxDevice/opengles/TransformFeedbackPointsForTests.h"
#include "Tests/Runtime/GfxDevice/opengles/UnlitColorSource.h"

namespace forwardlooptest
{
namespace
{

const Pixel kBarGreen = {0, 255, 0, 255};
const Pixel kBarBackground = {0, 0, 0, 255};

class SkinnedMeshGLESTest : public ForwardLoopGLESTest
{
protected:
    // The bar in green.
    SkinnedMeshRenderer& NewBar()
    {
        Shader& shader = NewShader({{kUnlitColorSource, Lumisyn::kLightModeAlways, false}});
        return NewSkinnedBar(NewMaterial(shader, nullptr, Vector4f(0, 1, 0, 1)), m_Objects, m_Assets);
    }

    // Pixel column or row of a world coordinate over the camera's -1 .. 1.
    static int32_t ToPixel(float world) { return int32_t(std::floor((world + 1.0f) * 32.0f)); }
};

class GpuSkinningSetting
{
public:
    explicit GpuSkinningSetting(bool enabled) : m_Before(IsGpuSkinningEnabled()) { SetGpuSkinningEnabled(enabled); }
    ~GpuSkinningSetting() { SetGpuSkinningEnabled(m_Before); }

private:
    bool m_Before;
};

TEST_F(SkinnedMeshGLESTest, TurningTheUpperBoneMovesTheUpperArm)
{
    struct Case
    {
        const char* name;
        bool gpuSkinning;
        // The bar's eight vertices each frame the device skins it.
        GLuint pointsPerFrame;
    };
    const Case cases[] = {{"on the CPU", false, 0}, {"by the device", true, 8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GpuSkinningSetting setting(c.gpuSkinning);
        SkinnedMeshRenderer& bar = NewBar();
        Camera& camera = NewCamera();
        std::vector<Pixel> pixels;
        EXPECT_EQ(c.pointsPerFrame, TransformFeedbackPointsWritten([&] {
                      GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
                      RenderCamera(camera);
                  }));
        pixels = ReadBack();
        EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0), ToPixel(0.5f))) << "the upper arm in its bind pose";
        EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0), ToPixel(-0.5f))) << "the lower arm";
        EXPECT_EQ(kBarBackground, At(pixels, ToPixel(-0.5f), ToPixel(0))) << "left of the joint";

        // A quarter turn about z carries the upper arm from +y to -x.
        bar.GetBones()[1].Get()->SetLocalRotation(EulerToQuaternion(Vector3f(0, 0, 1.57079633f)));
        EXPECT_EQ(c.pointsPerFrame, TransformFeedbackPointsWritten([&] {
                      GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
                      RenderCamera(camera);
                  }));
        pixels = ReadBack();
        EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0), ToPixel(0.5f))) << "where the upper arm was";
        EXPECT_EQ(kBarGreen, At(pixels, ToPixel(-0.5f), ToPixel(0))) << "the turned arm";
        EXPECT_EQ(kBarGreen, At(pixels, ToPixel(-0.75f), ToPixel(0))) << "the turned arm's end";
        EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0), ToPixel(-0.5f))) << "the lower arm stays";
        // Out of the next case's picture.
        bar.GetGameObject().SetActive(false);
    }
}

TEST_F(SkinnedMeshGLESTest, AFullShapeWeightMovesTheEdgeByTheDelta)
{
    SkinnedMeshRenderer& bar = NewBar();
    Camera& camera = NewCamera();
    RenderCamera(camera);
    std::vector<Pixel> pixels = ReadBack();
    const int32_t row = ToPixel(-0.5f);
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0.05f), row));
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0.2f), row));
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0.4f), row));

    bar.SetBlendShapeWeight(0, 100.0f);
    GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
    RenderCamera(camera);
    pixels = ReadBack();
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0.2f), row)) << "inside the moved edge";
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0.33f), row)) << "just inside 0.35";
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0.4f), row)) << "beyond the moved edge";
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0.2f), ToPixel(0.5f))) << "the upper arm has no shape";
}

uint32_t PathHash(const char* path) { return ComputeCRC32(path, std::strlen(path)); }

// An avatar of the bar's three nodes ("", "lower", "upper", all at the origin) whose default
// pose gives the upper bone a quarter turn about z.
Avatar& NewTurnedArmAvatar(std::vector<Object*>& assets)
{
    using namespace Kinetra;
    memory::ChainedAllocator memory;
    const char* const paths[] = {"", "lower", "upper"};
    Skeleton* skeleton = NewSkeleton(3, 0, memory);
    SkeletonPose* pose = NewPose(*skeleton, memory);
    uint32_t* names = NewBlobElements<uint32_t>(memory, 3);
    for (uint32_t i = 0; i < 3; ++i)
    {
        skeleton->m_ID.Get()[i] = PathHash(paths[i]);
        skeleton->m_Node.Get()[i].m_ParentId = i == 0 ? -1 : 0;
        pose->m_X.Get()[i] = xform();
        names[i] = PathHash(paths[i]);
    }
    pose->m_X.Get()[2].q = float4(0.0f, 0.0f, 0.70710678f, 0.70710678f);
    AvatarConstant* constant = NewAvatarConstant(skeleton, pose, pose, nullptr, nullptr, -1, xform(), memory);
    constant->m_SkeletonNameIDArray.Set(names);
    constant->m_SkeletonNameIDCount = 3;
    auto* avatar = static_cast<Avatar*>(Object::Produce(Avatar::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    assets.push_back(avatar);
    EXPECT_TRUE(avatar->SetConstant(*constant, {}));
    avatar->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return *avatar;
}

// The animation module and its skinning job installed for one test.
class InstalledAnimationModule
{
public:
    InstalledAnimationModule() : m_Module(GetKinetraAnimationModule()), m_Job(GetAnimatorSkinningJob())
    {
        SetKinetraAnimationModule(&m_Animation);
        SetAnimatorSkinningJob(&AnimatorSkinningPoseJob);
    }
    ~InstalledAnimationModule()
    {
        SetKinetraAnimationModule(m_Module);
        SetAnimatorSkinningJob(m_Job);
    }

private:
    KinetraAnimation m_Animation;
    IAnimation* m_Module;
    AnimatorSkinningJobFunction m_Job;
};

TEST_F(SkinnedMeshGLESTest, ABonelessBarUnderAnOptimizedAnimatorShowsTheAvatarsPose)
{
    InstalledAnimationModule module;
    SkinnedMeshRenderer& bar = NewBar();
    Mesh& mesh = *bar.GetMesh();
    const uint32_t hashes[] = {PathHash("lower"), PathHash("upper")};
    mesh.SetBoneNameHashes(hashes, 2);
    bar.SetBones(dynamic_array<PPtr<Transform>>(kMemTempAlloc));
    // Without bones to measure, the stored bounds: the bar and where its arm turns to.
    bar.SetStoredAABB(AABB(Vector3f(0, 0, 5), Vector3f(0.8f, 0.8f, 0.01f)));
    Camera& camera = NewCamera();
    GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
    RenderCamera(camera);
    std::vector<Pixel> pixels = ReadBack();
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0), ToPixel(0.5f))) << "no animator: the bind pose";

    auto& animator = *static_cast<Animator*>(AddComponentByClassID(bar.GetGameObject(), Animator::kClassID));
    animator.SetHasTransformHierarchy(false);
    animator.SetAvatar(&NewTurnedArmAvatar(m_Assets));
    GetPlayerLoopRenderSteps().UpdateSkinnedMeshes();
    RenderCamera(camera);
    pixels = ReadBackFrame("BonelessBarOptimizedAnimator");
    EXPECT_EQ(kBarBackground, At(pixels, ToPixel(0), ToPixel(0.5f))) << "where the upper arm was";
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(-0.5f), ToPixel(0))) << "the turned arm";
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(-0.75f), ToPixel(0))) << "the turned arm's end";
    EXPECT_EQ(kBarGreen, At(pixels, ToPixel(0), ToPixel(-0.5f))) << "the lower arm stays";
}
} // namespace
} // namespace forwardlooptest
