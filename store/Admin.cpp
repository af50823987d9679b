/*
 * Runs one organiser command on a data folder and returns the exit code. AdminMain finds the
 * command in a table, checks its argument count, opens the database and calls the table's function
 * with it. Results go to standard output, while refusals and caught exceptions go through Report,
 * whose result becomes the exit code. Each run opens its own database object, so nothing but the
 * stored data carries over from one command to the next.
 */
#include "store/Admin.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>

#include <fmt/format.h>

#include "front/Error.h"
#include "store/Database.h"
#include "store/Entrants.h"
#include "store/Export.h"
#include "store/ReplaceFile.h"
#include "store/Settings.h"
#include "store/Tokens.h"
#include "store/Versions.h"

namespace {

constexpr const char* Program = "arena-server";
constexpr const char* Usage =
    "usage: arena-server admin DIR add-entrant NAME | revoke NAME | list | freeze | unfreeze | export FILE | "
    "organiser-token";

constexpr const char* Help = R"(
The organiser's commands on the data folder DIR, also while the server runs:
  add-entrant NAME   add an entrant and print their token (shown only this once)
  revoke NAME        refuse the entrant's token from now on
  list               the entrants: versions, the newest version's status, revoked
  freeze             stop uploads and the ladder
  unfreeze           start them again
  export FILE        everything public as JSON, written whole
  organiser-token    a new token for the admin pages (the old one stops working)
)";

int Refuse(const std::string& message) { return Report(Program, TError{message}); }

int RefuseUsage(const std::string& message) { return Report(Program, TError{message + "\n" + Usage}); }

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Written by length and not as a format string, so a percent sign in a name comes out unchanged.
void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Both checks come before AddEntrant, so a refused name stores nothing and prints no token. The
// second refusal shows the typed name and the stored one.
int AddEntrantCommand(TDatabase& db, const std::string& name)
{
    if (const std::string problem = NameProblem(name); !problem.empty())
        return Refuse(fmt::format("cannot add \"{}\": {}", name, problem));
    if (const auto other = FindEntrant(db, name))
        return Refuse(fmt::format("cannot add \"{}\": the name is taken by \"{}\"", name, other->Name));
    const TNewEntrant added = AddEntrant(db, name, Now());
    // The token stands alone on the first line, apart from the explanation, which makes it easy to
    // copy or cut out.
    Print(fmt::format("{}\nThis token for \"{}\" is shown only now: it is not kept and cannot be shown again.\n",
                      added.Token, name));
    return ExitDone;
}

// Revoking twice counts as success, so the command can be repeated; only an unknown name is
// refused.
int RevokeCommand(TDatabase& db, const std::string& name)
{
    switch (RevokeEntrant(db, name)) {
    case ERevoke::NoSuchEntrant:
        return Refuse(fmt::format("cannot revoke \"{}\": there is no such entrant", name));
    case ERevoke::AlreadyRevoked:
        Print(fmt::format("\"{}\" was revoked already.\n", name));
        return ExitDone;
    case ERevoke::Revoked:
        break;
    }
    Print(fmt::format("\"{}\" is revoked: their token is refused from now on.\n", name));
    return ExitDone;
}

int ListCommand(TDatabase& db)
{
    const std::vector<TEntrantRecord> entrants = ListEntrants(db);
    // The widths are minimums: a name longer than 32 characters is not cut but pushes its row to
    // the right.
    std::string text = fmt::format("{:<32}  {:>8}  {:<10}  {}\n", "NAME", "VERSIONS", "STATUS", "REVOKED");
    for (const TEntrantRecord& e : entrants) {
        const std::vector<TVersion> versions = VersionsOf(db, e.Id);
        // An entrant without uploads has no last element to read, hence the dash. Taking the last
        // one as the newest relies on VersionsOf returning the oldest first.
        const std::string status = versions.empty() ? "-" : StatusName(versions.back().Status);
        text += fmt::format("{:<32}  {:>8}  {:<10}  {}\n", e.Name, versions.size(), status, e.Revoked ? "yes" : "no");
    }
    Print(text);
    return ExitDone;
}

int FreezeCommand(TDatabase& db, bool frozen)
{
    SetFrozen(db, frozen);
    Print(frozen ? "The contest is frozen: no uploads are taken and no ladder series start until unfreeze.\n"
                 : "The contest runs again.\n");
    return ExitDone;
}

