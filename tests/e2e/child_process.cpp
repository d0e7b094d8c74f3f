/*
 * Runs the end-to-end tests' child programs. The constructor merges the given NAME=value settings
 * over the inherited environment and maps handed-over file descriptors with dup2 spawn actions. It
 * then starts the program with posix_spawnp, which searches PATH. waitForExit polls waitpid until
 * the child ends or a deadline passes, and caches the exit status. Once that status is known,
 * sendSignal and the destructor leave the process alone; otherwise the destructor kills and reaps
 * it.
 */
#include "child_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace vorn::e2e {
namespace {

// Settings come first, followed by each inherited variable whose name no setting gives. For
// example, inherited A=1 and B=2 with settings {"B=3"} give {"B=3", "A=1"}.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& settings) {
  std::vector<std::string> merged(settings);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string current(*entry);
    const std::string name = current.substr(0, current.find('='));
    bool replaced = false;
    for (const std::string& setting : settings) replaced = replaced || setting.starts_with(name + "=");
    if (!replaced) merged.push_back(current);
  }
  return merged;
}

// The pointers point into the strings' buffers, so the strings must outlive the result and must
// not be changed. The final null marks the end, as argv and envp require.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& text : strings) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::vector<std::string>& environment,
                           const std::vector<std::pair<int, int>>& handedOver) {
  // Copies are made because exec-style calls take non-const char*.
  std::vector<std::string> arguments(command);
  std::vector<std::string> variables = mergedEnvironment(environment);
  std::vector<char*> argv = pointers(arguments);
  std::vector<char*> envp = pointers(variables);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const auto& [ours, theirs] : handedOver) posix_spawn_file_actions_adddup2(&actions, ours, theirs);
  // posix_spawnp returns an error number rather than setting errno, so strerror is given that
  // number.
  const int error = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw std::runtime_error("cannot start " + command.front() + ": " + std::strerror(error));
}

ChildProcess::~ChildProcess() {
  // The child has already been reaped, so its pid may belong to another process by now.
  if (status_) return;
  sendSignal(SIGKILL);
  waitForExit(std::chrono::seconds(10));
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!status_) {
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) {
      // A child ended by a signal reports 128 + the signal's number; for example, SIGKILL (9)
      // gives 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else if (std::chrono::steady_clock::now() >= deadline) {
      break;
    } else {
      // Polls every 5 ms. A zero timeout still makes one waitpid call before giving up.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  return status_;
}

void ChildProcess::sendSignal(int number) const {
  if (!status_) kill(pid_, number);
}

int runToEnd(const std::vector<std::string>& command, const std::vector<std::string>& environment,
             std::chrono::milliseconds timeout) {
  // If the wait times out, the throw unwinds through the destructor, which kills and reaps the
  // child.
  ChildProcess process(command, environment);
  const std::optional<int> status = process.waitForExit(timeout);
  if (!status) throw std::runtime_error(command.front() + " did not end in time");
  return *status;
}

}  // namespace vorn::e2e
