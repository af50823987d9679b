#pragma once
// Every compiled bot the build found in bots/, by the name of its folder, with what its
// folder's facts.txt says of it: the one place the programs learn about particular bots.
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct TBotUnit {
    const char* Name;  // the folder: "zentrax", "my-bot"
    void (*Init)();    // registers the bot's players, as its unit function does
    int Seat;          // the only contestant seat it plays from, 0: any
    const char* Alias; // another name it is known by ("bystry-vorn"), or null
    bool Hunters;      // it registers the hunters and takes no contestant seat
    int LineUp;        // its place in the default line-up (1..4 its seat, 5 the hunters), 0: none
};

// In the order of the folder names.
std::span<const TBotUnit> BotUnits();

// The bots that play by default, in the order they register (which gives them their seats).
std::vector<const TBotUnit*> DefaultLineUp();

// The bot of folder `name` or of that alias, or null.
const TBotUnit* FindBotUnit(std::string_view name);

// "@a, @b, ..., @alias (= @folder)": the bots a contestant seat can name, for messages.
std::string SeatableBots();
