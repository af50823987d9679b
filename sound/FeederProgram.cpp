// arena-feeder: the feeder process of a music track, started by the sound module.
#include "sound/Feeder.h"

int main(int argc, char** argv)
{
    return FeederMain(argc, argv);
}