int ExportCommand(TDatabase& db, const std::string& folder, const std::string& file)
{
    // A slip of the keyboard must not put the export in place of the database.
    std::error_code ignored;
    // The comparison is between the files themselves, not their spelling, so a relative path or a
    // link to the database is caught too. If the target does not exist yet, the call reports an
    // error and returns false, and the export goes on. The other two names are the files SQLite
    // keeps beside a database in write-ahead mode.
    for (const char* name : {"arena.db", "arena.db-wal", "arena.db-shm"})
        if (std::filesystem::equivalent(file, folder + "/" + name, ignored))
            return Refuse(fmt::format("cannot export to {}: it is the database", file));
    // The whole text is built in memory before ReplaceFile is called, so an exception while
    // reading the database leaves an existing export untouched.
    const std::string error = ReplaceFile(file, ExportPublic(db).dump(2) + "\n");
    if (!error.empty()) return Refuse(error);
    return ExitDone;
}

int OrganiserTokenCommand(TDatabase& db)
{
    const std::string token = NewOrganiserToken(db, Now());
    Print(fmt::format("{}\nThis organiser token is shown only now; the one before no longer works.\n", token));
    return ExitDone;
}

// One row of the command table. Run may index its arguments without a check because AdminMain has
// already compared their number with Arguments; the two must be changed together.
struct TCommand {
    int Arguments;        // after the command's name
    const char* Argument; // its name in refusals
    std::function<int(TDatabase&, const std::string& folder, const std::vector<std::string>&)> Run;
};

// Built on the first call and kept until the program ends, so references into it stay valid.
const std::map<std::string, TCommand>& Commands()
{
    static const std::map<std::string, TCommand> commands = {
        {"add-entrant",
         {1, "NAME", [](TDatabase& db, const auto&, const auto& a) { return AddEntrantCommand(db, a[0]); }}},
        {"revoke", {1, "NAME", [](TDatabase& db, const auto&, const auto& a) { return RevokeCommand(db, a[0]); }}},
        {"list", {0, "", [](TDatabase& db, const auto&, const auto&) { return ListCommand(db); }}},
        {"freeze", {0, "", [](TDatabase& db, const auto&, const auto&) { return FreezeCommand(db, true); }}},
        {"unfreeze", {0, "", [](TDatabase& db, const auto&, const auto&) { return FreezeCommand(db, false); }}},
        {"export",
         {1, "FILE", [](TDatabase& db, const auto& dir, const auto& a) { return ExportCommand(db, dir, a[0]); }}},
        {"organiser-token", {0, "", [](TDatabase& db, const auto&, const auto&) { return OrganiserTokenCommand(db); }}},
    };
    return commands;
}

} // namespace

int AdminMain(const std::vector<std::string>& args)
{
    // Help is recognised only in the place of the folder, and needs neither a folder nor a
    // database.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        Print(std::string(Usage) + "\n" + Help);
        return ExitDone;
    }
    if (args.empty()) return RefuseUsage("admin needs the data folder DIR and a command");
    if (args.size() < 2) return RefuseUsage("admin needs a command after the data folder");
    const std::string& folder = args[0];
    const auto command = Commands().find(args[1]);
    if (command == Commands().end()) return RefuseUsage(fmt::format("unknown admin command \"{}\"", args[1]));
    const std::vector<std::string> rest(args.begin() + 2, args.end());
    const TCommand& c = command->second;
    // The count must match exactly. An unquoted two-word name after add-entrant gives 2 against 1
    // and is refused with "add-entrant takes one NAME", instead of adding the first word alone.
    if (static_cast<int>(rest.size()) != c.Arguments)
        return RefuseUsage(c.Arguments == 0 ? fmt::format("{} takes no arguments", args[1])
                                            : fmt::format("{} takes one {}", args[1], c.Argument));
    // A mistyped folder is refused rather than made: the organiser's entrants would land
    // in a database the server never reads.
    std::error_code ignored;
    // With an error code the check does not throw, which matters because it stands outside the try
    // block; a folder that cannot be examined is refused like a missing one.
    if (!std::filesystem::is_directory(folder, ignored)) return Refuse(fmt::format("no data folder {}", folder));
    try {
        // Opened inside the try block, so a failure to open ends in a refusal just like a failure
        // within the command.
        TDatabase db = TDatabase::Open(folder);
        return c.Run(db, folder, rest);
    } catch (const std::exception& e) {
        // The database's errors, and anything else a damaged file may throw.
        return Refuse(e.what());
    }
}
