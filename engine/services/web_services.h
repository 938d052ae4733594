// The outside services of a browser page: a shared picture goes to the Web Share API where the
// browser offers it, else it is downloaded as a PNG file; haptics go to navigator.vibrate. Only in
// the web build (emscripten); the page (web/pre.js) keeps the data directory in IndexedDB.
#pragma once

#ifdef __EMSCRIPTEN__

#include <string>

#include "platform/haptics.h"
#include "platform/share.h"

namespace eng {

class WebShare : public NativeShare {
 public:
  // false (logged) when the text is not Base64 of a PNG file; the browser's answer comes later.
  bool ShareImage(const std::string& title, const std::string& message,
                  const std::string& base64Png) override;
  // A page asks for no storage permission: always granted.
  bool IsPermitted(const std::string& permission) const override;
  void RequestPermission(const std::string& permission, PermissionDone done) override;
};

class WebHaptics final : public HapticsBackend {
 public:
  // A short pattern per kind; nothing where the device or browser has no vibration.
  void Play(HapticType type) override;
};

}  // namespace eng

#endif
