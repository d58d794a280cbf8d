// The legacy binder's curve identity and the set that numbers the distinct curves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/CurveIDLookup.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

namespace
{
TEST(CurveID, HashIsTheElfHashOfPathAndAttributeWithFour)
{
    struct Case
    {
        const char* path;
        const char* attribute;
        uint32_t hash;
    };
    // Two empty texts hash to 0, leaving just the four. For the bytes C3 A9 the running hash ends
    // at 0x0ffff229, and exclusive or with 4 gives the expected 0xffff22d.
    const Case cases[] = {
        {"", "m_LocalPosition", 0x5d9be6au},
        {"Arm/Hand", "m_LocalPosition", 0xcda5aaeu},
        {"Hips/Spine", "m_LocalRotation", 0x3bf1ebfu},
        {"", "", 4u},
        // Bytes above 127 count as negative.
        {"\xC3\xA9", "", 0xffff22du},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurveID::CalculateHash(c.path, c.attribute), c.hash) << c.path << " " << c.attribute;
    // "\x04" hashes to 4, cancelling the 4: the result is raised to 2.
    EXPECT_EQ(CurveID::CalculateHash("\x04", ""), 2u);
}

class CurveIDLookupTest : public AnimationTest
{
};

TEST_F(CurveIDLookupTest, EqualCurvesShareASlotAndScriptsOrClassesSeparateThem)
{
    GameObject& holder = MakeObject("Scripts");
    // Two distinct objects are enough to stand for scripts here; the object and its transform
    // serve for their addresses.
    const Object* scriptA = &holder;
    const Object* scriptB = holder.GetTransform();
    auto key = [](const char* path, int32_t classID, const char* attribute, const Object* script) {
        return CurveID(path, classID, attribute, script, CurveID::CalculateHash(path, attribute));
    };
    CurveIDLookup lookup;
    EXPECT_EQ(lookup.GetBucketCount(), 4096u);
    // Texts from two clips: equal by content, not by address.
    const std::string firstClipPath = "Arm/Hand";
    const std::string secondClipPath = "Arm/Hand";
    EXPECT_EQ(lookup.InsertCurveID(key(firstClipPath.c_str(), 4, "m_LocalPosition", nullptr)), 0);
    EXPECT_EQ(lookup.InsertCurveID(key(secondClipPath.c_str(), 4, "m_LocalPosition", nullptr)), 0);
    EXPECT_EQ(lookup.InsertCurveID(key("Arm/Hand", 114, "m_Angle", scriptA)), 1);
    EXPECT_EQ(lookup.InsertCurveID(key("Arm/Hand", 114, "m_Angle", scriptB)), 2);
    // Path and attribute, and so the hash, equal those of index 0; the class ID alone makes this a
    // new curve. The class is not part of the hash, so comparing hashes would not be enough.
    EXPECT_EQ(lookup.InsertCurveID(key("Arm/Hand", 1, "m_LocalPosition", nullptr)), 3);
    EXPECT_EQ(lookup.InsertCurveID(key("Arm/Hand", 114, "m_Angle", scriptA)), 1);
    // Six inserts made four curves; the repeats returned the index they already had.
    EXPECT_EQ(lookup.GetKeyCount(), 4);
    EXPECT_EQ(lookup.FindCurveIndex(key("Arm", 4, "m_LocalPosition", nullptr)), -1);
}

TEST_F(CurveIDLookupTest, GrowingKeepsEveryIndex)
{
    CurveIDLookup lookup;
    // All the texts are made before the first insert, so the growing vector cannot move a text
    // that a key may still point to.
    std::vector<std::string> paths;
    for (int i = 0; i < 3000; ++i)
        paths.push_back("Bone" + std::to_string(i));
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(lookup.InsertCurveID(CurveID(paths[i], 4, "m_LocalScale", nullptr, CurveID::CalculateHash(paths[i], "m_LocalScale"))), i);
    // The smallest power of two whose half exceeds the key count.
    EXPECT_EQ(lookup.GetBucketCount(), 8192u);
    // 3000 keys are more than half of the first 4096 buckets, so the table has grown by now.
    // Indices follow the order of insertion, not the bucket, and must survive that.
    for (int i = 0; i < 3000; ++i)
        EXPECT_EQ(lookup.FindCurveIndex(CurveID(paths[i], 4, "m_LocalScale", nullptr, CurveID::CalculateHash(paths[i], "m_LocalScale"))), i);
    int32_t visited = 0;
    lookup.ForEachKey([&](const CurveID&) { ++visited; });
    EXPECT_EQ(visited, 3000);
}
}
