// arena-server admin run as the organiser runs it, from a shell, while another process
// (the server) has the database open.
#include <gtest/gtest.h>

#include <regex>

#include <nlohmann/json.hpp>

#include "store/Entrants.h"
#include "store/Settings.h"
#include "store/Tokens.h"
#include "store/Versions.h"
#include "tests/common/HostileNames.h"
#include "tests/common/ProgramRun.h"
#include "tests/store/StoreFixture.h"

namespace {

// ARENA_BUILD_DIR must be set: there is no fallback, and a std::string cannot be built from a null
// pointer.
std::string Server() { return std::string(std::getenv("ARENA_BUILD_DIR")) + "/arena-server"; }

// Runs each command in a process of its own while the fixture's Db stays open, so the checks
// through Db see what another process has written to the same database.
class AdminTest : public StoreTest {
protected:
    // The arguments are pasted into a shell line, so a caller has to quote names with spaces. With
    // exec the program takes the shell's place, and the status is its own. Relative paths, such as
    // that of an export, are resolved in the data folder.
    TProgramRun Admin(const std::string& args)
    {
        return RunInFolder(Dir(), "exec '" + Server() + "' admin '" + Dir() + "' " + args);
    }
};

// The token alone on the first line, the note under it.
std::string TokenLine(const std::string& out)
{
    const std::string first = out.substr(0, out.find('\n'));
    EXPECT_NE(out.find("shown only now"), std::string::npos) << out;
    // Two line ends mean the token line and the note, with nothing before, between or after them.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
    return first;
}

} // namespace

// The steps build on each other: the token of the first command is used to check the revocation
// and the export later on, and the list is read before and after the revocation.
TEST_F(AdminTest, EachCommandDoesItsWork)
{
    const TProgramRun added = Admin("add-entrant 'Team Rocket'");
    ASSERT_EQ(added.Status, 0) << added.Err;
    const std::string token = TokenLine(added.Out);
    const auto entrant = VerifyToken(*Db, token);
    ASSERT_TRUE(entrant);
    EXPECT_EQ(entrant->Name, "Team Rocket");
    EXPECT_EQ(Admin("add-entrant Bob").Status, 0);
    // Added through the test's own connection, so the list must show 1 and "building" for Team
    // Rocket, while Bob, who has no version, gets 0 and a dash.
    AddVersion(*Db, entrant->Id, "c", "u", 1);

    const TProgramRun list = Admin("list");
    EXPECT_EQ(list.Status, 0) << list.Err;
    EXPECT_TRUE(std::regex_search(list.Out, std::regex("NAME +VERSIONS +STATUS +REVOKED\n")));
    EXPECT_TRUE(std::regex_search(list.Out, std::regex("Team Rocket +1 +building +no\n"))) << list.Out;
    EXPECT_TRUE(std::regex_search(list.Out, std::regex("Bob +0 +- +no\n"))) << list.Out;

    // The name is given in small letters on purpose: it must still find "Team Rocket".
    EXPECT_EQ(Admin("revoke 'team rocket'").Status, 0);
    // Revoking ends the token at once, but the entrant stays in the list with the same version
    // count and status.
    EXPECT_FALSE(VerifyToken(*Db, token));
    EXPECT_TRUE(std::regex_search(Admin("list").Out, std::regex("Team Rocket +1 +building +yes\n")));
    EXPECT_EQ(Admin("revoke 'Team Rocket'").Status, 0); // again: said, not refused

    EXPECT_EQ(Admin("freeze").Status, 0);
    EXPECT_TRUE(IsFrozen(*Db));
    EXPECT_EQ(Admin("unfreeze").Status, 0);
    EXPECT_FALSE(IsFrozen(*Db));

    const TProgramRun exported = Admin("export public.json");
    ASSERT_EQ(exported.Status, 0) << exported.Err;
    const auto doc = nlohmann::json::parse(ReadTextFile(Dir() + "/public.json"));
    // Team Rocket is revoked by now and still expected first in the export.
    EXPECT_EQ(doc["entrants"][0]["name"], "Team Rocket");
    // Looks for 16 characters from inside the token, not the whole of it, so a token written
    // without its first six characters would be noticed too.
    EXPECT_EQ(ReadTextFile(Dir() + "/public.json").find(token.substr(6, 16)), std::string::npos);
    // A finished export must leave no file with "partial" in its name beside the result.
    for (const auto& file : std::filesystem::directory_iterator(Dir()))
        EXPECT_EQ(file.path().filename().string().find("partial"), std::string::npos) << file.path();

    const TProgramRun first = Admin("organiser-token");
    ASSERT_EQ(first.Status, 0) << first.Err;
    const std::string organiser = TokenLine(first.Out);
    EXPECT_TRUE(VerifyOrganiserToken(*Db, organiser));
    // Only one organiser token is valid at a time: the second command's token works, and the
    // first, accepted a moment ago, is refused from then on.
    EXPECT_TRUE(VerifyOrganiserToken(*Db, TokenLine(Admin("organiser-token").Out)));
    EXPECT_FALSE(VerifyOrganiserToken(*Db, organiser));
}

