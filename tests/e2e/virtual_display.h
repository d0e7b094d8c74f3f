#pragma once

#include <memory>
#include <string>

#include "child_process.h"

typedef struct _XDisplay Display;  // as Xlib declares it

namespace vorn::e2e {

// An X server of our own (Xvfb, one screen of width x height at 24 bits) and our connection to it. Xvfb
// picks a free display number itself, so that tests running side by side never meet.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(int width = 1280, int height = 1024);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& name() const { return name_; }  // ":N"
  std::string environment() const { return "DISPLAY=" + name_; }
  Display* connection() const { return connection_; }

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
  Display* connection_ = nullptr;
};

}  // namespace vorn::e2e
