/*
 * Makes sure that the process has a display to open windows on. The first call to ensureDisplay()
 * settles the matter for the whole run: a video driver or display named in the environment is
 * taken as it is, otherwise Xvfb is looked up in PATH, started as a child process and published
 * through DISPLAY. Later calls return the stored answer, including a failure and its reason. The
 * server belongs to a static object, so it is stopped when the process exits normally.
 */
#include "tests/frontend/support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

namespace mr::test {

namespace {

std::string findInPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        // With no colon left, find() gives npos and substr() takes the whole rest, so the last
        // directory is searched as well.
        const std::string_view dir = rest.substr(0, colon);
        std::error_code ec;
        const std::filesystem::path candidate = std::filesystem::path(dir) / program;
        // Empty PATH entries are skipped, and the error code keeps an unreadable directory from
        // throwing.
        if (!dir.empty() && std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

// An Xvfb server owned by this process: it picks a free display number itself (-displayfd) and
// gets SIGTERM when this process ends, however it ends (PR_SET_PDEATHSIG), so a crashed test
// leaves no server behind.
class PrivateXvfb {
public:
    PrivateXvfb() = default;
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    bool start(const std::string& program, std::string& why) {
        int fds[2];
        if (pipe(fds) != 0) {
            why = "cannot make a pipe for Xvfb";
            return false;
        }
        // The child inherits the write end across exec, and Xvfb writes its display number there.
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{program, "-displayfd", fd, "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset"};
        // Built before the fork, because allocating memory is not async-signal-safe. The pointers
        // refer to the strings in `args`, which must not change until exec.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls until exec.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // If the parent ended before prctl() took effect, no signal would ever come; a changed
            // parent id reveals that.
            if (getppid() != parent) _exit(1);  // the parent is already gone
            close(fds[0]);
            const int devNull = open("/dev/null", O_WRONLY);
            if (devNull >= 0) {
                dup2(devNull, STDOUT_FILENO);
                dup2(devNull, STDERR_FILENO);
            }
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        // The parent has to close its own copy of the write end, or read() would never see the end
        // of the pipe if Xvfb quits early.
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            why = "cannot start " + program;
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // Reads one byte at a time up to the newline, so "99\n" becomes display ":99". The 10
        // seconds apply to each wait for a byte.
        while (poll(&p, 1, 10000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number.push_back(c);
        }
        close(fds[0]);
        if (number.empty()) {
            why = "Xvfb did not report a display within 10 s";
            stop();
            return false;
        }
        display_ = ":" + number;
        return true;
    }

    const std::string& display() const { return display_; }

    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        // Collects the ended child so that no zombie stays; the reset id makes a second stop() do
        // nothing.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    ~PrivateXvfb() { stop(); }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct DisplayState {
    bool ready = false;
    std::string why;
    PrivateXvfb xvfb;
};

void prepare(DisplayState& d) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    if ((driver && *driver) || (display && *display)) {
        d.ready = true;
        return;
    }
    const std::string program = findInPath("Xvfb");
    if (program.empty()) {
        d.why = "no display: DISPLAY is not set and Xvfb is not installed (install xvfb and xauth, see "
                "scripts/deps-test.txt, or run the tests under xvfb-run -a)";
        return;
    }
    if (!d.xvfb.start(program, d.why)) {
        d.why = "no display: " + d.why;
        return;
    }
    // Has to happen before a window is opened, since SDL finds the X server through this variable.
    setenv("DISPLAY", d.xvfb.display().c_str(), 1);
    d.ready = true;
}

DisplayState& state() {
    static DisplayState s;
    // The static initialiser runs prepare() just once, even with several threads calling.
    static const bool prepared = (prepare(s), true);
    (void)prepared;
    return s;
}

}  // namespace

bool ensureDisplay(std::string& why) {
    DisplayState& s = state();
    why = s.why;
    return s.ready;
}

}  // namespace mr::test
