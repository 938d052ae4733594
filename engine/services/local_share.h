// The share sheet on this machine: the shared picture is saved as
// <dataDir>/screenshots/share-<local time>.png, the title and message beside it as
// share-<local time>.txt, and the game's notice (its toast) is told where. The desktop has no
// runtime permissions: the storage permission is always granted, without asking.
#pragma once

#include <filesystem>
#include <string>

#include "platform/share.h"

namespace eng {

class LocalShare : public NativeShare {
 public:
  explicit LocalShare(std::filesystem::path dataDir);

  // false (logged) when the text is not Base64 of a PNG file or the file cannot be written.
  bool ShareImage(const std::string& title, const std::string& message,
                  const std::string& base64Png) override;
  // Desktop has no runtime permissions: always granted.
  bool IsPermitted(const std::string& permission) const override;
  void RequestPermission(const std::string& permission, PermissionDone done) override;

  const std::filesystem::path& directory() const { return dir_; }
  // The file written by the last successful share; empty before.
  const std::filesystem::path& lastFile() const { return last_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path last_;
};

}  // namespace eng
