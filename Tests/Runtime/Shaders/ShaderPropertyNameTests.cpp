// Property names: the four id classes, names of ids, the 28-bit hash and resolving by hash, and
// names declared before start-up.
#include <gtest/gtest.h>

#include "Runtime/Shaders/ShaderPropertyName.h"

namespace
{
// Declared before start-up: queued, then filled when the table replays its queue.
ShaderPropertyName s_EarlyName("_EarlyDeclaredProperty");

// The top two bits of an id give its class, so the loop masks with 0xC0000000, then turns the id
// back into its text and looks the name up again to show that the id is stable.
TEST(ShaderPropertyName, IdsOfTheFourClassesAndTheirNames)
{
    struct Case
    {
        const char* name;
        uint32_t classBits;
    };
    const Case cases[] = {
        {"_Time", 0x40000000u},
        {"glstate_matrix_projection", 0x80000000u},
        {"white", 0xC0000000u},
        {"bump", 0xC0000000u},
        {"_MainTex", 0u},
    };
    for (const Case& c : cases)
    {
        const int32_t id = ShaderPropertyName::Find(c.name);
        EXPECT_EQ(c.classBits, uint32_t(id) & 0xC0000000u) << c.name;
        EXPECT_STREQ(c.name, ShaderPropertyName::GetName(id)) << c.name;
        EXPECT_EQ(id, ShaderPropertyName::Find(c.name)) << c.name;
    }
    EXPECT_EQ(-1, ShaderPropertyName::Find(nullptr));
    // As unsigned bits -1 also carries 0xC0000000, the class of "white", so GetName has to turn it
    // away rather than trust the class bits alone.
    EXPECT_STREQ("<noninit>", ShaderPropertyName::GetName(-1));
    EXPECT_STREQ("<noninit>", ShaderPropertyName::GetName(0x3FFFFFF0));
    // The index is checked within a built-in class too: 5000 lies past the last name of the class
    // that holds _Time.
    EXPECT_STREQ("<noninit>", ShaderPropertyName::GetName(int32_t(0x40000000u | 5000u)));
}

TEST(ShaderPropertyName, NamesAreCaseSensitiveAndEarlyRequestsAreReplayed)
{
    EXPECT_NE(ShaderPropertyName::Find("_Color"), ShaderPropertyName::Find("_color"));
    // Checked first, because an unfilled -1 would make the comparison below report the wrong
    // cause.
    ASSERT_NE(-1, s_EarlyName.id);
    EXPECT_EQ(ShaderPropertyName::Find("_EarlyDeclaredProperty"), s_EarlyName.id);
    int32_t slot = -1;
    ShaderPropertyName::Init(&slot, "_MainTex");
    EXPECT_EQ(ShaderPropertyName::Find("_MainTex"), slot);
}

TEST(ShaderPropertyName, FindExistingNeverAddsAName)
{
    // Unknown names answer -1 and stay unknown: a second lookup still finds nothing.
    EXPECT_EQ(-1, ShaderPropertyName::FindExisting("_NeverInternedByAnyone"));
    EXPECT_EQ(-1, ShaderPropertyName::FindExisting("_NeverInternedByAnyone"));
    const uint32_t hashSlot = ShaderPropertyName::Hash("_NeverInternedByAnyone");
    int32_t byHash = 0;
    // Resolving by hash must not add the name either. The slot starts at 0, so reading -1 proves
    // that the call wrote it.
    ShaderPropertyName::InitBuiltin(&byHash, hashSlot);
    EXPECT_EQ(-1, byHash);
    EXPECT_EQ(-1, ShaderPropertyName::FindExisting(nullptr));
    EXPECT_EQ(-1, ShaderPropertyName::FindExisting(""));
    // Interned and built-in names answer the ids Find gives them.
    const int32_t interned = ShaderPropertyName::Find("_InternedBeforeFindExisting");
    EXPECT_EQ(interned, ShaderPropertyName::FindExisting("_InternedBeforeFindExisting"));
    for (const char* builtin : {"_Time", "glstate_matrix_projection", "white"})
        EXPECT_EQ(ShaderPropertyName::Find(builtin), ShaderPropertyName::FindExisting(builtin)) << builtin;
}

TEST(ShaderPropertyName, HashIsMaskedCRC32AndResolvesInternedNames)
{
    EXPECT_EQ(0u, ShaderPropertyName::Hash(""));
    // 0xCBF43926 is the standard CRC-32 check value of "123456789"; the mask drops its top four
    // bits and leaves 0x0BF43926.
    EXPECT_EQ(0xCBF43926u & 0x0FFFFFFFu, ShaderPropertyName::Hash("123456789"));
    const int32_t id = ShaderPropertyName::Find("_HashedProperty");
    int32_t slot = 7;
    ShaderPropertyName::InitBuiltin(&slot, ShaderPropertyName::Hash("_HashedProperty"));
    EXPECT_EQ(id, slot);
    // The slot holds a valid id from the call above, so an unknown hash must overwrite it with -1,
    // not leave it alone.
    ShaderPropertyName::InitBuiltin(&slot, ShaderPropertyName::Hash("_NeverInternedName"));
    EXPECT_EQ(-1, slot);
}
}
