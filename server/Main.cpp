#include <string>
#include <vector>

#include "league/BotHooks.h"
#include "server/Serve.h"
#include "store/Admin.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "admin") return AdminMain(std::vector<std::string>(args.begin() + 1, args.end()));
    return ServeMain(args, CompiledBotHooks());
}
