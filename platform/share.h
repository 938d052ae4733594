// The native share sheet and the runtime permission asked before it: a title, a message and a
// PNG picture as Base64 text.
//
// Until a program installs a backend (engine/services: LocalServices), an in-memory one keeps the
// shares it receives, so tests can read them back.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// The platform's name for write access to shared storage.
inline constexpr const char* kWriteExternalStoragePermission =
    "android.permission.WRITE_EXTERNAL_STORAGE";

enum class PermissionResult {
  Granted,
  Denied,                 // denied this time; asking again is allowed
  DeniedAndDontAskAgain,  // denied for good
};

class NativeShare {
 public:
  using PermissionDone = std::function<void(PermissionResult)>;
  // What a share sheet that is not the device's own tells the player (on the desktop: where the
  // picture went, or that it could not be saved).
  using Notice = std::function<void(bool shared, const std::string& text)>;

  virtual ~NativeShare() = default;
  // Opens the share sheet; false when the picture could not be handed over.
  virtual bool ShareImage(const std::string& title, const std::string& message,
                          const std::string& base64Png) = 0;
  // The current grant state of `permission`.
  virtual bool IsPermitted(const std::string& permission) const = 0;
  // `done` runs once, later or at once, with exactly one outcome.
  virtual void RequestPermission(const std::string& permission, PermissionDone done) = 0;

  // The game's toast; empty to stop. Only backends without a share sheet of their own use it.
  void SetNotice(Notice notice) { notice_ = std::move(notice); }

  // The backend the game talks to. Does not take ownership; nullptr goes back to the in-memory
  // backend.
  static NativeShare& Get();
  static void Install(NativeShare* share);

 protected:
  void Tell(bool shared, const std::string& text) const {
    if (notice_) notice_(shared, text);
  }

 private:
  Notice notice_;
};

// The default backend. Permissions are granted unless `permitted` is cleared; each request takes
// the next entry of `outcomes` (Granted once they run out, which also grants the permission).
class MemoryShare : public NativeShare {
 public:
  struct Shared {
    std::string title;
    std::string message;
    std::string base64Png;
  };
  bool permitted = true;
  std::deque<PermissionResult> outcomes;

  bool ShareImage(const std::string& title, const std::string& message,
                  const std::string& base64Png) override;
  bool IsPermitted(const std::string& permission) const override;
  void RequestPermission(const std::string& permission, PermissionDone done) override;

  const std::vector<Shared>& shares() const { return shares_; }
  const std::vector<std::string>& requests() const { return requests_; }
  void Reset();

 private:
  std::vector<Shared> shares_;
  std::vector<std::string> requests_;
};

}  // namespace eng
