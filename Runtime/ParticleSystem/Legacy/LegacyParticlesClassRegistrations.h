// The legacy particle classes in their registration order.
#pragma once

void InvokeLegacyParticlesClassRegistrations();
