#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn::e2e {

// A program started with our environment plus the given NAME=value settings (which replace ours of the same
// name). Each pair in handedOver gives the child one of our file descriptors under another number. The
// process is killed and reaped when the object goes, unless it has ended before.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment,
               const std::vector<std::pair<int, int>>& handedOver = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }

  // The exit status once the process has ended (128 + the signal if a signal ended it), or nothing if it
  // is still running when the timeout has passed.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout);
  bool running() { return !waitForExit(std::chrono::milliseconds(0)).has_value(); }

  void sendSignal(int number) const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs a command to its end and gives its exit status; throws if it has not ended within the timeout.
int runToEnd(const std::vector<std::string>& command, const std::vector<std::string>& environment,
             std::chrono::milliseconds timeout);

}  // namespace vorn::e2e
