#pragma once
// The bytes of a replay's header and of one game, before compression (docs/replay.md).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "replay/Records.h"

std::vector<std::uint8_t> EncodeHeader(const TReplayHeader& header);
// False, with a reason, for bytes that are not a header.
bool DecodeHeader(std::span<const std::uint8_t> bytes, TReplayHeader& header, std::string& problem);

std::vector<std::uint8_t> EncodeGame(const TGameRecord& game, int count);
// False, with a reason, for bytes that are not a game of `count` seats. Every cell and
// count is checked, so a decoded game is always safe to play back.
bool DecodeGame(std::span<const std::uint8_t> bytes, int count, TGameRecord& game, std::string& problem);
