#pragma once
// Xvfb on a display of its own choosing (no window manager), stopped when the object goes. name()
// is ":N", or "" where Xvfb cannot be started here, so a test can skip.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace canopy {

class VirtualDisplay {
public:
    // `screen` is Xvfb's screen geometry, as "WxHxDEPTH".
    explicit VirtualDisplay(const char* screen) {
        int fd[2];
        if (pipe(fd) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fd[0]);
            const int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            const std::string displayFd = std::to_string(fd[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen, "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fd[1]);
        std::string number;
        pollfd p{fd[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 5000) > 0 && read(fd[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fd[0]);
        if (!number.empty()) {
            name_ = ":" + number;
        }
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace canopy
