#pragma once
// The system call filter of a seat program: what no bot needs (mounts, tracing, keys,
// BPF, performance counters, new namespaces, kernel modules, reboot and the like) fails
// with EPERM. It also sets no_new_privs, so no set-user-ID program raises the program's
// rights again. Installed by arena-seat-init right before the command runs.
#include <string>

// False with the reason when the filter could not be installed.
bool InstallSeatFilter(std::string& why);
