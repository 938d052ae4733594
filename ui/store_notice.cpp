#include "ui/store_notice.h"

#include <string>

#include "platform/prefs.h"
#include "ui/pop_up.h"

void StoreNotice::Update() {
  const double now = eng::Time::unscaledTime();
  if (now < nextCheck_) return;
  nextCheck_ = now + kCheckEvery;
  PopUp* popUp = PopUp::Instance.get();
  // Taken only when it can be shown, so a message waits for the pop-up instead of replacing one.
  if (!popUp || popUp->IsOpen()) return;
  const std::string notice = eng::Prefs::Store().TakeNotice();
  if (!notice.empty()) popUp->Open("", notice, "Ok", "", false, {}, {});
}
