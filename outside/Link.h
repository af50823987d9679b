#pragma once
// The line link to an outside program as its player sees it: messages out, lines in, each
// wait bounded by a deadline on the monotonic clock. The process behind it is another
// module's business, so tests can play a scripted program instead.
#include <chrono>
#include <string>
#include <string_view>

using TDeadline = std::chrono::steady_clock::time_point;

class TBotLink {
public:
    enum class TRead {
        Line,    // a whole line arrived
        TooLong, // a line longer than MaxLineLength arrived; its text is dropped
        Timeout, // no whole line by the deadline
        Closed,  // the program closed its output or ended: no line will ever come
    };

    virtual ~TBotLink() = default;
    // Queues text for the program without ever blocking; false once the program can no
    // longer be reached (it ended, or left too much unread).
    virtual bool Send(std::string_view text) = 0;
    // The next line from the program. A deadline in the past still returns a line that has
    // already arrived, reading at most once more from the program.
    virtual TRead ReadLine(std::string& line, TDeadline deadline) = 0;
    // Ends the program; later sends fail and reads report Closed.
    virtual void Close() = 0;
    // End-of-file on the program's input once what was sent has gone out.
    virtual void CloseInput() {}
    // How the program ended by itself ("exit status 1", "SIGSEGV (Segmentation fault)"),
    // waiting for the word at most until deadline; empty when it is not known (the
    // program still runs, or was ended by the engine).
    virtual std::string Ending(TDeadline /*deadline*/) { return ""; }
};
