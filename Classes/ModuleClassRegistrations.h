// The class registrations of every engine module linked into the player, in dependency order.
// The shell, the content builder and their tests register the same classes, so what the
// builder writes is what the player can read.
#pragma once

void InvokeModuleClassRegistrations();
