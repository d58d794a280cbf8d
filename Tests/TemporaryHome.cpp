#include "Tests/TemporaryHome.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

ScopedHome::ScopedHome(const std::string& home)
{
    const char* previous = std::getenv("HOME");
    m_HadHome = previous != nullptr;
    if (m_HadHome)
        m_Previous = previous;
    setenv("HOME", home.c_str(), 1);
}

ScopedHome::~ScopedHome()
{
    if (m_HadHome)
        setenv("HOME", m_Previous.c_str(), 1);
    else
        unsetenv("HOME");
}

void TemporaryHome::Enter()
{
    char pattern[] = "/tmp/vorna-case-home-XXXXXX";
    m_Home = mkdtemp(pattern) != nullptr ? pattern : "";
    if (m_Home.empty())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(m_Home + "/.config/vorna3d", ignored);
    m_Scope.emplace(m_Home);
}

void TemporaryHome::Leave()
{
    m_Scope.reset();
    std::error_code ignored;
    if (!m_Home.empty())
        std::filesystem::remove_all(m_Home, ignored);
    m_Home.clear();
}

namespace
{
class ProgramHome : public testing::EmptyTestEventListener
{
public:
    void OnTestProgramStart(const testing::UnitTest&) override { m_Home.Enter(); }
    void OnTestProgramEnd(const testing::UnitTest&) override { m_Home.Leave(); }

private:
    TemporaryHome m_Home;
};
}

void InstallProgramHome()
{
    testing::UnitTest::GetInstance()->listeners().Append(new ProgramHome);
}
