#include "Tests/Runtime/CloudServices/CloudServicesTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Runtime/Files/FileSystem.h"

void CloudFolderTest::SetUp()
{
    if (!IsFileSystemCreated())
        CreateFileSystem();
    char pattern[] = "/tmp/vorna-cloud-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Folder = pattern;
}

void CloudFolderTest::TearDown()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_Folder, ignored);
}

std::string CloudFolderTest::ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void CloudFolderTest::WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}
