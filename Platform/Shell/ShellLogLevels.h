// Marks the console's records of the engine's log that are above a plain line with their level
// ("Error: ", "Assert: ", "Warning: " in front of the message), so that whoever reads the
// player's output (a test, a script watching a run) tells a failure from a note. Plain log lines
// and the shell's own lines stay as they are.
#pragma once

// Installs the console hook that writes the marks (the player's -log-levels switch).
void ShellMarkLogLevels();
