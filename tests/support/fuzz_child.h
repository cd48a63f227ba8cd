#pragma once
// The fuzz programs run their cases in child processes, so that a crash or a
// hang of one case is caught and reported with the case it happened in: the
// child sets current to the case it starts, an alarm ends a child that runs
// past its time, and the parent ends the whole program with a report.

#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gw::test {

// A fuzz program's number setting: its command-line argument arg when
// given, else the environment variable env, else fallback.
inline quint64 FuzzSetting(int argc, char **argv, int arg, const char *env, quint64 fallback)
{
    if (argc > arg)
        return std::strtoull(argv[arg], nullptr, 10);
    if (const char *v = std::getenv(env))
        return std::strtoull(v, nullptr, 10);
    return fallback;
}

class FuzzChildren {
public:
    FuzzChildren(const char *program, quint64 seed) : m_program(program), m_seed(seed)
    {
        // The case a child is at, shared with the parent for the report.
        current = static_cast<volatile int *>(
            ::mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        *current = -1;
    }

    // Runs work in a child given seconds in all; returns when it ended well.
    void run(const std::function<void()> &work, int seconds)
    {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child < 0)
            std::_Exit(3);
        if (child == 0) {
            ::alarm(unsigned(seconds));
            work();
            ::alarm(0);
            std::_Exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
            std::fprintf(stderr, "%s: seed %llu case %d: no end after %d s (a hang)\n", m_program,
                         static_cast<unsigned long long>(m_seed), *current, seconds);
            std::_Exit(1);
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s: seed %llu case %d: child ended with status %d\n", m_program,
                         static_cast<unsigned long long>(m_seed), *current, status);
            std::_Exit(1);
        }
    }

    // Cases 0 .. cases-1 in children of batch cases each, every case given
    // seconds of its own.
    void runCases(int cases, int batch, int seconds, const std::function<void(int)> &runCase)
    {
        for (int first = 0; first < cases; first += batch) {
            run(
                [&] {
                    for (int c = first; c < std::min(cases, first + batch); ++c) {
                        *current = c;
                        ::alarm(unsigned(seconds));
                        runCase(c);
                    }
                },
                seconds);
        }
    }

    volatile int *current = nullptr;

private:
    const char *m_program;
    quint64 m_seed;
};

} // namespace gw::test
