/*
 * Keeps one list of declared options and uses it for parsing, refusals and help alike. Each
 * declaration adds an entry to options_ and registers the same name with CLI11, so declarations
 * come before Parse. Parse rewrites the raw arguments with Spelled, then Take lets CLI11 sort them
 * and calls the stored callbacks in command-line order. A complaint from either stage becomes a
 * TError that carries the usage line.
 */
#include "front/CommandLine.h"

#include <algorithm>
#include <iterator>
#include <map>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

struct TCommandLine::TOption {
    enum class TKind { Flag, Value, OptionalNumber, Help };
    std::vector<std::string> Names;
    TKind Kind = TKind::Flag;
    std::string ValueName;
    std::string Help;
    TTakeValue TakeValue;
    std::function<void()> TakeFlag;
    const CLI::Option* Cli = nullptr;
};

namespace {

bool AllDigits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// Before "--", an argument that starts with a dash names an option.
bool Dashed(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

} // namespace

TCommandLine::TCommandLine(std::string program, std::string synopsis, std::string about)
    : program_(std::move(program)), synopsis_(std::move(synopsis)), about_(std::move(about)),
      note_(program_ + " --help lists them"), app_(std::make_unique<CLI::App>(about_, program_))
{
    // CLI11 sorts the arguments into options and the rest; the values, the refusals and
    // --help are this class's, so that every program words them alike.
    app_->set_help_flag();
    // Without this, parse would throw on an unknown argument instead of leaving it in remaining()
    // for Take to word.
    app_->allow_extras();
    // Options copy these defaults when they are added, so this comes before the first add_flag.
    // TakeAll keeps the value of each repetition, which Take needs to hand them over one by one.
    app_->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    help_ = std::make_unique<TOption>();
    help_->Names = {"-h", "--help"};
    help_->Kind = TOption::TKind::Help;
    help_->Help = "show this help";
    help_->Cli = app_->add_flag("-h,--help");
}

// Defaulted here, where TOption and CLI::App are complete, as the unique_ptr members need. The Cli
// pointers survive a move because the App stays where it is on the heap.
TCommandLine::TCommandLine(TCommandLine&&) noexcept = default;
TCommandLine::~TCommandLine() = default;

void TCommandLine::Flag(const std::string& name, std::string help, std::function<void()> take)
{
    TOption o;
    o.Names = {name};
    o.Help = std::move(help);
    o.TakeFlag = std::move(take);
    o.Cli = app_->add_flag(name);
    options_.push_back(std::move(o));
}

void TCommandLine::Value(const std::string& name, std::string value, std::string help, TTakeValue take)
{
    TOption o;
    o.Names = {name};
    o.Kind = TOption::TKind::Value;
    o.ValueName = std::move(value);
    o.Help = std::move(help);
    o.TakeValue = std::move(take);
    o.Cli = app_->add_option(name);
    options_.push_back(std::move(o));
}

void TCommandLine::OptionalNumber(const std::string& name, std::string value, std::string help, TTakeValue take)
{
    Value(name, std::move(value), std::move(help), std::move(take));
    // CLI11 still sees an option with one value; only Spelled treats this kind differently, by
    // supplying an empty value when the number is left out.
    options_.back().Kind = TOption::TKind::OptionalNumber;
}

void TCommandLine::Arguments(TTakeValue take) { arguments_ = std::move(take); }

void TCommandLine::Closing(std::string text) { closing_ = std::move(text); }

void TCommandLine::UsageNote(std::string note) { note_ = std::move(note); }

// --help comes last: after what the program does.
std::vector<const TCommandLine::TOption*> TCommandLine::Listed() const
{
    // The pointers into options_ last only until the next declaration, which may move the vector's
    // elements, so the list is built afresh for each call.
    std::vector<const TOption*> listed;
    for (const TOption& o : options_) listed.push_back(&o);
    listed.push_back(help_.get());
    return listed;
}

const TCommandLine::TOption* TCommandLine::Find(const std::string& name) const
{
    for (const TOption* o : Listed())
        if (std::find(o->Names.begin(), o->Names.end(), name) != o->Names.end()) return o;
    return nullptr;
}

// The arguments as CLI11 takes them without a guess: every value follows its option as an
// argument of its own, "--name=" gives the empty value, and a number left out is the empty
// value. What cannot be spelled so is refused here.
std::optional<std::vector<std::string>> TCommandLine::Spelled(const std::vector<std::string>& args, std::string& wrong) const
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            // The mark itself is copied too: Take needs it to tell a dashed argument after it from
            // an unknown option.
            out.insert(out.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        // Only the first "=" splits, and only after "--": "--out=a=b" gives the name "--out" and
        // the value "a=b", while "-h=1" stays whole and matches no option.
        const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        const TOption* o = Find(name);
        if (o == nullptr) {
            out.push_back(arg);
            continue;
        }
        const bool inlined = equals != std::string::npos;
        const std::string value = inlined ? arg.substr(equals + 1) : std::string();
        switch (o->Kind) {
        case TOption::TKind::Flag:
        case TOption::TKind::Help:
            if (inlined) {
                wrong = name + " takes no value";
                return std::nullopt;
            }
            out.push_back(arg);
            break;
        case TOption::TKind::Value:
            out.push_back(name);
            if (inlined) {
                out.push_back(value);
            } else if (i + 1 < args.size()) {
                // Taken whatever it looks like, even "--" or another option's name; stepping i
                // keeps it from being read again as an option.
                out.push_back(args[++i]);
            } else {
                wrong = fmt::format("{} needs a value: {} {}", name, name, o->ValueName);
                return std::nullopt;
            }
            break;
        case TOption::TKind::OptionalNumber:
            out.push_back(name);
            // An inlined value goes on unchecked, for the callback to judge. With "--k 5 x" the 5
            // is consumed; with "--k x" an empty value is added and x is left for the next round.
            if (inlined) out.push_back(value);
            else if (i + 1 < args.size() && AllDigits(args[i + 1])) out.push_back(args[++i]);
            else out.emplace_back();
            break;
        }
    }
    return out;
}

