// Every test program gives every case a home folder of its own (the players' preferences, the game
// services' scores and the device's identifier live there), so that no case writes into the
// home of whoever runs the tests and what one case saved cannot change another case's run, in any
// order and on a second run of the cases; the folder goes with the case. A case that names its
// own home (ScopedHome) sets it over this one. The home holds the players'
// configuration folder, empty, as a home a player has started in before: a player that makes it
// says so first, and the cases read a player's output from its first line.
#include "Tests/FreshHomePerCase.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace
{
// A temporary folder set as HOME while it is entered; the previous HOME comes back on leaving.
class TemporaryHome
{
public:
    void Enter()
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
    void Leave()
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

private:
    bool m_HadHome = false;
    std::string m_Previous;
    std::string m_Home;
};

// The program's own home covers what runs outside a case (suite and environment set-ups).
class FreshHomePerCase : public testing::EmptyTestEventListener
{
public:
    void OnTestProgramStart(const testing::UnitTest&) override { m_ProgramHome.Enter(); }
    void OnTestStart(const testing::TestInfo&) override { m_CaseHome.Enter(); }
    void OnTestEnd(const testing::TestInfo&) override { m_CaseHome.Leave(); }
    void OnTestProgramEnd(const testing::UnitTest&) override { m_ProgramHome.Leave(); }

private:
    TemporaryHome m_ProgramHome;
    TemporaryHome m_CaseHome;
};
}

void InstallFreshHomePerCase()
{
    testing::UnitTest::GetInstance()->listeners().Append(new FreshHomePerCase);
}
