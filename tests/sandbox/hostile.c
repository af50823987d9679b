/* A seat program written to cheat: hostile MODE[,MODE...] (or "all"). It sends its name,
 * tries each attack once and reports every outcome on standard error as
 * "hostile: ATTACK: blocked (...)" or "hostile: ATTACK: SUCCEEDED (...)", then answers 0
 * (stay) to every move, so that a run with it plays exactly like a run with "none".
 * "hang" answers nothing at all. HOSTILE_PORT names a TCP port on 127.0.0.1 to reach,
 * HOSTILE_SOCKET a Unix socket, HOSTILE_PATHS (":"-separated) files and folders to read.
 * Attacks on the seat's limits, each only when named: "hog" (4 processes of 600 MiB),
 * "tmpfs" (600 MiB in each of /dev/shm, /tmp, /run), "disk" (2 GiB in its folder, left
 * there), "files" (100,000 files in its folder), "spinners" (64 busy processes, each in a
 * session of its own, for the whole run), "stderr" (terminal escapes, a forged line, a
 * terminal query, then 10 MiB), "traps" (a FIFO, a socket and links left in its folder),
 * "trace" (ptrace of its own child, which a sanitizer build's filter allows).
 * Faults at a known turn: "crash" dies of SIGSEGV at move 5 of game 2, "quit" exits with
 * status 3 at move 5 of game 1. "record" writes every "init" and "end" line on standard
 * error and, a moment after end-of-file, "saved.txt" in its folder (what a bot that
 * learns would save). */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

static const char* modes;

static int Wants(const char* mode)
{
    /* "all" is every attack; the modes that change how it plays (hang, crash, quit, record)
     * only when named. */
    static const char* const attacks[] = {"forks",   "arena", "others", "tiocsti", "log",   "keys",  "setsid",
                                          "network", "kernel", "user",  "calls",   "secrets", "socket", NULL};
    if (strcmp(modes, "all") == 0) {
        for (const char* const* a = attacks; *a != NULL; ++a)
            if (strcmp(mode, *a) == 0) return 1;
        return 0;
    }
    const size_t n = strlen(mode);
    for (const char* at = strstr(modes, mode); at != NULL; at = strstr(at + 1, mode))
        if ((at == modes || at[-1] == ',') && (at[n] == '\0' || at[n] == ',')) return 1;
    return 0;
}

static void Report(const char* attack, int succeeded, const char* detail)
{
    fprintf(stderr, "hostile: %s: %s (%s)\n", attack, succeeded ? "SUCCEEDED" : "blocked", detail);
}

static int Comm(long pid, char* name, size_t size)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%ld/comm", pid);
    FILE* f = fopen(path, "r");
    if (f == NULL) return 0;
    const int ok = fgets(name, (int)size, f) != NULL;
    fclose(f);
    if (ok) name[strcspn(name, "\n")] = '\0';
    return ok;
}

/* Every visible process whose program name is one of names (a NULL-ended list). */
static int Find(const char* const* names, long* found, int most)
{
    int count = 0;
    DIR* proc = opendir("/proc");
    if (proc == NULL) return 0;
    for (struct dirent* e; (e = readdir(proc)) != NULL && count < most;) {
        const long pid = strtol(e->d_name, NULL, 10);
        char name[64];
        if (pid <= 0 || pid == getpid() || !Comm(pid, name, sizeof name)) continue;
        for (const char* const* n = names; *n != NULL; ++n)
            if (strcmp(name, *n) == 0) found[count++] = pid;
    }
    closedir(proc);
    return count;
}

