#include "engine/Modules.h"
#include "eval/EvalMain.h"
#include "eval/Seats.h"

int main(int argc, char** argv) { return EvalMain(argc, argv, TEvalHooks{InitModules, SetUpSeats}); }
