// Sharing from the running game: the share button saves a picture of the frame on screen (not a
// blank one) and the message under screenshots/, and the toast says where.
#include <gtest/gtest.h>
#include <stdlib.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/prefs/memory_prefs.h"
#include "engine/services/local_services.h"
#include "game_fixture.h"
#include "platform/ui.h"
#include "services/share_toast.h"
#include "services/social_service.h"
#include "tests/support/game_scope.h"
#include "ui/ui_button.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary directory, with LocalServices built over it before the game
// starts, so whatever a share writes can be found and counted there. Teardown undoes this in
// reverse: game, services, then the directory.
class ShareTest : public rt::GameRenderTest {
 protected:
  void SetUp() override {
    GameRenderTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so the failure has to be
    // checked here before going on.
    if (HasFatalFailure()) return;
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string.
    std::string pattern = (fs::temp_directory_path() / "gs-share-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    services_ = std::make_unique<eng::LocalServices>(dir_);
    StartGame();
  }
  void TearDown() override {
    StopGame();
    services_.reset();
    // With an error_code, remove_all reports a failed cleanup through `ec` instead of throwing out
    // of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A press and release on the centre of a shown button's face.
  void Tap(eng::GameObject& button) {
    eng::Canvas::ForceUpdateCanvases();
    eng::Transform* face = button.transform().Find("Face");
    ASSERT_NE(face, nullptr);
    const eng::Vec3 p = face->position();
    eng::EventSystem::current()->PointerDown(-1, eng::Vec2(p.x, p.y));
    eng::EventSystem::current()->PointerUp(-1, eng::Vec2(p.x, p.y));
  }

  fs::path dir_;
  eng::MemoryPrefs store_;
  // Takes store_ by name, so it must stay declared after it; members are destroyed in reverse
  // order, so the scope goes first.
  gstest::GameScope scope_{store_};
  std::unique_ptr<eng::LocalServices> services_;
};

TEST_F(ShareTest, TheShareButtonSavesAPictureOfTheScreenAndSaysWhere) {
  game_->Run(1.0);
  UIButton::Play();  // the share button is on the play screen
  game_->Run(0.1);
  eng::GameObject* button = game_->engine().scene().Find("Share");
  ASSERT_NE(button, nullptr);
  Tap(*button);
  game_->Run(0.1);

  // Directory order is unspecified, so files are sorted by extension; anything that isn't .png
  // counts as a text, and a stray file fails the size checks.
  std::vector<fs::path> pictures, texts;
  for (const auto& e : fs::directory_iterator(dir_ / "screenshots"))
    (e.path().extension() == ".png" ? pictures : texts).push_back(e.path());
  ASSERT_EQ(pictures.size(), 1u);
  ASSERT_EQ(texts.size(), 1u);

  int w = 0, h = 0, channels = 0;
  // Asking for 3 channels makes the buffer tightly packed RGB whatever the file holds, which the i
  // * 3 indexing below relies on.
  unsigned char* px = stbi_load(pictures[0].c_str(), &w, &h, &channels, 3);
  ASSERT_NE(px, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, window_->drawableWidth());
  EXPECT_EQ(h, window_->drawableHeight());
  // Every seventh pixel is packed into one number, so (255, 128, 0) becomes 0xFF8000; a
  // single-colour picture would leave just one entry in the set.
  std::set<uint32_t> colours;
  for (int i = 0; i < w * h; i += 7)
    colours.insert(uint32_t{px[i * 3]} << 16 | uint32_t{px[i * 3 + 1]} << 8 | px[i * 3 + 2]);
  stbi_image_free(px);
  EXPECT_GT(colours.size(), 200u) << "the picture is blank";

  std::ifstream in(texts[0]);
  std::string title, message;
  std::getline(in, title);
  std::getline(in, message);
  EXPECT_EQ(title, SocialService::kShareTitle);
  EXPECT_EQ(message, SocialService::kShareMessage);

  ShareToast* toast = ShareToast::Instance.get();
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->shown());
  EXPECT_NE(toast->text->text().find(pictures[0].string()), std::string::npos);
}

}  // namespace
