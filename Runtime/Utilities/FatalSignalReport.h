// The crash report of the player and the test programs: a fatal signal (a bad access, a bus or
// arithmetic fault, an illegal instruction, an abort) writes its name and the crashing thread's
// call stack to standard error, then the signal takes its default action, so the process still
// ends through it.
#pragma once

void InstallFatalSignalReport();
