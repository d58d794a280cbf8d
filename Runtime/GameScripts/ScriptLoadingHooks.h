// What loading needs of the script host: the loading thread joins the scripting domain the main
// thread had when it started the thread, and every script component produced from a file is
// bound to its script there. Installed with the script component's class.
#pragma once

void InstallScriptLoadingHooks();
void UninstallScriptLoadingHooks();
