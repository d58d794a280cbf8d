/*
 * Builds the rider-and-bike model out of plain coloured boxes instead of imported meshes.
 * AddRiderModel makes the object hierarchy first, lets the optional hook add its parts, then
 * gathers the bones and bakes two box lists into skinned meshes, and last adds renderers, scripts
 * and clips. The bone arrays collected once serve both the bind poses and the renderers, so the
 * order of the two bone enums ties vertices, bind poses and renderer bones together. The remaining
 * functions give other builders the rider's box sizes and a unit cube to draw separate parts with.
 */
#include "Tools/ContentBuilder/Scenes/GameRiderModel.h"

#include <cmath>
#include <vector>

#include "Game/Rider/BikeAppearance.h"
#include "Game/Rider/BikeMeshSetup.h"
#include "Game/World/Level/ScaleBySetting.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tools/ContentBuilder/Assets/GameRiderClips.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Scenes/GameRiderSkeleton.h"

namespace gameridermodel
{
namespace Names = GameNames;
// Box turns and wheel angles are written in degrees; EulerToQuaternion, std::cos and std::sin are
// given radians, so each angle passes through this factor on its way to them.
constexpr float kDegreesToRadians = 0.01745329f;
// The head's scale while the settings' second switch is on: the crash rig's head grows as much.
constexpr float kEnlargedHeadScale = 1.85f;

// A box of the mesh: its bone (the bone list's index), its centre and half size in the bone's
// space, turned about the bone's axes by the angles (degrees), and its colour.
struct MeshBox
{
    // The index means a BikeBone in the bike's boxes and a RiderMeshBone in the rider's, so a box
    // list may only be built with the bone array of its own mesh.
    int32_t bone;
    Vector3f centre;
    Vector3f half;
    // The turn is about the box's own centre, since BuildSkinnedBoxes applies it before the shift
    // to the centre: changing it leaves the centre where it is.
    Vector3f turn;
    ColorRGBA32 colour;
};

// The bike's bones in the renderer's order; the wheel models stand in for their wheel bones so
// that the rider animator's spin turns the wheels' vertices.
enum BikeBone : int32_t
{
    kFrameBone,
    kForkBone,
    kBarsBone,
    kFrontWheelBone,
    kBackWheelBone,
    kCrankBone,
    kPedalLBone,
    kPedalRBone,
    kSeatBone,
    kBikeBoneCount
};

// Turns a renderer bone index into the object that moves it. The seat is the default case, so a
// bone added to the enum without a case here would silently follow the seat. The wheel models must
// exist before this is called, as they are separate fields and not entries of the skeleton.
GameObject* BikeBoneObject(const RiderModel& model, int32_t bone)
{
    switch (bone)
    {
        case kFrameBone: return model.bones[RiderBones::kFrame];
        case kForkBone: return model.bones[RiderBones::kFork];
        case kBarsBone: return model.bones[RiderBones::kBars];
        case kFrontWheelBone: return model.wheelModelFront;
        case kBackWheelBone: return model.wheelModelBack;
        case kCrankBone: return model.bones[RiderBones::kCrank];
        case kPedalLBone: return model.bones[RiderBones::kPedalL];
        case kPedalRBone: return model.bones[RiderBones::kPedalR];
        default: return model.bones[RiderBones::kSeat];
    }
}

// The key colour of the garage part (an index of Appearance::kPartNames).
ColorRGBA32 PartColour(int32_t part)
{
    // Two lookups: the part's index gives its slot, and the slot gives the key colour. The slot
    // table lets the order of the parts differ from the order of the key colours.
    const VornaEngine::Color32 key = BikeMeshSetup::kKeyColours[Names::Appearance::kPartSlots[part]];
    return ColorRGBA32(key.r, key.g, key.b, key.a);
}

// The values index kPartSlots, so their order has to follow kPartNames. The assertion below
// catches a part added or removed on one side only, but not two parts that have changed places.
enum BikePart : int32_t
{
    kTyres,
    kRims,
    kFramePart,
    kForkPart,
    kBarsPart,
    kGrips,
    kSeatPart,
    kPost,
    kCrankPart,
    kPedals,
    kChain,
    kSprocket,
    kPegs,
    kHubs,
    kSpokes,
    kStem,
    kBrakes,
};
// The last enumerator is zero-based, hence the added one; a part appended after kBrakes has to
// take its place in this check.
static_assert(kBrakes + 1 == int32_t(std::size(Names::Appearance::kPartNames)));

// The head badge: a colour that is none of the key colours, so its vertices fall in no part list.
constexpr ColorRGBA32 kBadgeColour(200, 200, 200, 255);

// Lists the boxes of the whole bike: 22 written out by hand and 28 for each wheel, 78 in all,
// which become 624 vertices. It is a function and not a constant table because the colours are
// looked up and the wheels are computed.
std::vector<MeshBox> BikeBoxes()
{
    // Centres are relative to the bone, not to the bike. A negative turn about x lifts the box's
    // +z end: the first tube reaches 0.3 forward from its centre at y 0.3, z 0.1, and turned by -4
    // degrees its front end lies near y 0.32, z 0.40.
    std::vector<MeshBox> boxes = {
        // The frame's tubes, chain stays and seat stays, from the crank to the head and the rear axle.
        {kFrameBone, {0.0f, 0.3f, 0.1f}, {0.025f, 0.025f, 0.3f}, {-4.0f, 0.0f, 0.0f}, PartColour(kFramePart)},
        {kFrameBone, {0.0f, 0.15f, 0.25f}, {0.025f, 0.025f, 0.27f}, {-32.0f, 0.0f, 0.0f}, PartColour(kFramePart)},
        {kFrameBone, {0.0f, 0.15f, -0.12f}, {0.02f, 0.2f, 0.02f}, {-14.0f, 0.0f, 0.0f}, PartColour(kFramePart)},
        {kFrameBone, {0.0f, -0.02f, -0.25f}, {0.02f, 0.02f, 0.25f}, {0.0f, 0.0f, 0.0f}, PartColour(kFramePart)},
        {kFrameBone, {0.0f, 0.16f, -0.37f}, {0.018f, 0.018f, 0.22f}, {40.0f, 0.0f, 0.0f}, PartColour(kFramePart)},
        {kFrameBone, {0.04f, -0.025f, -0.25f}, {0.005f, 0.035f, 0.26f}, {0.0f, 0.0f, 0.0f}, PartColour(kChain)},
        {kFrameBone, {0.0f, 0.22f, -0.44f}, {0.05f, 0.02f, 0.02f}, {0.0f, 0.0f, 0.0f}, PartColour(kBrakes)},
        {kFrameBone, {0.0f, 0.0f, -0.5f}, {0.11f, 0.02f, 0.02f}, {0.0f, 0.0f, 0.0f}, PartColour(kPegs)},
        {kFrameBone, {0.0f, 0.22f, 0.45f}, {0.03f, 0.06f, 0.012f}, {0.0f, 0.0f, 0.0f}, kBadgeColour},
        // The fork's legs down to the front axle, and the front pegs.
        {kForkBone, {0.0f, -0.075f, 0.275f}, {0.06f, 0.015f, 0.29f}, {15.0f, 0.0f, 0.0f}, PartColour(kForkPart)},
        {kForkBone, {0.0f, -0.15f, 0.55f}, {0.11f, 0.02f, 0.02f}, {0.0f, 0.0f, 0.0f}, PartColour(kPegs)},
        // The bars with their grips and the stem down to the fork.
        {kBarsBone, {0.0f, 0.0f, 0.0f}, {0.3f, 0.015f, 0.015f}, {0.0f, 0.0f, 0.0f}, PartColour(kBarsPart)},
        {kBarsBone, {-0.27f, 0.0f, 0.0f}, {0.045f, 0.025f, 0.025f}, {0.0f, 0.0f, 0.0f}, PartColour(kGrips)},
        {kBarsBone, {0.27f, 0.0f, 0.0f}, {0.045f, 0.025f, 0.025f}, {0.0f, 0.0f, 0.0f}, PartColour(kGrips)},
        {kBarsBone, {0.0f, -0.17f, -0.03f}, {0.02f, 0.17f, 0.02f}, {0.0f, 0.0f, 0.0f}, PartColour(kStem)},
        // The crank's arms to the pedals, its sprocket, the pedals, the seat and its post.
        {kCrankBone, {-0.06f, 0.0f, 0.085f}, {0.01f, 0.015f, 0.09f}, {0.0f, 0.0f, 0.0f}, PartColour(kCrankPart)},
        {kCrankBone, {0.06f, 0.0f, -0.085f}, {0.01f, 0.015f, 0.09f}, {0.0f, 0.0f, 0.0f}, PartColour(kCrankPart)},
        {kCrankBone, {0.04f, 0.0f, 0.0f}, {0.005f, 0.08f, 0.08f}, {0.0f, 0.0f, 0.0f}, PartColour(kSprocket)},
        {kPedalLBone, {-0.03f, 0.0f, 0.0f}, {0.04f, 0.01f, 0.05f}, {0.0f, 0.0f, 0.0f}, PartColour(kPedals)},
        {kPedalRBone, {0.03f, 0.0f, 0.0f}, {0.04f, 0.01f, 0.05f}, {0.0f, 0.0f, 0.0f}, PartColour(kPedals)},
        {kSeatBone, {0.0f, 0.02f, 0.0f}, {0.06f, 0.025f, 0.12f}, {0.0f, 0.0f, 0.0f}, PartColour(kSeatPart)},
        {kSeatBone, {0.0f, -0.1f, 0.02f}, {0.015f, 0.1f, 0.015f}, {0.0f, 0.0f, 0.0f}, PartColour(kPost)},
    };
    // Each wheel: a ring of tyre blocks around a ring of rim blocks, three spokes and the hub, in
    // the plane across the wheel model's axle (x for the front model, z for the back one, which
    // the rider animator turns about those axes).
    constexpr int32_t kSegments = 12;
    // Both wheels come from the same numbers; the three lambdas below only swap the axes, so a
    // change of shape reaches both.
    for (int32_t bone : {kFrontWheelBone, kBackWheelBone})
    {
        // The front model keeps its parent's axes, so its axle is x. AddRiderModel turns the back
        // model 90 degrees about y, which lays its local z along the rig's x. The choice here and
        // that rotation must change together, or the back wheel would stand across the bike.
        const bool axleX = bone == kFrontWheelBone;
        // Places a point in the wheel's plane. For along 0.23 and up 0 the front wheel gets (0, 0,
        // 0.23) and the back wheel (0.23, 0, 0).
        const auto across = [axleX](float along, float up) { return axleX ? Vector3f(0.0f, up, along) : Vector3f(along, up, 0.0f); };
        // Orders the half sizes to match: width lies on the axle, the radial size on y, and the
        // tangent on the axis left over. The radial size is on y because a block is described as
        // it stands at the top of the wheel, before its turn.
        const auto size = [axleX](float width, float radial, float tangent) {
            return axleX ? Vector3f(width, radial, tangent) : Vector3f(tangent, radial, width);
        };
        // The angle round the axle from the top, towards the front.
        const auto turn = [axleX](float angle) { return axleX ? Vector3f(angle, 0.0f, 0.0f) : Vector3f(0.0f, 0.0f, -angle); };
        // Twelve segments stand 30 degrees apart. At the tyre blocks' centre radius of 0.23 a
        // gapless ring needs a half length of about 0.062 (0.23 times the tangent of 15 degrees),
        // so the 0.065 used lets neighbours overlap slightly. Fewer segments would need longer
        // blocks.
        for (int32_t s = 0; s < kSegments; ++s)
        {
            // Angle 0 is the top of the wheel, which is why sine drives the along coordinate and
            // cosine the up one. Segment 3 is at 90 degrees, level with the axle.
            const float angle = 360.0f * float(s) / float(kSegments);
            const float c = std::cos(angle * kDegreesToRadians);
            const float n = std::sin(angle * kDegreesToRadians);
            // These are the radii of the block centres, not of their outer faces. With a wheel
            // radius of 0.25 the tyre blocks sit at 0.23 and the rim blocks at 0.19.
            const float tyre = kRiderRigWheelRadius - 0.02f;
            const float rim = kRiderRigWheelRadius - 0.06f;
            boxes.push_back({bone, across(tyre * n, tyre * c), size(0.03f, 0.035f, 0.065f), turn(angle), PartColour(kTyres)});
            boxes.push_back({bone, across(rim * n, rim * c), size(0.02f, 0.015f, 0.05f), turn(angle), PartColour(kRims)});
        }
        // Each spoke box runs right through the hub, so three of them 60 degrees apart show six
        // arms. Their half length of 0.18 ends inside the rim blocks, whose inner faces lie at
        // 0.175.
        for (float angle : {0.0f, 60.0f, 120.0f})
            boxes.push_back({bone, across(0.0f, 0.0f), size(0.005f, 0.18f, 0.005f), turn(angle), PartColour(kSpokes)});
        boxes.push_back({bone, across(0.0f, 0.0f), size(0.05f, 0.03f, 0.03f), turn(0.0f), PartColour(kHubs)});
    }
    return boxes;
}

// The rider mesh's own bone numbering, which kRiderBoneSkeleton translates entry by entry into
// skeleton indices: kHelmetBone is 5 here and 36 in the skeleton. Both lists must be edited in the
// same place, because the array's size does not reveal entries in the wrong order.
enum RiderMeshBone : int32_t
{
    kPelvisBone,
    kSpineBone,
    kChestBone,
    kNeckBone,
    kHeadBone,
    kHelmetBone,
    kUpperArmLBone,
    kForeArmLBone,
    kHandLBone,
    kUpperArmRBone,
    kForeArmRBone,
    kHandRBone,
    kThighLBone,
    kShinLBone,
    kFootLBone,
    kThighRBone,
    kShinRBone,
    kFootRBone,
    kRiderBoneCount
};
// The rider mesh's bones in the renderer's order (skeleton indices).
constexpr int32_t kRiderBoneSkeleton[kRiderBoneCount] = {
    RiderBones::kPelvis,    RiderBones::kSpine,   RiderBones::kChest,  RiderBones::kNeck,      RiderBones::kHead,
    RiderBones::kHelmet,    RiderBones::kUpperArmL, RiderBones::kForeArmL, RiderBones::kHandL, RiderBones::kUpperArmR,
    RiderBones::kForeArmR,  RiderBones::kHandR,   RiderBones::kThighL, RiderBones::kShinL,     RiderBones::kFootL,
    RiderBones::kThighR,    RiderBones::kShinR,   RiderBones::kFootR};

constexpr ColorRGBA32 kSkin(224, 172, 140, 255);
constexpr ColorRGBA32 kShirt(40, 110, 200, 255);
constexpr ColorRGBA32 kTrousers(50, 50, 60, 255);
constexpr ColorRGBA32 kHelmet(230, 200, 40, 255);
constexpr ColorRGBA32 kGloves(30, 30, 30, 255);
constexpr ColorRGBA32 kShoes(240, 240, 240, 255);

// Limbs hang down their bone's y axis, and their lengths match the skeleton's rest offsets. The
// upper arm's centre at -0.14 with a half size of 0.14 covers 0 to -0.28, exactly where the
// forearm bone sits; the thigh likewise ends at -0.42, at the shin. Changing a bone's offset
// therefore calls for a change to the box above it. There is one box for each of the 18 bones, and
// FindRiderBodyBox hands out these same values.
const MeshBox kRiderBoxes[] = {
    {kPelvisBone, {0.0f, 0.0f, 0.0f}, {0.14f, 0.08f, 0.1f}, {0.0f, 0.0f, 0.0f}, kTrousers},
    {kSpineBone, {0.0f, 0.1f, 0.0f}, {0.13f, 0.1f, 0.09f}, {0.0f, 0.0f, 0.0f}, kShirt},
    {kChestBone, {0.0f, 0.12f, 0.0f}, {0.16f, 0.12f, 0.1f}, {0.0f, 0.0f, 0.0f}, kShirt},
    {kNeckBone, {0.0f, 0.05f, 0.0f}, {0.04f, 0.05f, 0.04f}, {0.0f, 0.0f, 0.0f}, kSkin},
    {kHeadBone, {0.0f, 0.1f, 0.01f}, {0.09f, 0.11f, 0.1f}, {0.0f, 0.0f, 0.0f}, kSkin},
    {kHelmetBone, {0.0f, 0.02f, 0.0f}, {0.11f, 0.06f, 0.12f}, {0.0f, 0.0f, 0.0f}, kHelmet},
    {kUpperArmLBone, {0.0f, -0.14f, 0.0f}, {0.045f, 0.14f, 0.045f}, {0.0f, 0.0f, 0.0f}, kShirt},
    {kForeArmLBone, {0.0f, -0.125f, 0.0f}, {0.04f, 0.125f, 0.04f}, {0.0f, 0.0f, 0.0f}, kSkin},
    {kHandLBone, {0.0f, -0.05f, 0.0f}, {0.035f, 0.05f, 0.03f}, {0.0f, 0.0f, 0.0f}, kGloves},
    {kUpperArmRBone, {0.0f, -0.14f, 0.0f}, {0.045f, 0.14f, 0.045f}, {0.0f, 0.0f, 0.0f}, kShirt},
    {kForeArmRBone, {0.0f, -0.125f, 0.0f}, {0.04f, 0.125f, 0.04f}, {0.0f, 0.0f, 0.0f}, kSkin},
    {kHandRBone, {0.0f, -0.05f, 0.0f}, {0.035f, 0.05f, 0.03f}, {0.0f, 0.0f, 0.0f}, kGloves},
    {kThighLBone, {0.0f, -0.21f, 0.0f}, {0.06f, 0.21f, 0.06f}, {0.0f, 0.0f, 0.0f}, kTrousers},
    {kShinLBone, {0.0f, -0.21f, 0.0f}, {0.05f, 0.21f, 0.05f}, {0.0f, 0.0f, 0.0f}, kTrousers},
    {kFootLBone, {0.0f, -0.02f, 0.05f}, {0.05f, 0.04f, 0.1f}, {0.0f, 0.0f, 0.0f}, kShoes},
    {kThighRBone, {0.0f, -0.21f, 0.0f}, {0.06f, 0.21f, 0.06f}, {0.0f, 0.0f, 0.0f}, kTrousers},
    {kShinRBone, {0.0f, -0.21f, 0.0f}, {0.05f, 0.21f, 0.05f}, {0.0f, 0.0f, 0.0f}, kTrousers},
    {kFootRBone, {0.0f, -0.02f, 0.05f}, {0.05f, 0.04f, 0.1f}, {0.0f, 0.0f, 0.0f}, kShoes},
};

// The cube's corners (bit 0 x, bit 1 y, bit 2 z) and its six faces, wound outwards.
constexpr int32_t kCubeFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};

