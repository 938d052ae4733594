// Sharing and haptics in a browser page.
#ifdef __EMSCRIPTEN__

#include "engine/services/web_services.h"

#include <emscripten.h>

#include "engine/services/files.h"
#include "engine/services/shared_png.h"
#include "platform/app.h"
#include "platform/log.h"

namespace {

// The Web Share API with the picture as a file where the browser can share files, else a
// download; a share the player cancels is not downloaded instead.
// clang-format off
EM_JS(void, gs_web_share_png, (const char* title, const char* text, const char* name,
                               const uint8_t* png, size_t size), {
  var file = new File([HEAPU8.slice(png, png + size)], UTF8ToString(name), {type: "image/png"});
  var data = {title: UTF8ToString(title), text: UTF8ToString(text), files: [file]};
  function download() {
    var a = document.createElement("a");
    a.href = URL.createObjectURL(file);
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
  }
  if (navigator.canShare && navigator.canShare(data)) {
    navigator.share(data).catch(function(e) { if (e.name !== "AbortError") download(); });
  } else {
    download();
  }
});

EM_JS(void, gs_web_vibrate, (int kind), {
  var patterns = [[10], [20], [40], [15, 60, 15], [40, 60, 40, 60, 40]];
  if (navigator.vibrate) navigator.vibrate(patterns[kind] || [20]);
});
// clang-format on

}  // namespace

namespace eng {

bool WebShare::ShareImage(const std::string& title, const std::string& message,
                          const std::string& base64Png) {
  auto png = services::SharedPng(base64Png);
  if (!png) return false;
  const std::string name = "goldshaft-" + services::FileTimestamp() + ".png";
  gs_web_share_png(title.c_str(), message.c_str(), name.c_str(), png->data(), png->size());
  Log("share: \"", services::OneLine(title), "\" \"", services::OneLine(message), "\" -> ", name);
  return true;
}

bool WebShare::IsPermitted(const std::string& /*permission*/) const { return true; }

void WebShare::RequestPermission(const std::string& /*permission*/, PermissionDone done) {
  if (done) done(PermissionResult::Granted);
}

void WebHaptics::Play(HapticType type) { gs_web_vibrate(static_cast<int>(type)); }

}  // namespace eng

#endif
