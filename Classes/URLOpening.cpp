/*
 * Chooses the opener program, -url-opener ahead of the windowed default, and passes URLs with the
 * shell's run loop to the opener; a null URL becomes an empty string first.
 */
#include "Classes/URLOpening.h"

#include "Classes/VornaAppController.h"
#include "Runtime/Utilities/CommandLine.h"

void ConfigureShellURLOpener(bool windowed)
{
    const core::string named = GetCommandLineArgumentValue("url-opener");
    GetShellURLOpener().SetProgram(!named.empty() ? std::string(named.c_str()) : windowed ? std::string("xdg-open") : std::string());
}

void OpenURL(const char* url)
{
    OpenURLWithCompletion(url != nullptr ? url : "", nullptr);
}

void OpenURLWithCompletion(const std::string& url, URLOpener::Completion done)
{
    GetShellURLOpener().Open(url, GetShellRunLoop(), std::move(done));
}