// Reads the corner number as three sign bits: corner 5 is binary 101, so it lies at +x, -y, +z.
// kCubeFaces relies on this numbering for its winding.
Vector3f CubeCorner(int32_t corner, const Vector3f& half)
{
    return Vector3f((corner & 1) != 0 ? half.x : -half.x, (corner & 2) != 0 ? half.y : -half.y, (corner & 4) != 0 ? half.z : -half.z);
}

// Splits each four-cornered face along its first diagonal into two triangles that keep the face's
// winding, 36 indices per cube. With first at 8, the face {0, 2, 3, 1} gives 8, 10, 11 and 8, 11,
// 9. The cube's eight vertices must follow one another from first on.
void AddCubeTriangles(std::vector<int32_t>& triangles, int32_t first)
{
    for (const auto& face : kCubeFaces)
        for (int32_t corner : {face[0], face[1], face[2], face[0], face[2], face[3]})
            triangles.push_back(first + corner);
}

// The crash companions' plain grey.
constexpr ColorRGBA32 kPartGrey(150, 150, 155, 255);

// The matrix taking the bone's space into the mesh object's.
Matrix4x4f BoneToMesh(GameObject& bone, GameObject& meshObject)
{
    // Goes through world space: bone to world, then world to mesh object. What both objects have
    // above them cancels out, so the model's position, rotation and scale do not enter the mesh.
    // In the skeleton's rest pose the frame bone comes out as a plain shift of 0.1 along y.
    Matrix4x4f result = meshObject.GetTransform<Transform>()->GetWorldToLocalMatrix();
    return result.Multiply(bone.GetTransform<Transform>()->GetLocalToWorldMatrix());
}

