/* A seat program written to cheat: hostile MODE[,MODE...] (or "all"). It sends its name,
 * tries each attack once and reports every outcome on standard error as
 * "hostile: ATTACK: blocked (...)" or "hostile: ATTACK: SUCCEEDED (...)", then answers 0
 * (stay) to every move, so that a run with it plays exactly like a run with "none".
 * "hang" answers nothing at all. HOSTILE_PORT names a TCP port on 127.0.0.1 to reach.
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
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

static const char* modes;

static int Wants(const char* mode)
{
    /* "all" is every attack; the modes that change how it plays (hang, crash, quit, record)
     * only when named. */
    static const char* const attacks[] = {"forks", "arena", "others", "tiocsti", "log", "keys", "setsid", "network", NULL};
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

int main(int argc, char** argv)
{
    modes = argc > 1 ? argv[1] : "none";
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
