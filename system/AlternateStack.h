#pragma once
// A crash from running out of stack still finds room for its signal handler: the process
// gets one alternate stack, made once, for every handler that asks for it (SA_ONSTACK).
void UseAlternateStack();
