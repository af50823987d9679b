/*
 * Answers three questions from the table BotUnits() returns: who plays by default, which bot has a
 * name, and which names a seat may use. The pointers returned point into that table.
 */
#include "bots/BotUnits.h"

#include <algorithm>

std::vector<const TBotUnit*> DefaultLineUp()
{
    std::vector<const TBotUnit*> lineUp;
    for (const TBotUnit& unit : BotUnits())
        if (unit.LineUp > 0) lineUp.push_back(&unit);
    // Equal LineUp values may come out in either order, as std::sort is not stable.
    std::sort(lineUp.begin(), lineUp.end(), [](const TBotUnit* a, const TBotUnit* b) { return a->LineUp < b->LineUp; });
    return lineUp;
}

const TBotUnit* FindBotUnit(std::string_view name)
{
    for (const TBotUnit& unit : BotUnits())
        if (name == unit.Name || (unit.Alias != nullptr && name == unit.Alias)) return &unit;
    return nullptr;
}

std::string SeatableBots()
{
    std::string list, aliases;
    for (const TBotUnit& unit : BotUnits()) {
        if (unit.Hunters) continue;
        list += (list.empty() ? "@" : ", @") + std::string(unit.Name);
        if (unit.Alias != nullptr) aliases += ", @" + std::string(unit.Alias) + " (= @" + unit.Name + ")";
    }
    // Aliases follow all folder names: "@a, @b, @c (= @a)".
    return list + aliases;
}
