#include "virtual_display.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace vorn::e2e {
namespace {

constexpr int kDisplayFd = 3;  // where Xvfb finds the pipe on which it writes its display number
constexpr int kStartTimeoutMs = 20000;

struct Pipe {
  Pipe() {
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  }
  ~Pipe() {
    for (int end : ends)
      if (end >= 0) close(end);
  }
  void closeWriteEnd() {
    close(ends[1]);
    ends[1] = -1;
  }
  int ends[2] = {-1, -1};
};

// The display's name, ":N", from the number and newline that Xvfb writes once it accepts connections.
std::string readDisplayName(int fd) {
  std::string name = ":";
  char c = 0;
  pollfd ready{fd, POLLIN, 0};
  while (poll(&ready, 1, kStartTimeoutMs) == 1 && read(fd, &c, 1) == 1 && c != '\n') name += c;
  if (name.size() == 1 || c != '\n') throw std::runtime_error("Xvfb did not start");
  return name;
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
  Pipe pipe;
  // Xvfb reports every display number that it finds taken; only its failure to start matters here.
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  server_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(kDisplayFd), "-screen", "0", screen,
                               "-nolisten", "tcp"},
      std::vector<std::string>{}, std::vector<std::pair<int, int>>{{pipe.ends[1], kDisplayFd}, {quiet, 2}});
  close(quiet);
  pipe.closeWriteEnd();
  name_ = readDisplayName(pipe.ends[0]);
  connection_ = XOpenDisplay(name_.c_str());
  if (connection_ == nullptr) throw std::runtime_error("cannot connect to Xvfb on " + name_);
}

VirtualDisplay::~VirtualDisplay() {
  XCloseDisplay(connection_);
  server_->sendSignal(SIGTERM);
  server_->waitForExit(std::chrono::seconds(10));
}

}  // namespace vorn::e2e
