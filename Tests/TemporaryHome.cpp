#include "Tests/TemporaryHome.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

void TemporaryHome::Enter()
{
    const char* previous = std::getenv("HOME");
    m_HadHome = previous != nullptr;
    m_Previous = m_HadHome ? previous : "";
    char pattern[] = "/tmp/vorna-case-home-XXXXXX";
    m_Home = mkdtemp(pattern) != nullptr ? pattern : "";
    if (m_Home.empty())
        return;
    std::error_code ignored;
    std::filesystem::create_directories(m_Home + "/.config/vorna3d", ignored);
    setenv("HOME", m_Home.c_str(), 1);
}

void TemporaryHome::Leave()
{
    if (m_HadHome)
        setenv("HOME", m_Previous.c_str(), 1);
    else
        unsetenv("HOME");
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
