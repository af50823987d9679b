#include "bots/BotUnits.h"

namespace {

// Bots better known by the name they play under than by their folder.
struct TAlias {
    std::string_view Name, Folder;
};
constexpr TAlias Aliases[] = {{"bystry-vorn", "pathbot"}};

} // namespace

const TBotUnit* FindBotUnit(std::string_view name)
{
    for (const TAlias& alias : Aliases)
        if (name == alias.Name) name = alias.Folder;
    for (const TBotUnit& unit : BotUnits())
        if (name == unit.Name) return &unit;
    return nullptr;
}