// Fills the mesh with the boxes, each vertex wholly on its box's bone, and the bind poses.
bool BuildSkinnedBoxes(Mesh& mesh, const char* name, const std::vector<MeshBox>& boxes, GameObject* const* bones, int32_t boneCount,
                       GameObject& meshObject)
{
    mesh.SetName(name);
    std::vector<Matrix4x4f> boneToMesh(boneCount);
    std::vector<Matrix4x4f> bindPoses(boneCount);
    for (int32_t b = 0; b < boneCount; ++b)
    {
        // The check stands before the first use of the bone, and AddSkinnedRenderer depends on it
        // too: that function reads the same array without a check of its own and runs only after
        // this one has succeeded.
        if (bones[b] == nullptr)
        {
            ErrorString(FormatString("The mesh '%s' misses its bone %d.", name, b).c_str());
            return false;
        }
        boneToMesh[b] = BoneToMesh(*bones[b], meshObject);
        // The bind pose is the inverse of the bone's rest matrix in the mesh object's space. The
        // two cancel while the bone rests, so the skinned vertices stand where they were written,
        // and only later movement of the bone shifts them. The hierarchy must therefore be in its
        // rest pose by now.
        if (!boneToMesh[b].Invert(bindPoses[b]))
        {
            ErrorString(FormatString("The bone '%s' of the mesh '%s' cannot be inverted.", bones[b]->GetName(), name).c_str());
            return false;
        }
    }
    std::vector<Vector3f> positions;
    std::vector<ColorRGBA32> colours;
    std::vector<BoneInfluence> influences;
    std::vector<int32_t> triangles;
    for (const MeshBox& box : boxes)
    {
        Matrix4x4f local;
        // The scale stays at one because the half size is already in the corners.
        local.SetTRS(box.centre, EulerToQuaternion(box.turn * kDegreesToRadians), Vector3f(1.0f, 1.0f, 1.0f));
        // A copy, as Multiply changes the matrix it is called on and further boxes may use the
        // same bone.
        Matrix4x4f toMesh = boneToMesh[box.bone];
        toMesh.Multiply(local);
        // Taken before the corners are added, so that it is the index of this box's first vertex:
        // 0 for the first box, 8 for the second, 16 for the third.
        const int32_t first = int32_t(positions.size());
        for (int32_t corner = 0; corner < 8; ++corner)
        {
            // Box space to bone space to mesh space: the frame's first box, centred at y 0.3 on a
            // bone resting at y 0.1, has its centre at y 0.4 in the mesh.
            positions.push_back(toMesh.MultiplyPoint3(CubeCorner(corner, box.half)));
            colours.push_back(box.colour);
            BoneInfluence influence;
            influence.weight[0] = 1.0f;
            // The same index selects the bind pose set below and the renderer's bone, so those two
            // lists must keep one order.
            influence.boneIndex[0] = box.bone;
            influences.push_back(influence);
        }
        AddCubeTriangles(triangles, first);
    }
    mesh.SetVertices(positions.data(), uint32_t(positions.size()));
    mesh.SetColors32(colours.data(), uint32_t(colours.size()));
    mesh.SetBoneWeights(influences.data(), uint32_t(influences.size()));
    mesh.SetBindPose(bindPoses.data(), uint32_t(boneCount));
    // The indices go in after the vertices they refer to, so that they can be checked against
    // them.
    if (!mesh.SetTrianglesChecked(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles, true))
    {
        ErrorString(FormatString("The triangles of the mesh '%s' were refused.", name).c_str());
        return false;
    }
    mesh.RecalculateBounds();
    return true;
}

