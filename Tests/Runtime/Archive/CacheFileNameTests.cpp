/*
 * Checks how a cached download's name is derived from its URL and version, against a SHA-1
 * computed here, and how the size of a folder tree is summed, on real files in the fixture's
 * folder.
 */
#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <sys/stat.h>

#include "ArchiveTestSupport.h"
#include "Runtime/Archive/CacheFileName.h"
#include "Runtime/Utilities/Hash128.h"

TEST(CacheFileNameTest, NameIsTheDigestOfTheLastComponentAndVersion)
{
    // With an all-zero version the name depends on the last path component alone: host, folders
    // and query drop out.
    Hash128 zero;
    core::string plain = CacheFileNameForURL(false, "app", "https://host/a/b/bundle.vb?x=1&y=2", zero);
    ASSERT_EQ(plain.size(), 40u);
    EXPECT_EQ(plain.find_first_not_of("0123456789abcdef"), core::string::npos);
    EXPECT_EQ(plain, CacheFileNameForURL(false, "other", "http://elsewhere/c/bundle.vb", zero));
    // Known digest of the text "bundle.vb".
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>("bundle.vb"), 9, digest);
    char text[41];
    // Each call writes two digits and a terminator, which the next call overwrites; the last
    // terminator lands in text[40].
    for (int i = 0; i < 20; ++i)
        snprintf(text + 2 * i, 3, "%02x", digest[i]);
    EXPECT_EQ(plain, core::string(text));

    // The versions differ from zero in opposite halves, so both halves have to reach the digest.
    Hash128 v1(1, 0), v2(0, 2);
    core::string a = CacheFileNameForURL(false, "app", "http://h/bundle.vb", v1);
    core::string b = CacheFileNameForURL(false, "app", "http://h/bundle.vb", v2);
    EXPECT_NE(a, b);
    EXPECT_NE(a, plain);
    // With true the second argument counts as well, whereas above "app" and "other" gave the same
    // name.
    EXPECT_NE(CacheFileNameForURL(true, "app", "http://h/bundle.vb", zero), plain);
    EXPECT_NE(CacheFileNameForURL(true, "app", "http://h/bundle.vb", zero),
              CacheFileNameForURL(true, "app2", "http://h/bundle.vb", zero));
}

class FolderSizeTest : public ArchiveTest
{
};

TEST_F(FolderSizeTest, SumsNestedFilesAndIsZeroForNonFolders)
{
    EXPECT_EQ(GetFolderSizeRecursive(m_Folder.c_str()), 0);
    WriteBytes(Path("a"), std::vector<uint8_t>(100));
    mkdir(Path("sub").c_str(), 0755);
    mkdir(Path("sub/deeper").c_str(), 0755);
    WriteBytes(Path("sub/b"), std::vector<uint8_t>(20));
    WriteBytes(Path("sub/deeper/c"), std::vector<uint8_t>(3));
    // 100 + 20 + 3 bytes; the folders themselves add nothing.
    EXPECT_EQ(GetFolderSizeRecursive(m_Folder.c_str()), 123);
    EXPECT_EQ(GetFolderSizeRecursive(Path("sub").c_str()), 23);
    EXPECT_EQ(GetFolderSizeRecursive(Path("a").c_str()), 0);
    EXPECT_EQ(GetFolderSizeRecursive(Path("missing").c_str()), 0);
}