// Each refusal must give status 2, an empty standard output and a message on standard error, and
// must leave the database as it was.
TEST_F(AdminTest, RefusalsSayWhatIsWrongAndExitTwo)
{
    // Alice has to exist before the cases run: adding "ALICE" is refused because of her, and the
    // count at the end expects her alone.
    ASSERT_EQ(Admin("add-entrant Alice").Status, 0);
    // The cases spell out the whole command line, because some of them leave out "admin", the
    // folder or the command, which the Admin helper always supplies.
    const std::string server = "exec '" + Server() + "' ";
    const struct {
        std::string Command, Err;
    } cases[] = {
        {server, "arena-server: --data DIR is needed\nusage: arena-server --data DIR"},
        {server + "serve", "arena-server: unknown argument \"serve\"\n"},
        {server + "admin", "arena-server: admin needs the data folder DIR and a command\nusage: "},
        {server + "admin '" + Dir() + "'", "arena-server: admin needs a command after the data folder\n"},
        {server + "admin '" + Dir() + "/missing' list", "arena-server: no data folder " + Dir() + "/missing\n"},
        {server + "admin '" + Dir() + "' bogus", "arena-server: unknown admin command \"bogus\"\nusage: "},
        {server + "admin '" + Dir() + "' add-entrant", "arena-server: add-entrant takes one NAME\n"},
        {server + "admin '" + Dir() + "' add-entrant a b", "arena-server: add-entrant takes one NAME\n"},
        {server + "admin '" + Dir() + "' list x", "arena-server: list takes no arguments\n"},
        {server + "admin '" + Dir() + "' add-entrant ALICE",
         "arena-server: cannot add \"ALICE\": the name is taken by \"Alice\"\n"},
        {server + "admin '" + Dir() + "' add-entrant 'a/b'", "arena-server: cannot add \"a/b\": a name has only"},
        {server + "admin '" + Dir() + "' add-entrant ' Alice'",
         "arena-server: cannot add \" Alice\": a name cannot start"},
        {server + "admin '" + Dir() + "' export arena.db",
         "arena-server: cannot export to arena.db: it is the database\n"},
        {server + "admin '" + Dir() + "' revoke Nobody",
         "arena-server: cannot revoke \"Nobody\": there is no such entrant\n"},
        {server + "admin '" + Dir() + "' export '" + Dir() + "/missing/x.json'",
         "arena-server: cannot write " + Dir() + "/missing/x.json: "},
    };
    for (const auto& c : cases) {
        const TProgramRun run = RunInFolder(Dir(), c.Command);
        EXPECT_EQ(run.Status, 2) << c.Command;
        // rfind from position 0 can match only at the start, so the table holds just the beginning
        // of each message and whatever follows, such as the rest of the usage text, is left free.
        EXPECT_EQ(run.Err.rfind(c.Err, 0), 0u) << c.Command << "\n" << run.Err;
        EXPECT_EQ(run.Out, "") << c.Command;
    }
    // These names go through the shell in single quotes; only the status and the empty output are
    // checked, not the wording.
    for (const std::string& name : HostileNames()) {
        const TProgramRun run = Admin("add-entrant '" + name + "'");
        EXPECT_EQ(run.Status, 2) << name;
        EXPECT_EQ(run.Out, "") << name;
    }
    // Still one entrant, so none of the refused names, from the table or the hostile list, left a
    // row behind.
    EXPECT_EQ(ListEntrants(*Db).size(), 1u);
}
