#pragma once
// Under AddressSanitizer: Mesa's software GL driver keeps a few allocations for the life of the
// process and is unloaded before the leak check runs, which then cannot say whose they are.
// PinGlDriverForLeakChecks keeps its modules mapped to the end, where the leak suppressions name
// them. Programs that may draw with GL (the game, the test programs) call it first thing in main;
// in any other build it does nothing.

namespace canopy {

void PinGlDriverForLeakChecks();

}  // namespace canopy
