/*
 * Converts a seat's fault to a JSON object and back under the same keys, so a key changed in one
 * function must change in the other.
 */
#include "league/FaultJson.h"

nlohmann::ordered_json FaultJson(const TSeatFault& f)
{
    // ordered_json keeps the keys in the order they are set here.
    nlohmann::ordered_json j;
    j["seat"] = f.Seat;
    j["first_bad_game"] = f.FirstBadGame;
    j["first_bad_turn"] = f.FirstBadTurn;
    j["ended"] = f.Ended;
    j["end_game"] = f.EndGame;
    j["end_turn"] = f.EndTurn;
    j["ending"] = f.Ending;
    return j;
}

TSeatFault FaultOfJson(const nlohmann::json& j)
{
    TSeatFault f;
    f.Seat = j.at("seat").get<int>();
    f.FirstBadGame = j.at("first_bad_game").get<int>();
    f.FirstBadTurn = j.at("first_bad_turn").get<int>();
    f.Ended = j.at("ended").get<bool>();
    f.EndGame = j.at("end_game").get<int>();
    f.EndTurn = j.at("end_turn").get<int>();
    f.Ending = j.at("ending").get<std::string>();
    return f;
}