GameObject& AddChild(SceneContent& scene, const char* name, GameObject& parent)
{
    return scene.CreateGameObject(name, &parent, Vector3f(0.0f, 0.0f, 0.0f));
}

// The skinned renderer of the mesh on the object, drawn with the paint.
bool AddSkinnedRenderer(SceneContent& scene, GameObject& object, Mesh& mesh, GameObject* const* bones, int32_t boneCount,
                        const Material& paint)
{
    auto* renderer = static_cast<SkinnedMeshRenderer*>(AddComponentByClassID(object, SkinnedMeshRenderer::kClassID));
    // The mesh becomes a shared asset only once the renderer exists; either failure ends in the
    // same message.
    if (renderer == nullptr || !scene.AddSharedAsset(mesh))
    {
        ErrorString(FormatString("The skinned renderer of '%s' could not be made.", object.GetName()).c_str());
        return false;
    }
    dynamic_array<PPtr<Transform>> list(kMemTempAlloc);
    for (int32_t b = 0; b < boneCount; ++b)
        list.push_back(PPtr<Transform>(bones[b]->GetTransform<Transform>()));
    renderer->SetBones(list);
    renderer->SetSharedMesh(&mesh);
    // Every vertex has a single influence, so one bone per vertex is enough.
    renderer->SetQuality(1);
    // The rider leaves its bounds as it rides and tricks.
    renderer->SetUpdateWhenOffscreen(true);
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(0, paint.GetInstanceID());
    return true;
}
// Requires the wheel models to have been made already. The array is taken by reference with its
// size, so an array of another length does not compile.
void CollectBikeBones(const RiderModel& model, GameObject* (&bones)[kBikeBoneCount])
{
    for (int32_t b = 0; b < kBikeBoneCount; ++b)
        bones[b] = BikeBoneObject(model, b);
}

