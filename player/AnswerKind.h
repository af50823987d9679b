#pragma once
// What a seat's answer to a move was: a move code, or why there was none. Compiled bots
// always answer; a seat played by an outside program can miss an answer in four ways, and
// replays and their traces say which.
#include "player/EngineOnly.h"

#include <cstdint>

enum class TAnswerKind : std::uint8_t {
    Answer = 0,  // a move code in time
    Late = 1,    // nothing within the time limit
    Ended = 2,   // the program had ended (or ended while asked)
    Hung = 3,    // the program was ended for answering nothing for the hang limit
    Refused = 4, // a line that is not a move code
};
constexpr int AnswerKindCount = 5;

// The words replays show for a kind: "answer", "no answer (late)", ...
constexpr const char* AnswerKindWords(TAnswerKind kind)
{
    switch (kind) {
    case TAnswerKind::Answer: return "answer";
    case TAnswerKind::Late: return "no answer (late)";
    case TAnswerKind::Ended: return "no answer (program ended)";
    case TAnswerKind::Hung: return "no answer (hung)";
    case TAnswerKind::Refused: return "answer refused";
    }
    return "answer";
}

// A seat that can miss its answers tells the engine, after each move, what the last one
// was. Seats without it always answer.
class TAnswerTeller {
public:
    virtual ~TAnswerTeller() = default;
    virtual TAnswerKind LastAnswerKind() const = 0;
};
