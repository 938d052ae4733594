// Saving shared screenshots to the data directory.
#include "engine/services/local_share.h"

#include "engine/services/files.h"
#include "engine/services/settings.h"
#include "engine/services/shared_png.h"
#include "platform/app.h"
#include "platform/log.h"

namespace eng {

// Only the path is put together here; nothing is created on disk.
LocalShare::LocalShare(std::filesystem::path dataDir)
    : dir_(std::move(dataDir) / services::kScreenshotsDir) {}

// The picture is decoded and checked first, so a refused share writes no file. Both kinds of
// outcome reach the player through Tell, and last_ changes only once the PNG has been written.
bool LocalShare::ShareImage(const std::string& title, const std::string& message,
                            const std::string& base64Png) {
  auto png = services::SharedPng(base64Png);
  if (!png) {
    Tell(false, "The screenshot could not be shared");
    return false;
  }
  // Taken once, so every name tried below shares the same stamp.
  const std::string stamp = services::FileTimestamp();
  // Two shares within one millisecond get numbered names instead of overwriting each other.
  for (int n = 0; n < 100; ++n) {
    // The first try has no number; later ones run from "-1" to "-99" after the stamp.
    const std::string name = "share-" + stamp + (n ? "-" + std::to_string(n) : "");
    const std::filesystem::path file = dir_ / (name + ".png");
    std::error_code ec;
    // With an error_code, exists returns false on an error instead of throwing, so the write below
    // decides the outcome.
    if (std::filesystem::exists(file, ec)) continue;
    // A failed write ends the share; further numbers are tried only for names already taken.
    if (!services::WriteNewFile(file, *png)) {
      Tell(false, "The screenshot could not be saved in " + dir_.string());
      return false;
    }
    // What the share sheet would have posted with the picture, beside it.
    const std::string text = title + "\n" + message + "\n";
    const std::filesystem::path textFile = dir_ / (name + ".txt");
    services::WriteNewFile(textFile,
                           std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    last_ = file;
    Log("share: \"", services::OneLine(title), "\" \"", services::OneLine(message), "\" -> ",
        file.string());
    Tell(true, "Screenshot saved to " + file.string());
    return true;
  }
  Log("share: refused: no free file name for ", stamp);
  Tell(false, "The screenshot could not be saved in " + dir_.string());
  return false;
}

bool LocalShare::IsPermitted(const std::string& /*permission*/) const { return true; }

// The answer is given before this call returns.
void LocalShare::RequestPermission(const std::string& /*permission*/, PermissionDone done) {
  if (done) done(PermissionResult::Granted);
}

}  // namespace eng