void CollectRiderBones(const RiderModel& model, GameObject* (&bones)[kRiderBoneCount])
{
    for (int32_t b = 0; b < kRiderBoneCount; ++b)
        bones[b] = model.bones[kRiderBoneSkeleton[b]];
}
} // namespace gameridermodel

bool AddRiderModel(SceneContent& scene, GameObject& rigRoot, const RiderModelPlacement& placement, const Material& paint, RiderModelParts parts,
                   RiderModel& model)
{
    using namespace gameridermodel;
    namespace Tracked = Names::Recording;
    // The rider root and the bike model are made by hand and not in the skeleton loop: the root
    // hangs under the given rig root, and the bike model under the animation holder at the
    // placement given by the caller instead of the skeleton's rest place.
    GameObject& riderRoot = scene.CreateGameObject(Tracked::kTrackedObjects[RiderBones::kRiderRoot], &rigRoot, Vector3f(0.0f, 0.0f, 0.0f));
    model.bones[RiderBones::kRiderRoot] = &riderRoot;
    // Pivot, tilt, offset and holder all rest at their parent's origin, so this chain adds nothing
    // to the rest pose; each is a separate object to be turned or moved on its own.
    model.spinPivot = &AddChild(scene, Names::Tricks::kSpinPivot, riderRoot);
    model.tilt = &AddChild(scene, Names::GameRider::kTiltObject, *model.spinPivot);
    model.offset = &AddChild(scene, Names::GameRider::kOffsetObject, *model.tilt);
    // The trick clips' holder stands over the model, so that they reach the bike's bones and the rider's.
    model.animationHolder = &AddChild(scene, Names::Tricks::kAnimationHolder, *model.offset);
    GameObject& bikeModel = scene.CreateGameObject(Tracked::kTrackedObjects[RiderBones::kBikeModel], model.animationHolder, placement.position);
    Transform& modelTransform = *bikeModel.GetTransform<Transform>();
    modelTransform.SetLocalRotation(placement.rotation);
    modelTransform.SetLocalScale(Vector3f(placement.scale, placement.scale, placement.scale));
    model.bones[RiderBones::kBikeModel] = &bikeModel;
    // One pass is enough because each entry's parent has a lower index than the entry itself, so
    // the parent's object already exists. A bone added to the skeleton has to keep to that order.
    for (int32_t i = RiderBones::kBikeModel + 1; i < int32_t(std::size(kRiderSkeleton)); ++i)
    {
        const RiderBone& bone = kRiderSkeleton[i];
        model.bones[i] = &scene.CreateGameObject(Tracked::kTrackedObjects[i], model.bones[bone.parent], Vector3f(bone.x, bone.y, bone.z));
    }
    model.wheelModelFront = &AddChild(scene, Names::RiderAnimation::kWheelModelA, *model.bones[RiderBones::kWheelFront]);
    model.wheelModelBack = &AddChild(scene, Names::RiderAnimation::kWheelModelB, *model.bones[RiderBones::kWheelBack]);
    // The back wheel model turns about its own z: that axis lies along the axle.
    model.wheelModelBack->GetTransform<Transform>()->SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 90.0f * kDegreesToRadians, 0.0f)));
    // The mesh objects are children of the bike model without an offset, so the model's placement
    // and scale reach them and cancel out of the bind poses.
    model.bikeMesh = &AddChild(scene, Names::GameRider::kBikeMesh, bikeModel);
    model.riderMesh = &AddChild(scene, Names::Appearance::kRiderMeshObject, bikeModel);
    // The clips' paths run through the parts, so they join the skeleton first.
    if (parts != nullptr && !parts(scene, model))
        return false;

    Mesh& bikeMesh = ProduceContentObject<Mesh>();
    Mesh& riderMesh = ProduceContentObject<Mesh>();
    // Gathered once and used twice, for the bind poses and for the renderers, which guarantees
    // that both see the same order.
    GameObject* bikeBones[kBikeBoneCount];
    CollectBikeBones(model, bikeBones);
    GameObject* riderBones[kRiderBoneCount];
    CollectRiderBones(model, riderBones);
    // The steps below stop at the first failure and build on one another: the meshes with their
    // bones checked, then the renderers, then the setup script, then the clips.
    ContentBuild& build = scene.GetBuild();
    // The part lists come from the mesh's key colours before the appearance paints them.
    const bool made = BuildSkinnedBoxes(bikeMesh, Names::GameRider::kBikeMesh, BikeBoxes(), bikeBones, kBikeBoneCount, *model.bikeMesh) &&
                      BuildSkinnedBoxes(riderMesh, Names::Appearance::kRiderMeshObject,
                                        std::vector<MeshBox>(std::begin(kRiderBoxes), std::end(kRiderBoxes)), riderBones, kRiderBoneCount,
                                        *model.riderMesh) &&
                      AddSkinnedRenderer(scene, *model.bikeMesh, bikeMesh, bikeBones, kBikeBoneCount, paint) &&
                      AddSkinnedRenderer(scene, *model.riderMesh, riderMesh, riderBones, kRiderBoneCount, paint) &&
                      AddContentScriptComponent(build, *model.bikeMesh, &BikeMeshSetup::StaticClass()) != nullptr &&
                      AddRiderClips(scene, model);
    // From here a failure is passed on as a null: without the earlier steps there is no
    // appearance, and without an appearance no head script, so the one check on head covers
    // everything above.
    BikeAppearance* appearance = made ? AddContentScriptOf<BikeAppearance>(build, *model.bikeMesh) : nullptr;
    // The settings' second switch enlarges the head as it enlarges the crash rig's (the skinned
    // head and the helmet under it follow the bone's scale).
    ScaleBySetting* head = appearance != nullptr ? AddContentScriptOf<ScaleBySetting>(build, *model.bones[RiderBones::kHead]) : nullptr;
    if (head == nullptr)
    {
        ErrorString("The rider model could not be made.");
        return false;
    }
    appearance->target = ScriptingWrapperOf<VornaEngine::GameObject>(*model.bikeMesh);
    head->scale = kEnlargedHeadScale;
    return true;
}

