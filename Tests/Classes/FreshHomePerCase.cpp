// The programs whose cases start real players give every case a home folder of its own (the
// players' preferences live there), so that what one case's players saved cannot change another
// case's run, in any order and on a second run of the cases; the folder goes with the case. A
// case that names its own home (ScopedHome) sets it over this one. The home holds the players'
// configuration folder, empty, as a home a player has started in before: a player that makes it
// says so first, and the cases read a player's output from its first line.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace
{
class FreshHomePerCase : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override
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
    void OnTestEnd(const testing::TestInfo&) override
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

const bool s_Installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshHomePerCase);
    return true;
}();
}
