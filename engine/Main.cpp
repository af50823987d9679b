#include "engine/Driver.h"
#include "engine/Modules.h"

int main()
{
    InitModules();
    return RunDriver();
}
