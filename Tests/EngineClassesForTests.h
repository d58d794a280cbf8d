// Test and benchmark programs register the classes they use, then bring them up with this
// in one step: the class tree, the manager slots' class IDs, the message handlers and each
// class's initialisation and post-initialisation, as engine start-up does.
#pragma once

void StartRegisteredClassesForTests();
