#pragma once
// A program's command line, declared once: the parser and --help are both made from the
// declaration, and every program takes and refuses its arguments the same way.
//   "--name value" and "--name=value"; "--" ends the options; -h and --help ask for help.
//   A refusal is one line saying what is wrong, with the usage line under it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "front/Error.h"

namespace CLI {
class App;
}

// Takes an option's value, or an argument that is not an option: what is wrong with it, or
// nothing when it is taken.
using TTakeValue = std::function<std::optional<std::string>(const std::string& value)>;

class TCommandLine {
public:
    // program: "arena-eval"; synopsis: what follows the name in the usage line ("[OPTION]...");
    // about: the lines under the usage line in --help, each ending in a newline.
    TCommandLine(std::string program, std::string synopsis, std::string about);
    TCommandLine(TCommandLine&&) noexcept;
    ~TCommandLine();

    // An option without a value.
    void Flag(const std::string& name, std::string help, std::function<void()> take);
    // An option with a value; value names it in --help ("N", "FILE").
    void Value(const std::string& name, std::string value, std::string help, TTakeValue take);
    // A number that may be left out ("--until-confident [K]"): given as --name=K, or as the
    // next argument when that is all digits; taken as the empty text when left out.
    void OptionalNumber(const std::string& name, std::string value, std::string help, TTakeValue take);
    // The arguments that are not options, in their order. Without it each one is refused.
    void Arguments(TTakeValue take);
    // The text of --help after the options.
    void Closing(std::string text);
    // The words in brackets on the usage line; "PROGRAM --help lists them" unless set.
    void UsageNote(std::string note);

    // Unknown options are refused first, then the options' values are taken from left to
    // right, then the other arguments; the first that is refused ends it.
    std::optional<TError> Parse(const std::vector<std::string>& args);
    bool HelpAsked() const { return helpAsked_; }

    std::string HelpText() const;
    // "usage: PROGRAM SYNOPSIS (NOTE)"
    std::string UsageLine() const;
    // A refusal of the command line, for the checks a program makes after Parse: what is
    // wrong, the usage line, ExitRefused.
    TError Refusal(const std::string& what) const;

    // The options in the order of --help: "--series", "N" (empty for a flag).
    std::vector<std::pair<std::string, std::string>> Usages() const;

private:
    struct TOption;
    std::vector<const TOption*> Listed() const;
    const TOption* Find(const std::string& name) const;
    std::optional<std::vector<std::string>> Spelled(const std::vector<std::string>& args, std::string& wrong) const;
    std::optional<std::string> Take(const std::vector<std::string>& spelled);

    std::string program_;
    std::string synopsis_;
    std::string about_;
    std::string closing_;
    std::string note_;
    std::unique_ptr<CLI::App> app_;
    std::vector<TOption> options_;
    std::unique_ptr<TOption> help_;
    TTakeValue arguments_;
    bool helpAsked_ = false;
};
