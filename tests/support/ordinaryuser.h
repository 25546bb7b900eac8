// Checks that rely on permission bits, which don't stop the superuser: run as root (as CI
// does), they run in a child process that has become the user "nobody"; otherwise right
// here. A check gives 0 for success, or the number of what failed.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace designer::testing {

inline constexpr uid_t nobody = 65534;
// The result of a child that could not take the rights or the limits that its check needs.
inline constexpr int cannotDropRights = 77;

// Runs check in a child process, so that what it changes of the process (its rights, its
// limits, its working folder) stays there. Gives check's result, 0 for success.
inline int inChild(const std::function<int()>& check) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int result = check();
        std::fflush(nullptr);
        _exit(result);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return cannotDropRights;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs check with the rights of an ordinary user: as the superuser, in a child process that
// has become "nobody" after handing it the paths given (so that the owner's permission
// bits are nobody's); otherwise right here. Gives check's result, 0 for success.
inline int asOrdinaryUser(const std::function<int()>& check, const QStringList& handOver = {}) {
    if (geteuid() != 0)
        return check();
    return inChild([&] {
        for (const QString& path : handOver)
            if (chown(QFile::encodeName(path).constData(), nobody, nobody) != 0)
                return cannotDropRights;
        if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
            setresuid(nobody, nobody, nobody) != 0)
            return cannotDropRights;
        return check();
    });
}

// The GoogleTest checks of body as an ordinary user: in a child process their failures are
// printed there, and the child's result tells the test here that there were some.
inline int gtestChecksAsOrdinaryUser(const std::function<void()>& body,
                                     const QStringList& handOver = {}) {
    return asOrdinaryUser(
        [&] {
            body();
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        handOver);
}

inline void expectPassed(int result) {
    if (result == cannotDropRights)
        GTEST_SKIP() << "the child process can't take the rights or the limit the check needs";
    EXPECT_EQ(result, 0) << "failed check " << result << " (see the output above)";
}

} // namespace designer::testing
