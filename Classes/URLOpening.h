// The engine side of Application.OpenURL and of ad links: the URL goes to the shell's opener
// program (xdg-open in a window; headless none unless -url-opener PATH names one). Text that does
// not form an http, https or mailto URL opens nothing, with one log line.
#pragma once

#include <functional>
#include <string>

#include "Platform/Shell/URLOpener.h"

// The opener program from the host and the command line.
void ConfigureShellURLOpener(bool windowed);
// What scripts call: the answer is not used.
void OpenURL(const char* url);
// The same with the outcome, on a later run-loop turn.
void OpenURLWithCompletion(const std::string& url, URLOpener::Completion done);
