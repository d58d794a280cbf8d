/*
 * Checks the conversions between local and world space on a small root and child tree, and on a
 * chain of 100 links. Some tests compare with numbers worked out by hand and allow a tolerance;
 * others repeat the arithmetic step by step and demand the same bits, which fixes the order of
 * operations in the transform code. Values are read through the getters or through the static
 * TransformHierarchy functions, which take a hierarchy and a slot. The final test compares
 * TransformMath::Multiply with the operator *= of Matrix3x3f.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Transform/TransformMath.h"
#include "TransformTestSupport.h"

namespace
{
// Half of the 90 degrees goes into the quaternion: the sine and cosine of 45 degrees are both
// sqrt(0.5).
const Quaternionf kQuarterTurnY(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));

class TransformWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        root = &MakeTransform("root");
        child = &MakeTransform("child", root);
    }
    // Takes the whole tree, so a leaf that a test puts under child needs no cleanup of its own.
    void TearDown() override { DestroyTree(*root); }

    Transform* root = nullptr;
    Transform* child = nullptr;
};
}

TEST_F(TransformWorld, PositionRotationAndMatricesThroughAScaledRotatedParent)
{
    root->SetLocalTRS(Vector3f(10, 0, 0), kQuarterTurnY, Vector3f(2, 2, 2));
    child->SetLocalPosition(Vector3f(1, 0, 0));
    // A quarter turn about y takes x to -z; the parent's scale doubles the offset.
    ExpectVectorNear(child->GetPosition(), Vector3f(10, 0, -2));
    ExpectRotationNear(child->GetRotation(), kQuarterTurnY);
    ExpectVectorNear(child->GetLossyScale(), Vector3f(2, 2, 2));
    // y grows by the parent's scale to 2, and the child's world position (10, 0, -2) is added.
    ExpectVectorNear(child->TransformPoint(Vector3f(0, 1, 0)), Vector3f(10, 2, -2));
    ExpectVectorNear(child->InverseTransformPoint(Vector3f(10, 2, -2)), Vector3f(0, 1, 0));
    // The scale of 2 does not lengthen a direction: x turns to -z and keeps length 1.
    ExpectVectorNear(child->TransformDirection(Vector3f(1, 0, 0)), Vector3f(0, 0, -1));
    ExpectVectorNear(child->InverseTransformDirection(Vector3f(0, 0, -1)), Vector3f(1, 0, 0));

    const Matrix4x4f localToWorld = child->GetLocalToWorldMatrix();
    const Matrix4x4f worldToLocal = child->GetWorldToLocalMatrix();
    ExpectVectorNear(localToWorld.MultiplyPoint3(Vector3f(0, 1, 0)), Vector3f(10, 2, -2));
    ExpectVectorNear(worldToLocal.MultiplyPoint3(Vector3f(10, 2, -2)), Vector3f(0, 1, 0));
    EXPECT_EQ(localToWorld.Get(3, 3), 1.0f);
    EXPECT_EQ(localToWorld.Get(3, 0), 0.0f);
    // Without scale the y offset stays 1, but the origin still carries the parent's scale and
    // remains at z = -2.
    ExpectVectorNear(child->GetLocalToWorldMatrixNoScale().MultiplyPoint3(Vector3f(0, 1, 0)), Vector3f(10, 1, -2));
    ExpectVectorNear(child->GetWorldToLocalMatrixNoScale().MultiplyPoint3(Vector3f(10, 1, -2)), Vector3f(0, 1, 0));
}

TEST_F(TransformWorld, WorldValuesAreBitExactWalksOfTheParentChain)
{
    root->SetLocalTRS(Vector3f(0.1f, 0.2f, 0.3f), Quaternionf(0.1f, 0.2f, 0.3f, 0.9f), Vector3f(1.5f, 0.5f, 2.5f));
    child->SetLocalTRS(Vector3f(0.7f, -0.4f, 0.9f), Quaternionf(-0.3f, 0.1f, 0.2f, 0.9f), Vector3f(1, 1, 1));
    // The poses are read back, so the expectation starts from the values actually stored; the
    // rotation set above has a squared length of 0.95.
    const Quaternionf q = root->GetLocalRotation();
    const Vector3f s = root->GetLocalScale();
    const Vector3f p = child->GetLocalPosition();
    // Scale first, then rotation, then position; folding these into a matrix could round
    // differently and fail the exact comparisons below.
    const Vector3f expected = root->GetLocalPosition() + RotateVectorByQuat(q, Vector3f(s.x * p.x, s.y * p.y, s.z * p.z));
    const Vector3f actual = child->GetPosition();
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

// TransformPoint is each node's scale, rotation and position applied in turn from the node up,
// bit for bit, through mirroring, zero and non-uniform scales, unnormalised rotations, signed
// zeros and points that overflow (a not-a-number may only stay one).
TEST_F(TransformWorld, TransformPointIsTheExactWalkUpTheParentChain)
{
    struct Pose
    {
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
    };
    // Close to the float limit of about 3.4e38, so a factor of 1.5 already overflows to infinity.
    const float kHuge = 3e38f;
    const float kInfinity = std::numeric_limits<float>::infinity();
    // The first chain mirrors, the second mixes a zero scale with 1e-30 and 1e30, and the third
    // combines positions of 1e20 with a scale of 1e10.
    const struct
    {
        Pose root, child, leaf;
    } chains[] = {
        {{Vector3f(0.1f, 0.2f, 0.3f), Quaternionf(0.1f, 0.2f, 0.3f, 0.9f), Vector3f(-1.5f, 0.5f, 2.5f)},
         {Vector3f(0.7f, -0.4f, 0.9f), Quaternionf(-0.3f, 0.1f, 0.2f, 0.9f), Vector3f(1.25f, -1, 0.75f)},
         {Vector3f(-0.2f, 0.6f, 0.1f), Quaternionf(0.2f, -0.4f, 0.1f, 0.8f), Vector3f(0.5f, 2, 1)}},
        {{Vector3f(640, 360, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1)},
         {Vector3f(-0.0f, 12.5f, 0), Quaternionf(0, 0, 0, 1), Vector3f(0, 1, 1)},
         {Vector3f(3, -7, 0.25f), Quaternionf(0, 0, 0.38268343f, 0.9238795f), Vector3f(1e-30f, 1e30f, 1)}},
        {{Vector3f(1e20f, -1e20f, 5), Quaternionf(0.5f, 0.5f, -0.5f, 0.5f), Vector3f(3, 3, 3)},
         {Vector3f(1, 2, 3), Quaternionf(0.6f, 0.0f, 0.8f, 0.0f), Vector3f(-1, -1, -1)},
         {Vector3f(0, 0, 0), Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f), Vector3f(1e10f, 1, 1e-10f)}},
    };
    // 1e-40 and -1e-38 lie below the smallest normal float, about 1.18e-38, so denormal input is
    // covered as well.
    const Vector3f points[] = {Vector3f(0, 0, 0),       Vector3f(-0.0f, -0.0f, -0.0f), Vector3f(1.5f, -2.25f, 7),
                               Vector3f(kHuge, -kHuge, kHuge), Vector3f(kInfinity, 0, 1),   Vector3f(std::nanf(""), 2, 3),
                               Vector3f(1e-40f, -1e-38f, 123456.78f)};
    Transform& leaf = MakeTransform("leaf", child);
    for (const auto& chain : chains)
    {
        root->SetLocalTRS(chain.root.position, chain.root.rotation, chain.root.scale);
        child->SetLocalTRS(chain.child.position, chain.child.rotation, chain.child.scale);
        leaf.SetLocalTRS(chain.leaf.position, chain.leaf.rotation, chain.leaf.scale);
        for (const Vector3f& point : points)
        {
            Vector3f expected = point;
            // The leaf comes first: each result is a point in the parent's space and feeds the
            // next step up.
            for (const Transform* node : {&leaf, child, root})
                expected = node->GetLocalPosition() + RotateVectorByQuat(node->GetLocalRotation(), Scale(node->GetLocalScale(), expected));
            const Vector3f actual = leaf.TransformPoint(point);
            for (int axis = 0; axis < 3; ++axis)
            {
                // Not-a-number has many bit patterns, so only the property is required to match.
                if (std::isnan(expected[axis]))
                {
                    EXPECT_TRUE(std::isnan(actual[axis])) << axis;
                    continue;
                }
                uint32_t wanted = 0, got = 0;
                // Comparing bits tells -0.0 from 0.0, which == treats as equal.
                std::memcpy(&wanted, &expected[axis], sizeof(wanted));
                std::memcpy(&got, &actual[axis], sizeof(got));
                EXPECT_EQ(wanted, got) << "axis " << axis << " of (" << point.x << ", " << point.y << ", " << point.z << ")";
            }
        }
    }
}

// The one-walk pose a re-parenting captures is each getter's value bit for bit, through
// mirroring and non-uniform scales.
TEST_F(TransformWorld, OneWalkWorldPoseIsExactlyTheGettersValues)
{
    root->SetLocalTRS(Vector3f(0.1f, 0.2f, 0.3f), Quaternionf(0.1f, 0.2f, 0.3f, 0.9f), Vector3f(-1.5f, 0.5f, 2.5f));
    child->SetLocalTRS(Vector3f(0.7f, -0.4f, 0.9f), Quaternionf(-0.3f, 0.1f, 0.2f, 0.9f), Vector3f(1.25f, -1, 0.75f));
    Transform& leaf = MakeTransform("leaf", child);
    leaf.SetLocalTRS(Vector3f(-0.2f, 0.6f, 0.1f), Quaternionf(0.2f, -0.4f, 0.1f, 0.8f), Vector3f(0.5f, 2, 1));
    for (const Transform* transform : {root, child, &leaf})
    {
        const TransformHierarchy& hierarchy = *transform->GetHierarchy();
        const uint32_t slot = transform->GetTransformAccess().slot;
        Vector3f position;
        Quaternionf rotation;
        Matrix3x3f rotationAndScale;
        TransformHierarchy::GetWorldPose(hierarchy, slot, position, rotation, rotationAndScale);
        const Vector3f expectedPosition = TransformHierarchy::GetWorldPosition(hierarchy, slot);
        const Quaternionf expectedRotation = TransformHierarchy::GetWorldRotation(hierarchy, slot);
        Matrix3x3f expectedMatrix;
        TransformHierarchy::GetWorldRotationAndScale(hierarchy, slot, expectedMatrix);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(position[i], expectedPosition[i]) << transform->GetName();
        EXPECT_EQ(rotation.x, expectedRotation.x);
        EXPECT_EQ(rotation.y, expectedRotation.y);
        EXPECT_EQ(rotation.z, expectedRotation.z);
        EXPECT_EQ(rotation.w, expectedRotation.w);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(rotationAndScale[i], expectedMatrix[i]) << transform->GetName() << " element " << i;
        // The world scale matrix: the transposed rotation matrix times M, by the matrix's own
        // product (which the transform code's written-out products must match exactly).
        Matrix3x3f expectedScale;
        QuaternionToMatrix3x3(expectedRotation, expectedScale);
        // The transpose of a rotation matrix is its inverse, so the product takes the rotation out
        // of M and leaves the scale.
        expectedScale.Transpose();
        // Must be computed before *= overwrites expectedScale, which is its left operand.
        const Matrix3x3f product = TransformMath::Multiply(expectedScale, expectedMatrix);
        expectedScale *= expectedMatrix;
        const Matrix3x3f scale = transform->GetWorldScaleMatrix();
        for (int i = 0; i < 9; ++i)
        {
            EXPECT_EQ(scale[i], expectedScale[i]) << transform->GetName() << " scale element " << i;
            EXPECT_EQ(product[i], expectedScale[i]) << transform->GetName() << " product element " << i;
        }
    }
}

TEST_F(TransformWorld, MirroringParentFlipsDirectionsButNotTheChildsRotation)
{
    root->SetLocalScale(Vector3f(-1, 1, 1));
    EXPECT_EQ(child->TransformDirection(Vector3f(1, 0, 0)), Vector3f(-1, 0, 0));
    EXPECT_EQ(child->InverseTransformDirection(Vector3f(-1, 0, 0)), Vector3f(1, 0, 0));
    // The identity has no x, y or z part whose sign mirroring could flip, so the child's rotation
    // stays as it is.
    EXPECT_EQ(child->GetRotation(), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(child->GetTransformType(), 6u);
}

TEST_F(TransformWorld, WorldRotationsThroughMirroringParentsAreMirrored)
{
    struct Case
    {
        Vector3f scale;
        Quaternionf expected;
    };
    const Quaternionf world(0.1f, 0.2f, 0.3f, 0.927362f);
    // Mirroring along x negates y and z of the rotation. Along x and y together, z is negated
    // twice and stays, so (0.1, 0.2, 0.3) becomes (-0.1, -0.2, 0.3). A scale of -0.0 counts as
    // mirrored although it equals zero, and positive scales leave world unchanged.
    const Case cases[] = {
        {{-1, 1, 1}, {0.1f, -0.2f, -0.3f, 0.927362f}},
        {{-1, -1, 1}, {-0.1f, -0.2f, 0.3f, 0.927362f}},
        {{-0.0f, 1, 1}, {0.1f, -0.2f, -0.3f, 0.927362f}},
        {{2, 3, 4}, world},
    };
    for (const Case& c : cases)
    {
        root->SetLocalScale(c.scale);
        // The slot names the node into whose space the rotation is converted, so the root's own
        // scale takes part.
        const Quaternionf local = TransformHierarchy::WorldToLocalRotation(*root->GetHierarchy(), root->GetTransformAccess().slot, world);
        EXPECT_EQ(local, c.expected) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

TEST_F(TransformWorld, InverseTransformPointTreatsZeroScaleAsOne)
{
    root->SetLocalScale(Vector3f(0, 1, 1));
    // Dividing 3 by the zero scale would give infinity; with 1 in its place x stays 3.
    const Vector3f local = child->InverseTransformPoint(Vector3f(3, 4, 5));
    EXPECT_TRUE(std::isfinite(local.x));
    EXPECT_EQ(local, Vector3f(3, 4, 5));
    // A singular world matrix inverts to the identity.
    const Matrix4x4f worldToLocal = child->GetWorldToLocalMatrix();
    EXPECT_EQ(worldToLocal.Get(0, 0), 1.0f);
    EXPECT_EQ(worldToLocal.Get(1, 1), 1.0f);
}

TEST_F(TransformWorld, SettersConvertThroughTheParentAndNormalise)
{
    root->SetLocalTRS(Vector3f(5, 0, 0), kQuarterTurnY, Vector3f(2, 2, 2));
    // Minus the root's position this is (0, 0, -4); the inverse turn makes it (4, 0, 0), and
    // halving gives (2, 0, 0).
    child->SetPosition(Vector3f(5, 0, -4));
    ExpectVectorNear(child->GetLocalPosition(), Vector3f(2, 0, 0));
    ExpectVectorNear(child->GetPosition(), Vector3f(5, 0, -4));
    child->SetRotation(Quaternionf(0, 0, 0, 1));
    ExpectRotationNear(child->GetRotation(), Quaternionf(0, 0, 0, 1));
    ExpectRotationNear(child->GetLocalRotation(), Conjugate(kQuarterTurnY));

    // A zero quaternion has no length to divide by and becomes the identity; one of length 2 is
    // scaled down to 1.
    child->SetLocalRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(child->GetLocalRotation(), Quaternionf(0, 0, 0, 1));
    child->SetLocalRotation(Quaternionf(0, 0, 0, 2));
    EXPECT_EQ(child->GetLocalRotation(), Quaternionf(0, 0, 0, 1));
}

TEST_F(TransformWorld, RotateAroundUsesThePolynomialRotation)
{
    // The axis has length 2 and still gives a plain quarter turn, so callers need not normalise
    // it; the angle is in radians.
    child->RotateAround(Vector3f(0, 2, 0), 3.14159265f / 2.0f);
    ExpectRotationNear(child->GetRotation(), kQuarterTurnY, 1e-4f);
    // A zero axis names no direction, so the rotation has to stay as it was.
    child->RotateAround(Vector3f(0, 0, 0), 1.0f);
    ExpectRotationNear(child->GetRotation(), kQuarterTurnY, 1e-4f);
}

TEST_F(TransformWorld, StoresMarkTheSubtreeAndEqualValuesChangeNothing)
{
    // Cleared first, because creating and parenting may have set the flags already.
    root->SetHasChanged(false);
    child->SetHasChanged(false);
    root->SetLocalPosition(Vector3f(0, 0, 0));
    EXPECT_FALSE(root->GetHasChanged());
    // The change is still marked without a notification, on the moved node and on the child below
    // it.
    root->SetPositionNoNotify(Vector3f(1, 0, 0));
    EXPECT_TRUE(root->GetHasChanged());
    EXPECT_TRUE(child->GetHasChanged());
    // The no-notify world setters leave no pending bits.
    EXPECT_EQ(root->GetHierarchy()->changeFlags[0], 0);
}

TEST(TransformDeepChain, ConversionsRoundTripBeyondTheInlinePath)
{
    Transform& root = MakeTransform("root");
    Transform* leaf = &root;
    for (int i = 0; i < 100; ++i)
    {
        leaf = &MakeTransform("link", leaf);
        // The sine and cosine of 0.05 make a turn of 0.1 radians about z, so 100 links turn by 10
        // radians in total.
        leaf->SetLocalTRS(Vector3f(0.1f, 0, 0), Quaternionf(0, 0, 0.0499792f, 0.99875f), Vector3f(1, 1, 1));
    }
    const Vector3f world = leaf->TransformPoint(Vector3f(1, 2, 3));
    // Rounding adds up over 101 nodes, hence a wider tolerance than the default 1e-5.
    ExpectVectorNear(leaf->InverseTransformPoint(world), Vector3f(1, 2, 3), 1e-3f);
    const Vector3f direction = leaf->TransformDirection(Vector3f(0, 1, 0));
    ExpectVectorNear(leaf->InverseTransformDirection(direction), Vector3f(0, 1, 0), 1e-4f);
    const Vector3f position = leaf->GetPosition();
    leaf->SetPosition(position + Vector3f(1, 0, 0));
    ExpectVectorNear(leaf->GetPosition(), position + Vector3f(1, 0, 0), 1e-3f);
    EXPECT_EQ(leaf->GetDepth(), 100);
    DestroyTree(root);
}

// The transform code's 3×3 product runs a column at a time in vector lanes: every element must
// keep the bits of the matrix's own product (same products, summed in the same order), for
// rotations, mirrored and tiny or huge scales, and signed zeros.
TEST(TransformMathProduct, ColumnsInLanesKeepTheBitsOfTheMatrixProduct)
{
    const auto bits = [](float value) {
        uint32_t word;
        std::memcpy(&word, &value, sizeof(word));
        return word;
    };
    Matrix3x3f rotation;
    QuaternionToMatrix3x3(Quaternionf(0.1f, -0.7f, 0.3f, 0.6f), rotation);
    Matrix3x3f mirrored = rotation;
    // 7e18 squared is 4.9e37, still finite as a float, while 3e-20 squared is 9e-40 and denormal.
    mirrored.Scale(Vector3f(-1.5f, 3e-20f, 7e18f));
    Matrix3x3f thirds;
    // Values such as 1/3 and -1/6 have no exact float, so another order of summation can show in
    // the last bit.
    for (int i = 0; i < 9; ++i)
        thirds[i] = (i % 2 == 0 ? 1.0f : -1.0f) / float(i + 3);
    Matrix3x3f signedZeros;
    // Gives -0.0, 0.0 and a non-zero value by turns: index 2 holds 0.2, 5 holds 0.5 and 8 holds
    // 0.8.
    for (int i = 0; i < 9; ++i)
        signedZeros[i] = i % 3 == 0 ? -0.0f : (i % 3 == 1 ? 0.0f : 0.1f * float(i));
    const Matrix3x3f matrices[] = {rotation, mirrored, thirds, signedZeros, Matrix3x3f()};
    // Both orders of each pair are tried, since the matrix product does not commute, and each
    // matrix is also multiplied by itself.
    for (size_t left = 0; left < std::size(matrices); ++left)
    {
        for (size_t right = 0; right < std::size(matrices); ++right)
        {
            Matrix3x3f expected = matrices[left];
            expected *= matrices[right];
            const Matrix3x3f product = TransformMath::Multiply(matrices[left], matrices[right]);
            for (int i = 0; i < 9; ++i)
                EXPECT_EQ(bits(product[i]), bits(expected[i])) << "matrices " << left << "·" << right << ", element " << i;
        }
    }
}
