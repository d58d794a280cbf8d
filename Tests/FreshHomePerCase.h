// A home folder of its own for every test case (see the source).
#pragma once

void InstallFreshHomePerCase();
