#pragma once
// Every compiled bot the build found in bots/, by the name of its folder.
#include <span>
#include <string_view>

struct TBotUnit {
    const char* Name; // the folder: "zentrax", "my-bot"
    void (*Init)();   // registers the bot's players, as its unit function does
};

// In the order of the folder names.
std::span<const TBotUnit> BotUnits();

// The bot of folder `name` (or of its other name: "bystry-vorn" is pathbot), or null.
const TBotUnit* FindBotUnit(std::string_view name);
