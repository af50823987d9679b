#include "outside/SeatFilter.h"

#include <sched.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>

#include <cerrno>
#include <cstring>

namespace {

// Calls that change the machine, other processes or the sandbox itself.
const char* const Denied[] = {
    "mount", "umount2", "pivot_root", "chroot", "move_mount", "open_tree", "fsopen", "fsconfig", "fsmount",
    "fspick", "mount_setattr", "unshare", "setns", "keyctl", "add_key", "request_key", "bpf",
    "perf_event_open", "init_module", "finit_module", "delete_module", "reboot", "kexec_load",
    "kexec_file_load", "swapon", "swapoff", "acct", "quotactl", "syslog", "settimeofday", "clock_settime",
    "clock_adjtime", "adjtimex", "iopl", "ioperm", "process_vm_readv", "process_vm_writev", "kcmp",
    "userfaultfd", "open_by_handle_at", "name_to_handle_at", "lookup_dcookie", "fanotify_init",
    "io_uring_setup", "io_uring_enter", "io_uring_register", "vhangup", "pidfd_getfd",
#ifndef __SANITIZE_ADDRESS__
    // LeakSanitizer stops a program's threads with ptrace: sanitizer builds of the seat
    // programs keep it (it still reaches only the program's own processes).
    "ptrace",
#endif
};

// Namespace flags of clone: a program must not make a namespace of its own.
constexpr unsigned long NamespaceFlags[] = {CLONE_NEWUSER, CLONE_NEWNS,  CLONE_NEWPID, CLONE_NEWNET,
                                            CLONE_NEWIPC,  CLONE_NEWUTS, CLONE_NEWCGROUP};

} // namespace

bool InstallSeatFilter(std::string& why)
{
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        why = std::string("no_new_privs: ") + std::strerror(errno);
        return false;
    }
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (filter == nullptr) {
        why = "seccomp_init failed";
        return false;
    }
    int failed = 0;
    for (const char* name : Denied) {
        const int call = seccomp_syscall_resolve_name(name);
        if (call == __NR_SCMP_ERROR) continue; // not on this architecture
        failed |= seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0);
    }
    for (unsigned long flag : NamespaceFlags)
        failed |= seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1,
                                   SCMP_A0(SCMP_CMP_MASKED_EQ, flag, flag));
    // clone3 passes its flags in memory, out of a filter's sight: ENOSYS makes the C
    // library fall back to clone, which is checked above.
    failed |= seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0);
    // Pushing keys into a terminal.
    failed |= seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(ioctl), 1,
                               SCMP_A1(SCMP_CMP_MASKED_EQ, 0xffffffffu, TIOCSTI));
    if (failed != 0) {
        seccomp_release(filter);
        why = "a seccomp rule could not be made";
        return false;
    }
    const int loaded = seccomp_load(filter);
    seccomp_release(filter);
    if (loaded != 0) {
        why = std::string("seccomp_load: ") + std::strerror(-loaded);
        return false;
    }
    return true;
}
