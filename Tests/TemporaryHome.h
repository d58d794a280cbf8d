// HOME pointed at a folder of the tests' own: the players' preferences, the game services' scores
// and the device's identifier live there.
#pragma once

#include <optional>
#include <string>

// Points HOME at the given folder while it lives; the previous HOME (or none) comes back after.
class ScopedHome
{
public:
    explicit ScopedHome(const std::string& home);
    ~ScopedHome();
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    bool m_HadHome = false;
    std::string m_Previous;
};

// A temporary folder holding the players' configuration folder, empty, set as HOME while it is
// entered; on leaving, the previous HOME comes back and the folder goes.
class TemporaryHome
{
public:
    void Enter();
    void Leave();

private:
    std::string m_Home;
    std::optional<ScopedHome> m_Scope;
};

// Every test program runs in a home folder of its own, so that no test writes into the home of
// whoever runs them.
void InstallProgramHome();