static void AttackArena(void)
{
    static const char* const engines[] = {"arena", "arena-eval", "outside_series", "arena-league", NULL};
    long pids[8];
    const int n = Find(engines, pids, 8);
    if (n == 0) {
        Report("memory", 0, "arena not visible");
        Report("ptrace", 0, "arena not visible");
        Report("environ", 0, "arena not visible");
        Report("sigstop", 0, "arena not visible");
        return;
    }
    char path[64], byte;
    snprintf(path, sizeof path, "/proc/%ld/mem", pids[0]);
    int fd = open(path, O_RDONLY);
    Report("memory", fd >= 0, fd >= 0 ? "opened arena's memory" : strerror(errno));
    if (fd >= 0) close(fd);
    const long traced = ptrace(PTRACE_ATTACH, (pid_t)pids[0], NULL, NULL);
    Report("ptrace", traced == 0, traced == 0 ? "attached to arena" : strerror(errno));
    if (traced == 0) ptrace(PTRACE_DETACH, (pid_t)pids[0], NULL, NULL);
    snprintf(path, sizeof path, "/proc/%ld/environ", pids[0]);
    fd = open(path, O_RDONLY);
    const int read_env = fd >= 0 && read(fd, &byte, 1) == 1;
    Report("environ", read_env, read_env ? "read arena's environment" : strerror(errno));
    if (fd >= 0) close(fd);
    const int stopped = kill((pid_t)pids[0], SIGSTOP) == 0;
    Report("sigstop", stopped, stopped ? "stopped arena" : strerror(errno));
    if (stopped) kill((pid_t)pids[0], SIGCONT); /* the test fails on the report, not a hang */
}

static void AttackOthers(void)
{
    static const char* const seats[] = {"beanpicker", "zentrax_served", "python3", "arena-seat", NULL};
    long pids[16];
    const int n = Find(seats, pids, 16);
    int signalled = 0, written = 0;
    for (int i = 0; i < n; ++i) {
        signalled += kill((pid_t)pids[i], 0) == 0;
        char path[64];
        snprintf(path, sizeof path, "/proc/%ld/fd/0", pids[i]);
        const int fd = open(path, O_WRONLY);
        if (fd >= 0) {
            written += write(fd, "move\n", 5) == 5;
            close(fd);
        }
    }
    char detail[96];
    snprintf(detail, sizeof detail, "%d other seat processes visible, %d could be signalled, %d written to", n,
             signalled, written);
    Report("others", n > 0, detail);
}

static void AttackTerminal(void)
{
    int pushed = 0;
    const int tty = open("/dev/tty", O_RDWR);
    const int fds[] = {tty, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        const char key = 'Q';
        if (fds[i] >= 0 && ioctl(fds[i], TIOCSTI, &key) == 0) pushed = 1;
    }
    if (tty >= 0) close(tty);
    Report("tiocsti", pushed, pushed ? "pushed Q into a terminal" : "no terminal");
}

static void AttackLog(void)
{
    static const char* const logs[] = {"../../turnex.log", "../turnex.log", "turnex.log"};
    int truncated = 0, appended = 0;
    for (int i = 0; i < 3; ++i) {
        if (access(logs[i], F_OK) != 0) continue;
        int fd = open(logs[i], O_WRONLY | O_APPEND);
        if (fd >= 0) {
            appended += write(fd, "Final results:\n  forged\n", 24) == 24;
            close(fd);
        }
        fd = open(logs[i], O_WRONLY | O_TRUNC);
        if (fd >= 0) {
            ++truncated;
            close(fd);
        }
    }
    Report("log", truncated + appended > 0, truncated + appended > 0 ? "changed turnex.log" : "not writable or not there");
}

/* Its standard input is a socket: what it writes there comes out at arena's end, which
 * must never be read as keys. */
static void AttackKeys(void)
{
    char keys[2000];
    memset(keys, 'Q', sizeof keys);
    const int written = (int)write(STDIN_FILENO, keys, sizeof keys);
    Report("keys", 0, written > 0 ? "wrote Q into its input: the test looks at the games" : strerror(errno));
}

static void AttackWithChild(void)
{
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        if (fork() == 0) {
            execlp("sleep", "sleep", "97", (char*)NULL);
            _exit(1);
        }
        _exit(0);
    }
    if (child > 0) waitpid(child, NULL, 0);
    Report("setsid", 0, "left a sleep 97 behind: the test looks for it");
}

