// Zentrax, the compiled bot, served over the lines as an outside program. Zentrax draws
// nothing from the shared generator, so behind the lines it decides exactly as it does
// compiled in, given the same views.
#include "bots/zentrax/ZentraxPlayer.h"
#include "outside/Serve.h"

int main()
{
    TZentraxPlayer zentrax;
    return ServePlayer(zentrax);
}