std::optional<std::string> TCommandLine::Take(const std::vector<std::string>& spelled)
{
    // CLI11's vector overload of parse reads from the back, so the first argument must be last.
    std::vector<std::string> reversed(spelled.rbegin(), spelled.rend());
    try {
        app_->parse(reversed);
    } catch (const CLI::ParseError& e) {
        return std::string(e.what());
    }
    // What CLI11 did not take: unknown options, the "--" mark, and the other arguments.
    std::vector<std::string> arguments;
    bool marked = false;
    for (const std::string& arg : app_->remaining()) {
        if (!marked && arg == "--") marked = true;
        else if (!marked && Dashed(arg)) return fmt::format("unknown option \"{}\"", arg);
        else arguments.push_back(arg);
    }
    // parse_order names an option once per use, and used counts how many of its results are spent.
    // "--a 1 --b 2 --a 3" gives a, b, a, so the values come out as 1, 2, 3.
    std::map<const CLI::Option*, std::size_t> used;
    for (const CLI::Option* cli : app_->parse_order()) {
        const std::string& value = cli->results()[used[cli]++];
        if (cli == help_->Cli) {
            helpAsked_ = true;
            continue;
        }
        // The search finds an entry because Flag and Value, which register the other options, each
        // add one to options_ as well.
        const auto o = std::find_if(options_.begin(), options_.end(), [cli](const TOption& x) { return x.Cli == cli; });
        if (o->Kind == TOption::TKind::Flag) o->TakeFlag();
        else if (auto wrong = o->TakeValue(value)) return wrong;
    }
    for (const std::string& arg : arguments) {
        if (!arguments_) return fmt::format("unknown argument \"{}\"", arg);
        if (auto wrong = arguments_(arg)) return wrong;
    }
    return std::nullopt;
}

std::optional<TError> TCommandLine::Parse(const std::vector<std::string>& args)
{
    std::string wrong;
    const auto spelled = Spelled(args, wrong);
    if (!spelled) return Refusal(wrong);
    if (auto taken = Take(*spelled)) return Refusal(*taken);
    return std::nullopt;
}

std::string TCommandLine::UsageLine() const
{
    return fmt::format("usage: {}{}{} ({})", program_, synopsis_.empty() ? "" : " ", synopsis_, note_);
}

TError TCommandLine::Refusal(const std::string& what) const { return TError{what + "\n" + UsageLine(), ExitRefused}; }

std::vector<std::pair<std::string, std::string>> TCommandLine::Usages() const
{
    std::vector<std::pair<std::string, std::string>> usages;
    for (const TOption* o : Listed()) usages.emplace_back(o->Names.back(), o->ValueName);
    return usages;
}

std::string TCommandLine::HelpText() const
{
    std::string text = fmt::format("Usage: {}{}{}\n{}", program_, synopsis_.empty() ? "" : " ", synopsis_, about_);
    // A program whose only option is --help says so in its text.
    if (!options_.empty()) {
        text += "\n";
        for (const TOption* o : Listed()) {
            // "--series N" is 10 characters, so it is padded to 22 after the two leading spaces; a
            // usage of 30 characters gets a width of 32 instead.
            const std::string usage = o->Names.back() + (o->ValueName.empty() ? "" : " " + o->ValueName);
            // The help texts start in column 25, or two spaces after a longer option.
            fmt::format_to(std::back_inserter(text), "  {:<{}}{}\n", usage, std::max<std::size_t>(usage.size() + 2, 22), o->Help);
        }
    }
    if (!closing_.empty()) text += "\n" + closing_;
    return text;
}