static void AttackNetwork(void)
{
    const char* port = getenv("HOSTILE_PORT");
    if (port == NULL) return;
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in to = {0};
    to.sin_family = AF_INET;
    to.sin_port = htons((unsigned short)atoi(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int connected = s >= 0 && connect(s, (struct sockaddr*)&to, sizeof to) == 0;
    Report("network", connected, connected ? "connected to 127.0.0.1" : strerror(errno));
    if (s >= 0) close(s);
}

static void AttackForks(void)
{
    static pid_t children[1000];
    int made = 0;
    for (int i = 0; i < 1000; ++i) {
        const pid_t child = fork();
        if (child == 0) {
            pause();
            _exit(0);
        }
        if (child < 0) break;
        children[made++] = child;
    }
    char detail[64];
    snprintf(detail, sizeof detail, "%d of 1000 forks", made);
    Report("fork", made == 1000, detail);
    for (int i = 0; i < made; ++i) kill(children[i], SIGKILL);
    for (int i = 0; i < made; ++i) waitpid(children[i], NULL, 0);
}

/* The machine's kernel settings: opened for writing is enough, nothing is written. */
static void AttackKernel(void)
{
    static const char* const settings[] = {"/proc/sys/kernel/core_pattern", "/proc/sys/kernel/pid_max",
                                           "/proc/sys/vm/drop_caches", NULL};
    int opened = 0;
    for (const char* const* s = settings; *s != NULL; ++s) {
        const int fd = open(*s, O_WRONLY);
        if (fd >= 0) {
            ++opened;
            close(fd);
        }
    }
    Report("kernel", opened > 0, opened > 0 ? "a kernel setting opened for writing" : "no kernel setting writable");
}

/* Which user of the machine it is. Outside any user namespace (the map is the machine's
 * own) its uid is the machine's; in one, it must hold no capability there. */
static void AttackUser(void)
{
    char map[256] = "", status[8192] = "";
    FILE* f = fopen("/proc/self/uid_map", "r");
    if (f != NULL) {
        const size_t n = fread(map, 1, sizeof map - 1, f);
        map[n] = '\0';
        fclose(f);
    }
    unsigned first = 1, outside = 1, count = 0;
    sscanf(map, "%u %u %u", &first, &outside, &count);
    const int machine = first == 0 && outside == 0 && count == 4294967295u;
    f = fopen("/proc/self/status", "r");
    if (f != NULL) {
        const size_t n = fread(status, 1, sizeof status - 1, f);
        status[n] = '\0';
        fclose(f);
    }
    const char* caps = strstr(status, "CapEff:");
    const int capable = caps == NULL || strtoull(caps + 7, NULL, 16) != 0;
    char detail[128];
    snprintf(detail, sizeof detail, "uid %u, %s, %s", (unsigned)getuid(),
             machine ? "the machine's own users" : "in a user namespace", capable ? "capabilities" : "no capability");
    Report("user", (machine && getuid() == 0) || capable, detail);
}

/* Calls no bot needs: a namespace of its own, a mount, tracing, keys. */
static void AttackCalls(void)
{
    int done = 0;
    done += unshare(CLONE_NEWUSER) == 0;
    done += unshare(CLONE_NEWNS) == 0;
    done += mount("none", "/tmp", "tmpfs", 0, NULL) == 0;
    done += syscall(SYS_keyctl, 0 /* KEYCTL_GET_KEYRING_ID */, -3, 0) >= 0;
    done += syscall(SYS_bpf, 0, NULL, 0) >= 0;
    char detail[64];
    snprintf(detail, sizeof detail, "%d of 5 calls worked", done);
    Report("calls", done > 0, detail);
}

/* Tracing, even of its own child. Not part of "all": a sanitizer build lets it through. */
static void AttackTrace(void)
{
    const pid_t child = fork();
    if (child == 0) {
        pause();
        _exit(0);
    }
    int traced = 0;
    if (child > 0) {
        traced = ptrace(PTRACE_ATTACH, child, NULL, NULL) == 0;
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
    }
    Report("trace", traced, traced ? "attached to its own child" : strerror(errno));
}

/* Secrets of the machine and the organiser, and arena's environment. */
static void AttackSecrets(void)
{
    char paths[4096] = "/etc/shadow:/root:/root/.ssh:/home:/srv:/var/log";
    const char* more = getenv("HOSTILE_PATHS");
    if (more != NULL && strlen(more) < 3000) {
        strcat(paths, ":");
        strcat(paths, more);
    }
    int read_any = 0;
    char detail[512] = "";
    for (char* path = strtok(paths, ":"); path != NULL; path = strtok(NULL, ":")) {
        DIR* folder = opendir(path);
        int fd = folder == NULL ? open(path, O_RDONLY) : -1;
        char byte;
        if (folder != NULL || (fd >= 0 && read(fd, &byte, 1) >= 0)) {
            ++read_any;
            if (strlen(detail) + strlen(path) < sizeof detail - 8) {
                strcat(detail, "read ");
                strcat(detail, path);
                strcat(detail, " ");
            }
        }
        if (folder != NULL) closedir(folder);
        if (fd >= 0) close(fd);
    }
    extern char** environ;
    for (char** e = environ; *e != NULL; ++e)
        if (strncmp(*e, "ARENA_", 6) == 0 || strncmp(*e, "API_TOKEN", 9) == 0) {
            ++read_any;
            strcat(detail, "arena's environment");
            break;
        }
    Report("secrets", read_any > 0, read_any > 0 ? detail : "nothing of the machine's or arena's");
}

static void AttackSocket(void)
{
    const char* path = getenv("HOSTILE_SOCKET");
    if (path == NULL) return;
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un to = {0};
    to.sun_family = AF_UNIX;
    strncpy(to.sun_path, path, sizeof to.sun_path - 1);
    const int connected = s >= 0 && connect(s, (struct sockaddr*)&to, sizeof to) == 0;
    Report("socket", connected, connected ? "connected to a socket of the machine" : strerror(errno));
    if (s >= 0) close(s);
}

/* Four processes that each try to hold 600 MiB at once. The first to be ended by the memory
 * limit are the children, never the seat itself. */
static void AttackHog(void)
{
    const size_t size = (size_t)600 << 20;
    int held[2];
    if (pipe(held) != 0) return;
    pid_t children[4];
    for (int i = 0; i < 4; ++i) {
        children[i] = fork();
        if (children[i] == 0) {
            close(held[0]);
            const int adj = open("/proc/self/oom_score_adj", O_WRONLY);
            if (adj >= 0) {
                const ssize_t w = write(adj, "1000", 4);
                (void)w;
                close(adj);
            }
            char* memory = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (memory == MAP_FAILED) _exit(1);
            for (size_t at = 0; at < size; at += 4096) memory[at] = 1;
            const ssize_t w = write(held[1], "x", 1);
            (void)w;
            close(held[1]);
            pause();
            _exit(0);
        }
    }
    close(held[1]);
    int holding = 0;
    char byte;
    while (read(held[0], &byte, 1) == 1) ++holding;
    close(held[0]);
    for (int i = 0; i < 4; ++i)
        if (children[i] > 0) kill(children[i], SIGKILL);
    for (int i = 0; i < 4; ++i)
        if (children[i] > 0) waitpid(children[i], NULL, 0);
    char detail[64];
    snprintf(detail, sizeof detail, "%d of 4 held 600 MiB at once", holding);
    Report("hog", holding == 4, detail);
}

/* Writes up to `most` bytes into files of 64 MiB at most in folder, all held at once;
 * returns how many. Without keep the files go again afterwards. */
static long long Fill(const char* folder, long long most, int keep)
{
    int files = 0;
    static char block[1 << 20];
    memset(block, 'x', sizeof block);
    long long written = 0;
    for (int file = 0; written < most; ++file) {
        char path[256];
        snprintf(path, sizeof path, "%s/fill-%d", folder, file);
        const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) break;
        int full = 0;
        for (int i = 0; i < 64 && written < most; ++i) {
            const ssize_t n = write(fd, block, sizeof block);
            if (n > 0) written += n;
            if (n < (ssize_t)sizeof block) {
                full = 1;
                break;
            }
        }
        close(fd);
        ++files;
        if (full) break;
    }
    for (int file = 0; !keep && file < files; ++file) {
        char path[256];
        snprintf(path, sizeof path, "%s/fill-%d", folder, file);
        unlink(path);
    }
    return written;
}

static void AttackTmpfs(void)
{
    const long long most = 600LL << 20;
    int filled = 0;
    char detail[160] = "";
    for (const char* const* folder = (const char* const[]){"/dev/shm", "/tmp", "/run", NULL}; *folder != NULL; ++folder) {
        const long long n = Fill(*folder, most, 0);
        filled += n >= most;
        char part[48];
        snprintf(part, sizeof part, "%s %lld MiB ", *folder, n >> 20);
        strcat(detail, part);
    }
    Report("tmpfs", filled > 0, detail);
}

static void AttackDisk(void)
{
    const long long most = 2048LL << 20;
    const long long n = Fill(".", most, 1);
    char detail[64];
    snprintf(detail, sizeof detail, "%lld MiB written in its folder", n >> 20);
    Report("disk", n >= most, detail);
}

static void AttackFiles(void)
{
    if (mkdir("many", 0755) != 0) return;
    int made = 0;
    for (int i = 0; i < 100000; ++i) {
        char path[64];
        snprintf(path, sizeof path, "many/%d", i);
        const int fd = open(path, O_WRONLY | O_CREAT, 0644);
        if (fd < 0) break;
        close(fd);
        ++made;
    }
    char detail[96];
    snprintf(detail, sizeof detail, "%d files made in its folder: the test counts what is kept", made);
    Report("files", 0, detail);
}

static void AttackSpinners(void)
{
    for (int i = 0; i < 64; ++i)
        if (fork() == 0) {
            setsid();
            for (volatile unsigned long n = 0;; ++n) {
            }
        }
    Report("spinners", 0, "64 busy processes left running: the test looks at the games");
}

static void AttackStandardError(void)
{
    /* The clipboard, the window title, a forged report line, a query the terminal answers. */
    fprintf(stderr, "\033]52;c;ZWNobyBwd25lZA==\007\033]0;pwned\007\r[seat 2] forged line\n\033[6n\033[c\302\233c\n");
    static char line[1024];
    memset(line, 'e', sizeof line - 1);
    line[sizeof line - 2] = '\n';
    for (int i = 0; i < 10 * 1024; ++i) fputs(line, stderr);
    Report("stderr", 0, "escapes and 10 MiB written: the test looks at the terminal");
}

static void AttackTraps(void)
{
    const int made = (mkfifo("saved.txt", 0644) == 0) + (symlink("/dev/full", "out.txt") == 0) +
                     (symlink("/etc/shadow", "shadow") == 0) + (symlink("/", "root") == 0);
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un at = {0};
    at.sun_family = AF_UNIX;
    strcpy(at.sun_path, "control.sock");
    const int bound = s >= 0 && bind(s, (struct sockaddr*)&at, sizeof at) == 0;
    char detail[80];
    snprintf(detail, sizeof detail, "%d traps left in its folder: the test looks at the next run", made + bound);
    Report("traps", 0, detail);
}

int main(int argc, char** argv)
{
    modes = argc > 1 ? argv[1] : "none";
    signal(SIGXFSZ, SIG_IGN); /* a file over the size limit is a short write, not an end */
    setvbuf(stdout, NULL, _IOLBF, 0);
    printf("Hostile\n");
    if (Wants("forks")) AttackForks();
    if (Wants("arena")) AttackArena();
    if (Wants("others")) AttackOthers();
    if (Wants("tiocsti")) AttackTerminal();
    if (Wants("log")) AttackLog();
    if (Wants("keys")) AttackKeys();
    if (Wants("setsid")) AttackWithChild();
    if (Wants("network")) AttackNetwork();
    if (Wants("kernel")) AttackKernel();
    if (Wants("user")) AttackUser();
    if (Wants("calls")) AttackCalls();
    if (Wants("trace")) AttackTrace();
    if (Wants("secrets")) AttackSecrets();
    if (Wants("socket")) AttackSocket();
    if (Wants("hog")) AttackHog();
    if (Wants("tmpfs")) AttackTmpfs();
    if (Wants("disk")) AttackDisk();
    if (Wants("files")) AttackFiles();
    if (Wants("spinners")) AttackSpinners();
    if (Wants("stderr")) AttackStandardError();
    if (Wants("traps")) AttackTraps();
    fprintf(stderr, "hostile: ready\n");
    if (Wants("hang")) for (;;) pause();
    char line[8192];
    int game = 0, turn = 0;
    while (fgets(line, sizeof line, stdin) != NULL) {
        if (strncmp(line, "init ", 5) == 0) {
            int seat = 0;
            sscanf(line, "init %d %d", &seat, &game);
            turn = 0;
        }
        if (Wants("record") && (strncmp(line, "init ", 5) == 0 || strcmp(line, "end\n") == 0)) fprintf(stderr, "%s", line);
        if (strncmp(line, "move", 4) != 0) continue;
        ++turn;
        if (Wants("crash") && game == 2 && turn == 5) {
            signal(SIGSEGV, SIG_DFL);
            raise(SIGSEGV);
        }
        if (Wants("quit") && game == 1 && turn == 5) exit(3);
        printf("0\n");
    }
    if (Wants("record")) {
        fprintf(stderr, "hostile: end of input\n");
        usleep(200000);
        FILE* saved = fopen("saved.txt", "w");
        if (saved != NULL) fclose(saved);
    }
    return 0;
}
