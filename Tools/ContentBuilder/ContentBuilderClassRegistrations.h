// The classes the builder registers before the engine starts: those the player registers, so
// that what the builder writes is what the player can read.
#pragma once

void InvokeContentBuilderClassRegistrations();
