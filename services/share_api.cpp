/*
 * Encodes the picture as PNG, then as Base64 text for the native share call, whose success it
 * returns.
 */
#include "services/share_api.h"

#include "platform/share.h"

namespace Services::API {

bool ShareAPI::ShareImage(const std::string& title, const std::string& message,
                          const eng::Picture& picture) {
  const std::vector<uint8_t> png = eng::EncodeToPNG(picture);
  return eng::NativeShare::Get().ShareImage(title, message, eng::Base64Encode(png));
}

}  // namespace Services::API
