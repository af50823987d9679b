/*
 * Sorts terminal bytes into keys with a three-state machine. The state lasts between Feed calls,
 * so a sequence may arrive in pieces.
 */
#include "screen/KeyFilter.h"

void TKeyFilter::Feed(unsigned char byte, std::string& keys)
{
    if (state_ == InSequence) {
        // Parameters run up to a final byte in 0x40..0x7E.
        if (byte >= 0x40 && byte <= 0x7e) state_ = Plain;
        return;
    }
    if (state_ == AfterEscape) {
        if (byte == '[' || byte == 'O') {
            state_ = InSequence;
            return;
        }
        // The held ESC was a key; this byte is still examined below, so ESC ESC emits one and
        // holds the other.
        keys += char(27);
        state_ = Plain;
    }
    if (byte == 27) state_ = AfterEscape;
    else keys += byte == 127 ? char(8) : char(byte);
}

void TKeyFilter::Flush(std::string& keys)
{
    if (state_ != AfterEscape) return;
    keys += char(27);
    state_ = Plain;
}
