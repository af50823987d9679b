/*
 * Rates the flags of one cell by summing separate terms and clamping the total to 16 bits.
 */
#include "bots/zentrax/ZentraxPlayer.h"

#include "bots/zentrax/Saturate.h"
#include "player/CellWord.h"

namespace {
// Seat 2 is Zentrax itself; only the other contestants count.
constexpr std::int32_t Rivals = PresenceFlag(1) | PresenceFlag(3) | PresenceFlag(4);
constexpr std::int32_t Spreading = HunterMark | GoldenBean | VoraciousBean | BrickBean | InvisibilityBean;
} // namespace

std::int16_t CellValue(std::int32_t w, std::int16_t voracious, std::int16_t invisible, bool& spreads)
{
    std::int32_t v = 0;
    // Invisibility is tested first, so a hunter costs 3200 even when the bot is also voracious;
    // voracious alone brings the cost to nothing.
    if (w & HunterMark) {
        if (invisible != 0) v -= 3200;
        else if (voracious == 0) v -= 16000;
    }
    if (w & Rivals) v += voracious == 0 ? -500 : 500 * std::int32_t(voracious);
    if (w & GoldenBean) v += 3000;
    if (w & VoraciousBean) v += 300;
    if (w & BrickBean) v += 500;
    if (w & ConfusionBean) v -= 500;
    if (w & InvisibilityBean) v += 200;
    if (w & StickBean) v -= 3000;
    if (w & QuestionBean) v -= 200;
    // The flags decide this, not v: a hunter worth 0 still spreads.
    spreads = (w & Spreading) != 0;
    return Saturate16(v);
}
