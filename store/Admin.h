#pragma once
// The organiser's commands on a data folder, also while the server runs:
//   arena-server admin DIR add-entrant NAME | revoke NAME | list | freeze | unfreeze
//                          | export FILE | organiser-token
// A token is printed once, when it is made; the database keeps only its hash.
#include <string>
#include <vector>

// args: what follows "admin" on the command line (DIR COMMAND ...). Answers the exit
// status: 0 done; 2 when refused or when the database or a file fails, with
// "arena-server: what is wrong" on standard error. A command does all of its work or none.
int AdminMain(const std::vector<std::string>& args);
