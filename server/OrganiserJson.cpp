/*
 * Turns the store's entrants into nested JSON, asking for each entrant's versions in turn. Nothing
 * is filtered out; revocation is passed on as a flag.
 */
#include "server/OrganiserJson.h"

#include "store/Entrants.h"
#include "store/Settings.h"
#include "store/Versions.h"

using nlohmann::json;

json OrganiserJson(TDatabase& db)
{
    json entrants = json::array();
    for (const auto& e : ListEntrants(db)) {
        json versions = json::array();
        for (const auto& v : VersionsOf(db, e.Id)) {
            json j{{"version", v.Number}, {"language", v.Language}, {"status", StatusName(v.Status)}, {"uploaded", v.Uploaded}};
            // Absent values leave their key out instead of sending null; a mu of 0 is still sent.
            if (!v.Reason.empty()) j["reason"] = v.Reason;
            if (v.Mu) j["mu"] = *v.Mu;
            if (v.Sigma) j["sigma"] = *v.Sigma;
            versions.push_back(j);
        }
        entrants.push_back({{"name", e.Name}, {"revoked", e.Revoked}, {"created", e.Created}, {"versions", versions}});
    }
    return {{"frozen", IsFrozen(db)}, {"entrants", entrants}};
}
