/*
 * Guards the journal in two steps: OpenJournal looks at what the file holds and, on a resume,
 * loads it and cuts off a torn tail, while StartJournal later writes the header of a new league.
 * Both return an empty string on success and otherwise the refusal to show.
 */
#include "league/JournalFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "system/Files.h"

std::string OpenJournal(const std::string& program, const std::string& path, bool resume, const std::string& identity,
                        TJournal& journal)
{
    std::string old;
    const bool exists = ReadTextFile(path, old);
    if (resume) {
        if (!exists) return "--resume: cannot read the journal " + path;
        journal = ReadJournal(old, identity);
        if (!journal.Error.empty()) return "--resume: the journal " + path + " " + journal.Error;
        if (journal.TornEnd) {
            std::error_code error;
            // Records appended later would otherwise run on from the fragment.
            std::filesystem::resize_file(path, journal.GoodBytes, error);
            if (error) return "--resume: cannot drop the cut record of " + path + ": " + error.message();
            std::fprintf(stderr, "%s: %s: the last record was cut short when the run stopped; it is dropped and its series played again\n",
                         program.c_str(), path.c_str());
        }
        return "";
    }
    // A file that exists but is empty passes as new.
    if (exists && !old.empty()) return "--journal: " + path + " already holds a league (--resume continues it; or remove it)";
    return "";
}

std::string StartJournal(const std::string& path, const std::string& identity)
{
    const char* step = "open";
    if (const int error = AppendToFile(path, JournalHeader(identity), true, &step); error != 0)
        return "--journal: cannot " + std::string(step) + " " + path + ": " + std::strerror(error);
    return "";
}
