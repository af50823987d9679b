#include <string>
#include <vector>

#include "league/BotHooks.h"
#include "server/Finals.h"
#include "server/Serve.h"
#include "store/Admin.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "admin") {
        // The finals need the league's program; the other commands are the store's own.
        if (args.size() >= 3 && args[2] == "finals") return FinalsMain(args[1], std::vector<std::string>(args.begin() + 3, args.end()));
        return AdminMain(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    return ServeMain(args, CompiledBotHooks());
}