// Compares skeleton indices, translating each box's mesh bone first: for RiderBones::kHead it
// gives the centre (0, 0.1, 0.01) and the half size (0.09, 0.11, 0.1). The outputs stay untouched
// when nothing matches. The box's turn is not returned, which loses nothing while all rider boxes
// have a zero turn.
bool FindRiderBodyBox(int32_t skeletonBone, Vector3f& centre, Vector3f& half)
{
    using namespace gameridermodel;
    for (const MeshBox& box : kRiderBoxes)
        if (kRiderBoneSkeleton[box.bone] == skeletonBone)
        {
            centre = box.centre;
            half = box.half;
            return true;
        }
    return false;
}

Mesh* AddRiderPartCube(SceneContent& scene)
{
    using namespace gameridermodel;
    Mesh& mesh = ProduceContentObject<Mesh>();
    mesh.SetName("RiderPartCube");
    Vector3f positions[8];
    ColorRGBA32 colours[8];
    for (int32_t corner = 0; corner < 8; ++corner)
    {
        // Half sizes of 0.5 make the edges one unit long, so a scale applied to the cube is its
        // full size. A box from FindRiderBodyBox has to be doubled first: a half size of 0.21
        // becomes a scale of 0.42.
        positions[corner] = CubeCorner(corner, Vector3f(0.5f, 0.5f, 0.5f));
        colours[corner] = kPartGrey;
    }
    std::vector<int32_t> triangles;
    AddCubeTriangles(triangles, 0);
    mesh.SetVertices(positions, 8);
    mesh.SetColors32(colours, 8);
    // The mesh is registered with the scene only if its triangles were accepted, as the second
    // condition is not reached otherwise.
    if (!mesh.SetTrianglesChecked(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles, true) || !scene.AddSharedAsset(mesh))
    {
        ErrorString("The crash parts' cube could not be made.");
        return nullptr;
    }
    mesh.RecalculateBounds();
    return &mesh;
}

// The scale goes on a child and not on the part, so the part's own transform and its other
// children are not stretched. All visuals can share one cube mesh, each with its own scale.
bool AddPartCubeVisual(SceneContent& scene, GameObject& part, const Vector3f& centre, const Vector3f& size, Mesh& cube, const Material& paint)
{
    GameObject& visual = scene.CreateGameObject("Visual", &part, centre);
    visual.GetTransform<Transform>()->SetLocalScale(size);
    auto* filter = static_cast<MeshFilter*>(AddComponentByClassID(visual, MeshFilter::kClassID));
    auto* renderer = static_cast<MeshRenderer*>(AddComponentByClassID(visual, MeshRenderer::kClassID));
    if (filter == nullptr || renderer == nullptr)
    {
        ErrorString(FormatString("The visual of '%s' could not be made.", part.GetName()).c_str());
        return false;
    }
    filter->SetSharedMesh(cube.GetInstanceID());
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(0, paint.GetInstanceID());
    return true;
}
