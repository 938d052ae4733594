// Quit flag, address opening through xdg-open (window.open in a browser), network reachability
// and the frame-rate setting.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "engine/services/settings.h"
#include "platform/app.h"
#include "platform/engine.h"
#include "platform/log.h"

#ifdef __EMSCRIPTEN__
// A new tab without a handle back to the game; false when the browser refused it.
// clang-format off
EM_JS(int, gs_web_open_url, (const char* url), {
  try {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
  } catch (e) {
    return 0;
  }
});
EM_JS(int, gs_web_online, (), {
  if (typeof navigator !== "undefined" && "onLine" in navigator) return navigator.onLine ? 1 : 0;
  // Under Node (the simulator): the machine's own network, as the desktop build sees it.
  try {
    var nets = require("os").networkInterfaces();
    for (var name in nets) {
      var list = nets[name];
      for (var i = 0; i < list.length; i++) if (!list[i].internal) return 1;
    }
  } catch (e) {
  }
  return 0;
});
// clang-format on
#else
extern char** environ;
#endif

namespace eng {
namespace {

struct AppState {
  std::mutex mutex;
  bool quit = false;
  Application::URLOpener opener;
  std::vector<std::string> recorded;
  std::vector<pid_t> children;  // spawned openers not reaped yet
  std::optional<NetworkReachability> reachOverride;
  std::string identifier;
};

AppState& State() {
  static AppState s;
  return s;
}

// Collects openers that have exited, without blocking. Only our own children: a waitpid(-1)
// would steal the exit status of processes other code is waiting for.
void ReapOpeners() {
#ifndef __EMSCRIPTEN__  // a browser starts no processes
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.children, [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno != EINTR);  // exited, or not ours to wait for any more
  });
#endif
}

// The address as it may appear in a log line: control characters shown as '?', length capped.
std::string Printable(std::string_view url) {
  std::string out;
  for (char c : url.substr(0, 200)) {
    auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u == 0x7f) ? '?' : c;
  }
  if (url.size() > 200) out += "...";
  return out;
}

// Why an address is refused, or nullptr when it may be opened.
const char* RefusalReason(std::string_view url) {
  if (url.empty()) return "empty address";
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return "control character in address";
  }
  // A leading '-' would reach the opener as an option.
  if (url.front() == '-') return "address starts with '-'";
  // RFC 3986 scheme: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":". Without one the opener would
  // treat the text as a local file path.
  auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto isSchemeChar = [&](char c) {
    return isAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  };
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isAlpha(url[0])) return "no scheme";
  for (size_t i = 1; i < colon; ++i)
    if (!isSchemeChar(url[i])) return "no scheme";
  return nullptr;
}

#ifdef __EMSCRIPTEN__
bool SpawnOpener(const std::string& url) {
  if (gs_web_open_url(url.c_str())) return true;
  Log("OpenURL: the browser refused to open a window");
  return false;
}
#else
bool SpawnOpener(const std::string& url) {
  ReapOpeners();
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  if (posix_spawnattr_init(&attr) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  // The opener reads nothing from us and keeps none of our files (the preference store, logs).
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // Start it with ordinary signal handling whatever this process has set up.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string program = services::kURLOpenerProgram;
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = -1;
  int err = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    Log("OpenURL: could not start ", program, ": ", std::strerror(err));
    return false;
  }
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.children.push_back(pid);
  return true;
}
#endif

}  // namespace

void Application::Quit() {
  std::lock_guard lock(State().mutex);
  State().quit = true;
}

bool Application::quitRequested() {
  ReapOpeners();  // the main loop polls this every frame: a cheap place to collect openers
  std::lock_guard lock(State().mutex);
  return State().quit;
}

void Application::CancelQuit() {
  std::lock_guard lock(State().mutex);
  State().quit = false;
}

bool Application::OpenURL(std::string url) {
  if (const char* why = RefusalReason(url)) {
    Log("OpenURL refused (", why, "): \"", Printable(url), "\"");
    return false;
  }
  auto& s = State();
  URLOpener opener;
  {
    std::lock_guard lock(s.mutex);
    opener = s.opener;
    if (!opener) {
      if (s.recorded.size() >= services::kMaxRecorded) s.recorded.erase(s.recorded.begin());
      s.recorded.push_back(url);
    }
  }
  if (!opener) {
    Log("OpenURL (not opened, no opener installed): ", url);
    return true;
  }
  return opener(url);
}

void Application::SetURLOpener(URLOpener opener) {
  std::lock_guard lock(State().mutex);
  State().opener = std::move(opener);
}

Application::URLOpener Application::SystemURLOpener() { return SpawnOpener; }

std::vector<std::string> Application::openedURLs() {
  std::lock_guard lock(State().mutex);
  return State().recorded;
}

void Application::ClearOpenedURLs() {
  std::lock_guard lock(State().mutex);
  State().recorded.clear();
}

NetworkReachability Application::internetReachability() {
  {
    std::lock_guard lock(State().mutex);
    if (State().reachOverride) return *State().reachOverride;
  }
#ifdef __EMSCRIPTEN__
  return gs_web_online() ? NetworkReachability::ReachableViaLocalAreaNetwork
                         : NetworkReachability::NotReachable;
#else
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    int family = i->ifa_addr->sa_family;
    up = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
#endif
}

void Application::SetReachabilityOverride(std::optional<NetworkReachability> value) {
  std::lock_guard lock(State().mutex);
  State().reachOverride = value;
}

int Application::targetFrameRate() { return Time::targetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { Time::SetTargetFrameRate(fps); }

std::string Application::identifier() {
  std::lock_guard lock(State().mutex);
  return State().identifier;
}

void Application::SetIdentifier(std::string id) {
  std::lock_guard lock(State().mutex);
  State().identifier = std::move(id);
}

}  // namespace eng
