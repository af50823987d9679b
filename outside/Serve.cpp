/*
 * Turns each complete input line into at most one player call, in arrival order; unrecognised
 * lines get no answer.
 */
#include "outside/Serve.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "outside/Protocol.h"
#include "system/SysCalls.h"

int ServePlayer(TDefaultPlayer& player)
{
    std::fflush(stdout);
    // Duplicated before descriptor 1 is pointed at standard error, or the way to the engine would
    // be lost.
    const int answers = Sys.Dup(STDOUT_FILENO);
    if (answers < 0 || Sys.Dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;
    std::FILE* out = fdopen(answers, "w");
    if (out == nullptr) return 1;
    std::fprintf(out, "%s\n", player.Name.Str().c_str());
    std::fflush(out);

    std::string line;
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        if (line.rfind("init ", 0) == 0) {
            // atoi stops at the first non-digit after the number: "init 3 99" passes 3.
            player.InitGame(static_cast<std::int16_t>(std::atoi(line.c_str() + 5)));
        } else if (const auto m = ParseViewLine(line)) {
            if (m->Word == "born") player.Born(m->View);
            if (m->Word == "eaten") player.Eaten(m->View);
            if (m->Word == "move") {
                std::int16_t move = 0;
                player.MakeMove(m->View, move);
                std::fprintf(out, "%d\n", move);
                // Without this flush the answer could stay in the buffer while the engine waits.
                std::fflush(out);
            }
        }
        line.clear();
    }
    return 0;
}
