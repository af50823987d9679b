#include "server/House.h"

#include "store/Entrants.h"
#include "store/Versions.h"

void AddHouseEntrants(TDatabase& db, std::int64_t now)
{
    // Name on the leaderboard, and the bot's folder.
    const std::pair<const char*, const char*> house[] = {
        {"The Brambloq", "brambloq"}, {"Zentrax", "zentrax"}, {"biflak", "biflak"}, {"Bystry Vorn", "pathbot"}};
    for (const auto& [name, bot] : house) {
        if (FindEntrant(db, name)) continue;
        // Its token is never shown: nobody uploads as the house.
        const TNewEntrant added = AddEntrant(db, name, now);
        AddHouseVersion(db, added.Entrant.Id, bot, now);
    }
}
