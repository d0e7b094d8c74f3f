#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "runtime/error_report.h"
#include "runtime/form_runtime.h"
#include "runtime/win32/backing_store.h"
#include "runtime/win32/gdi_window.h"
#include "runtime/win32/ole_picture.h"

namespace vorn {
namespace {

constexpr wchar_t kWindowClass[] = L"VornForm";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;
constexpr WORD kIconGroup = 1;
// During the run, pending window messages are looked at no more often than this.
constexpr ULONGLONG kPumpIntervalMs = 16;

class Win32Runtime final : public Runtime {
 public:
  double Tan(double radians) override { return std::tan(radians); }
  [[noreturn]] void End() override { ExitProcess(0); }
};

std::wstring wide(std::string_view text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring result(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), length);
  return result;
}

// Reports an error that ends the program (see errorReport), on standard error and in a message box, and exits
// with status 1.
[[noreturn]] void endWithErrorReport(std::string_view formName, const std::exception& error, HWND owner) {
  const std::string report = errorReport(formName, error);
  std::fprintf(stderr, "%s\n", report.c_str());
  std::fflush(stderr);
  MessageBoxW(owner, wide(report).c_str(), L"Vorn", MB_OK | MB_ICONERROR);
  ExitProcess(1);
}

COLORREF colourOf(std::uint32_t colourReference) {
  if (colourReference & kSystemColourFlag) return GetSysColor(static_cast<int>(colourReference & 0xFF));
  return colourReference;
}

int displayTwipsPerPixel() {
  const HDC screen = GetDC(nullptr);
  const int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return kTwipsPerInch / dotsPerInch;
}

bool isInput(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_KEYFIRST && message <= WM_KEYLAST);
}

// The start-up window, made from its stored description, with its backing store and its one event.
class Form {
 public:
  Form(const FormDescription& description, const FormEvents& events);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Runs the event loop until the window is gone; returns the exit status.
  int eventLoop();

 private:
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void makeStore(int width, int height);
  void raiseClick();
  void fixSize();
  void showDrawn(const RECT& changed);
  void pumpDuringRun();

  const FormDescription& description_;
  const FormEvents& events_;
  const int twipsPerPixel_;
  const COLORREF backColour_;
  OlePicture picture_;
  std::unique_ptr<BackingStore> store_;
  HWND window_ = nullptr;
  HDC windowDc_ = nullptr;
  bool buttonDown_ = false;
  bool clicked_ = false;
  bool running_ = false;
  SIZE runWindowSize_{};
  ULONGLONG lastPump_ = 0;
};

Form::Form(const FormDescription& description, const FormEvents& events)
    : description_(description),
      events_(events),
      twipsPerPixel_(displayTwipsPerPixel()),
      backColour_(colourOf(description.backColor)),
      picture_(description.picture) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_OWNDC;  // one DC for the window's life: every outline is shown through it
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconGroup));
  windowClass.hIconSm =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconGroup), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
  windowClass.lpszClassName = kWindowClass;
  if (!RegisterClassExW(&windowClass)) throw std::runtime_error("cannot register the window class");

  const int clientWidth = twipsToPixels(description.clientWidth, twipsPerPixel_);
  const int clientHeight = twipsToPixels(description.clientHeight, twipsPerPixel_);
  makeStore(clientWidth, clientHeight);
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  // CW_USEDEFAULT: the window system places the window, whatever the stored ClientLeft and ClientTop say.
  window_ = CreateWindowExW(0, kWindowClass, wide(description.caption).c_str(), kWindowStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                            nullptr, instance, this);
  if (!window_) throw std::runtime_error("cannot create the window");
  windowDc_ = GetDC(window_);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
}

int Form::eventLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
    // The run starts here rather than inside the window procedure, so that nothing of it runs, and no
    // error leaves it, through the window system's frames.
    if (clicked_) raiseClick();
  }
  return static_cast<int>(message.wParam);
}

void Form::makeStore(int width, int height) {
  store_ = std::make_unique<BackingStore>(width, height);
  store_->fill(backColour_);
  picture_.render(store_->dc());
}

void Form::raiseClick() {
  clicked_ = false;
  running_ = true;
  fixSize();
  lastPump_ = GetTickCount64();
  GdiWindow window(*store_, PenStyle{description_.drawWidth, description_.drawMode}, twipsPerPixel_,
                   [this](const RECT& changed) { showDrawn(changed); });
  Win32Runtime runtime;
  try {
    events_.Click(window, runtime);
  } catch (const std::exception& error) {
    endWithErrorReport(description_.name, error, window_);
  }
  running_ = false;
}

// The window loses its sizing border and maximise button, and keeps the client size of the click.
void Form::fixSize() {
  RECT frame{0, 0, store_->width(), store_->height()};
  const DWORD style =
      static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE)) & ~DWORD{WS_THICKFRAME | WS_MAXIMIZEBOX};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  runWindowSize_ = SIZE{frame.right - frame.left, frame.bottom - frame.top};
  SetWindowLongW(window_, GWL_STYLE, static_cast<LONG>(style));
  SetWindowPos(window_, nullptr, 0, 0, runWindowSize_.cx, runWindowSize_.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Form::showDrawn(const RECT& changed) {
  if (changed.left < changed.right) store_->show(windowDc_, changed);
  if (GetTickCount64() - lastPump_ >= kPumpIntervalMs) pumpDuringRun();
}

// The run never returns to the event loop, so between outlines it handles what keeps the window alive:
// repaints and a request to close. Clicks and keys are removed unseen.
void Form::pumpDuringRun() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) ExitProcess(0);
    if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F4) ExitProcess(0);  // Alt+F4
    if (isInput(message.message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  lastPump_ = GetTickCount64();
}

LRESULT CALLBACK Form::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(window, message, wParam, lParam);
  try {
    return form->handle(message, wParam, lParam);
  } catch (const std::exception& error) {
    endWithErrorReport(form->description_.name, error, window);
  }
}

LRESULT Form::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window_, &paint);
      store_->show(dc, paint.rcPaint);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the backing store covers the whole client area
    case WM_SIZE: {
      // Before the click a new size gets a new store, with the picture at the top-left and BackColor beyond.
      const int width = LOWORD(lParam);
      const int height = HIWORD(lParam);
      if (!running_ && wParam != SIZE_MINIMIZED && width > 0 && height > 0 &&
          (width != store_->width() || height != store_->height())) {
        makeStore(width, height);
        InvalidateRect(window_, nullptr, FALSE);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
      buttonDown_ = !running_;
      return 0;
    case WM_LBUTTONUP:
      // Without capture, the release reaches the window only inside its client area.
      clicked_ = buttonDown_ && !running_ && events_.Click;
      buttonDown_ = false;
      return 0;
    case WM_WINDOWPOSCHANGING:
      // Once the run has started, whatever asks for another size (a window manager, maximising) gets the
      // size of the click; only minimising is left alone.
      if (running_ && !IsIconic(window_)) {
        auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
        position->cx = runWindowSize_.cx;
        position->cy = runWindowSize_.cy;
      }
      break;
    case WM_CLOSE:
      // Before the click the default closes the window and so ends the event loop; during the run, which
      // never returns to that loop, the program ends here.
      if (running_) ExitProcess(0);
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace

int runForm(const FormDescription& description, const FormEvents& events) {
  // The display's own dots per inch decide the twips per pixel, unscaled by the window system.
  SetProcessDPIAware();
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  try {
    Form form(description, events);
    return form.eventLoop();
  } catch (const std::exception& error) {
    endWithErrorReport(description.name, error, nullptr);
  }
}

}  // namespace vorn
