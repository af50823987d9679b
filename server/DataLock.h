#pragma once
// One server per data folder: a lock on DATA/server.lock, held by the server and the helpers
// it forks (they share the open file), and the file names the server's process.
#include <string>

// The locked file's descriptor, kept open for the server's life; -1 with why when another
// server uses the folder. A server that still runs is refused at once. One killed a moment
// ago leaves its ladder to end first (it puts back the series it was playing): that is
// waited for, up to half a minute.
int LockDataFolder(const std::string& data, std::string& why);
