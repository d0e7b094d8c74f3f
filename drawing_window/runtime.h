#pragma once

namespace vorn {

// What the drawing run needs of the language runtime beyond the window.
class Runtime {
 public:
  virtual double Tan(double radians) = 0;
  [[noreturn]] virtual void End() = 0;  // ends the program at once

 protected:
  ~Runtime() = default;
};

}  // namespace vorn
