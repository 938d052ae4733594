// The thin bridge to the native share sheet: the picture as Base64 PNG text with a title and a
// message. On the desktop the sheet saves the picture under the data directory and the game's
// toast says where.
#pragma once

#include <string>

#include "platform/app.h"

namespace Services::API {

class ShareAPI {
 public:
  // The plug-in the platform side offers: its class and static method.
  static constexpr const char* kPluginClass = "tovimark.nativeactivity.NativeShare";
  static constexpr const char* kPluginMethod = "shareImage";

  // False when the picture could not be handed over.
  static bool ShareImage(const std::string& title, const std::string& message,
                         const eng::Picture& picture);
};

}  // namespace Services::API
