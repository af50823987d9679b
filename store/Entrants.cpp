/*
 * Adds, revokes and looks up entrants in the entrants table. Lookups share one column list and one
 * row reader. Adding and revoking look the name up inside their own write transaction, so no other
 * process can change the answer between the check and the write. Leaving either early rolls back
 * through the transaction's destructor.
 */
#include "store/Entrants.h"

#include "store/Tokens.h"

namespace {

constexpr std::size_t MaxNameLength = 32;

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_' || c == '.';
}

// Takes the columns by position, so it must change together with the order in Columns.
TEntrantRecord Read(const TStatement& s) { return TEntrantRecord{s.Int(0), s.Text(1), s.Int(2) != 0, s.Int(3)}; }

const char* const Columns = "SELECT id, name, revoked, created FROM entrants ";

} // namespace

// The tests run in an order that matters: front() and back() need a name that is not empty. The
// length is counted in bytes, which equals characters for the ASCII set allowed here; 32 pass and
// 33 are refused.
std::string NameProblem(std::string_view name)
{
    if (name.empty()) return "a name cannot be empty";
    if (name.size() > MaxNameLength) return "a name has at most 32 characters";
    for (char c : name)
        if (!IsNameCharacter(c)) return "a name has only the letters A-Z and a-z, digits, spaces, '-', '_' and '.'";
    if (name.front() == ' ' || name.back() == ' ') return "a name cannot start or end with a space";
    if (name.find("  ") != std::string_view::npos) return "a name cannot have two spaces in a row";
    return {};
}

TNewEntrant AddEntrant(TDatabase& db, const std::string& name, std::int64_t now)
{
    if (const std::string problem = NameProblem(name); !problem.empty()) throw TStoreError(problem);
    TTransaction t(db);
    // The UNIQUE column would refuse a duplicate as well; looking first gives a message that shows
    // the spelling already in use, such as "Bob" when "bob" is asked for. A revoked entrant is
    // found too, so its name stays taken.
    if (const auto other = FindEntrant(db, name))
        throw TStoreError("the name \"" + name + "\" is taken (by \"" + other->Name + "\")");
    const TNewToken token = MakeToken(EntrantTokenPrefix);
    TStatement s =
        db.Prepare("INSERT INTO entrants (name, token_id, token_hash, token_salt, created) VALUES (?, ?, ?, ?, ?)");
    s.Bind(1, name);
    // Id, hash and salt go into the row; token.Text goes to the caller alone and cannot be read
    // back later.
    s.Bind(2, token.Stored.Id);
    s.BindBlob(3, token.Stored.Hash.data(), token.Stored.Hash.size());
    s.BindBlob(4, token.Stored.Salt.data(), token.Stored.Salt.size());
    s.Bind(5, now);
    s.Run();
    // Built by hand instead of read back: false matches the column's default of 0 for revoked.
    const TEntrantRecord entrant{db.LastInsertId(), name, false, now};
    t.Commit();
    return {entrant, token.Text};
}

ERevoke RevokeEntrant(TDatabase& db, const std::string& name)
{
    TTransaction t(db);
    const auto entrant = FindEntrant(db, name);
    if (!entrant) return ERevoke::NoSuchEntrant;
    if (entrant->Revoked) return ERevoke::AlreadyRevoked;
    // The row is marked, not deleted, because versions refer to it by id.
    db.Prepare("UPDATE entrants SET revoked = 1 WHERE id = ?").Bind(1, entrant->Id).Run();
    t.Commit();
    return ERevoke::Revoked;
}

std::optional<TEntrantRecord> FindEntrant(TDatabase& db, const std::string& name)
{
    // The name column is declared COLLATE NOCASE, so this plain comparison ignores the case of
    // ASCII letters.
    TStatement s = db.Prepare(std::string(Columns) + "WHERE name = ?");
    s.Bind(1, name);
    if (!s.Step()) return std::nullopt;
    return Read(s);
}

std::optional<TEntrantRecord> EntrantById(TDatabase& db, std::int64_t id)
{
    TStatement s = db.Prepare(std::string(Columns) + "WHERE id = ?");
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return Read(s);
}

std::vector<TEntrantRecord> ListEntrants(TDatabase& db)
{
    TStatement s = db.Prepare(std::string(Columns) + "ORDER BY id");
    std::vector<TEntrantRecord> entrants;
    while (s.Step()) entrants.push_back(Read(s));
    return entrants;
}
