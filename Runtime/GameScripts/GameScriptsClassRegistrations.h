// Records the engine classes of the behaviour-script host with the class registry.
#pragma once

void InvokeGameScriptsClassRegistrations();
