#include "bots/BotUnits.h"

const TBotUnit* FindBotUnit(std::string_view name)
{
    for (const TBotUnit& unit : BotUnits())
        if (name == unit.Name) return &unit;
    return nullptr;
}
