/*
 * Reads and writes one text value per key, where a first write and a later one take the same
 * upsert; frozen means the stored text is exactly "yes", so a missing key counts as not frozen.
 */
#include "store/Settings.h"

std::optional<std::string> GetSetting(TDatabase& db, const std::string& key)
{
    TStatement s = db.Prepare("SELECT value FROM settings WHERE key = ?");
    s.Bind(1, key);
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

void SetSetting(TDatabase& db, const std::string& key, const std::string& value)
{
    db.Prepare("INSERT INTO settings (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value")
        .Bind(1, key)
        .Bind(2, value)
        .Run();
}

bool IsFrozen(TDatabase& db) { return GetSetting(db, "frozen") == "yes"; }

void SetFrozen(TDatabase& db, bool frozen) { SetSetting(db, "frozen", frozen ? "yes" : "no"); }
