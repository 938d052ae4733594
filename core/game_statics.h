// The game's own process-wide state: flags and instances that the rules keep across scene loads
// (a restart of the program starts them afresh). ResetGameStatics puts them all back to how a
// fresh process has them; the simulator calls it for every session, test fixtures around each
// test. A new static of the game's belongs in it.
#pragma once

void ResetGameStatics();
