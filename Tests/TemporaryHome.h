// A temporary folder set as HOME while it is entered, holding the players' configuration folder,
// empty; the previous HOME comes back on leaving and the folder goes.
#pragma once

#include <string>

class TemporaryHome
{
public:
    void Enter();
    void Leave();

private:
    bool m_HadHome = false;
    std::string m_Previous;
    std::string m_Home;
};

// Every test program runs in a home folder of its own, so that no test writes into the home of
// whoever runs them (the players' preferences, the game services' scores and the device's
// identifier live there).
void InstallProgramHome();
