/*
 * Checks that a channel number, its name and the hash of that name lead to one another. Names are
 * first compared with literal strings, then looked up by key, with a few keys written out as
 * numbers so that a change in the hash itself shows. A walk over the id table finally ties keys,
 * names and channels together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Animation/Kinetra/ClipChannels.h"
#include "Runtime/Animation/Kinetra/HumanNames.h"
#include "Runtime/Utilities/CRC32.h"

namespace
{
// The terminating zero stays out of the hash; counting it would give a different key.
uint32_t ChannelKey(const char* name)
{
    return ComputeCRC32(name, std::strlen(name));
}

TEST(KinetraChannels, NamesAreComposedFromTheHumanVocabulary)
{
    struct Case
    {
        int32_t channel;
        const char* name;
    };
    const Case cases[] = {
        {0, "MotionT.x"},
        {13, "RootQ.w"},
        {14, "LeftFootT.x"},
        {21, "RightFootT.x"},
        {41, "RightHandQ.w"},
        {42, "Spine Front-Back"},
        {93, "Right Hand In-Out"},
        {94, "LeftHand.Thumb.1 Stretched"},
        {95, "LeftHand.Thumb.Spread"},
        {113, "LeftHand.Little.3 Stretched"},
        {114, "RightHand.Thumb.1 Stretched"},
        {134, "SpineTDOF.x"},
        {143, "LeftUpperLegTDOF.x"},
        {154, "RightShoulderTDOF.z"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Kinetra::GetChannelName(c.channel), c.name) << c.channel;
    // Just past the highest channel in the cases the name is an empty string; EXPECT_STREQ would
    // fail on a null pointer.
    EXPECT_STREQ(Kinetra::GetChannelName(155), "");
    EXPECT_STREQ(Kinetra::GetHumanName(87), "Right Hand In-Out");
    EXPECT_STREQ(Kinetra::HumanBoneName(23), "Jaw");
    EXPECT_EQ(Kinetra::TranslationDoFBone(7), -1);
}

TEST(KinetraChannels, TheIdTableMapsNameKeysToChannels)
{
    struct Case
    {
        const char* name;
        int32_t channel;
    };
    const Case cases[] = {
        {"RootQ.w", 13},
        {"LeftHand.Thumb.1 Stretched", 94},
        {"RightShoulderTDOF.z", 154},
        {"Spine", -1},
        {"MotionT.x", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kinetra::LookupIdTable(ChannelKey(c.name)), c.channel) << c.name;
    EXPECT_EQ(ChannelKey("MotionT.x"), 0x0934FEA1u);

    const Kinetra::ChannelIdEntry* table = Kinetra::GetChannelIdTable();
    bool seen[Kinetra::kClipChannelCount] = {};
    for (int32_t i = 0; i < Kinetra::kClipChannelCount; ++i)
    {
        if (i > 0)
        {
            // Strictly rising keys also mean that no two entries share a hash.
            EXPECT_LT(table[i - 1].key, table[i].key);
        }
        EXPECT_EQ(table[i].key, ChannelKey(Kinetra::GetChannelName(int32_t(table[i].channel))));
        seen[table[i].channel] = true;
    }
    // There are as many entries as channels, so once each channel has been seen, none can occur
    // twice.
    for (bool channel : seen)
        EXPECT_TRUE(channel);
    // 0x316CD34B is the key of "Spine Front-Back", 0x11D73B76 of "RootT.x".
    EXPECT_EQ(Kinetra::LookupIdTable(0x316CD34Bu), 42);
    EXPECT_EQ(Kinetra::LookupIdTable(0x11D73B76u), 7);
}
}
