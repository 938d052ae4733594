// The routine scheduler: where each waiting routine is parked and when it resumes.
#include "engine/runtime/internal.h"

namespace eng {

namespace {
// Parks suspended routines by what they wait for and resumes them from the frame loop. Each
// await_suspend stores the coroutine handle with its shared RoutineCtl, and both later go through
// detail::ResumeRoutine. A routine that finishes or is stopped ends in Complete, which frees its
// frames and moves its waiters to ready. Stopping does not search the queues: leftover entries are
// skipped by the flags in the control block they keep alive.
Engine::Impl& Impl() { return EngineAccess::Impl(); }

std::shared_ptr<detail::RoutineCtl> CtlOf(Routine::Handle h) {
  return h.promise().ctl->shared_from_this();
}

// Frees the frames, detaches from the owner and wakes whoever awaited this routine.
void Complete(detail::RoutineCtl& ctl) {
  // DetachRoutine drops the owner's reference, which may be the last one besides this.
  auto keep = ctl.shared_from_this();
  ctl.root = Routine{};
  DetachRoutine(ctl);
  auto waiters = std::move(ctl.waiters);
  if (!Engine::Exists()) return;
  for (auto& w : waiters) Impl().ready.push_back(FrameEntry{-1, std::move(w.first), w.second});
}
}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // A nested routine passes control straight to the one awaiting it. An outermost one just sets
  // its flag, and ResumeRoutine frees the frame once h.resume() has returned.
  if (p.continuation) return p.continuation;
  if (p.ctl) p.ctl->finished = true;
  return std::noop_coroutine();
}

void detail::ResumeRoutine(const std::shared_ptr<RoutineCtl>& ctl, std::coroutine_handle<> h) {
  if (ctl->stopped || ctl->finished) return;
  // While the count is above zero, Complete is put off, because a frame must not be freed while it
  // executes. A routine that stops itself therefore runs on to its next suspension.
  ++ctl->running;
  h.resume();
  --ctl->running;
  if (ctl->running == 0 && (ctl->finished || ctl->stopped)) Complete(*ctl);
}

void detail::StopRoutineCtl(RoutineCtl& ctl) {
  if (ctl.finished || ctl.stopped) {
    if (ctl.running == 0 && ctl.root.valid()) Complete(ctl);
    return;
  }
  ctl.stopped = true;
  if (ctl.running == 0) Complete(ctl);  // else completed when its current step returns
}

bool RoutineHandle::IsRunning() const {
  auto c = ctl_.lock();
  return c && !c->finished && !c->stopped;
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
  auto other = ctl_.lock();
  other->waiters.emplace_back(CtlOf(h), h);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto& impl = Impl();
  // Zero or less acts like NextFrame instead of expiring in this frame's own timer drain.
  if (seconds <= 0.0f) {
    impl.nextFrame.push_back(FrameEntry{impl.frameCount, CtlOf(h), h});
    return;
  }
  // timerSeq makes timers due at the same time resume in the order they were parked.
  impl.gameTimers.push(TimerEntry{impl.time + seconds, impl.timerSeq++, CtlOf(h), h});
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  auto& impl = Impl();
  if (seconds <= 0.0f) {
    impl.nextFrame.push_back(FrameEntry{impl.frameCount, CtlOf(h), h});
    return;
  }
  impl.realTimers.push(TimerEntry{impl.unscaledTime + seconds, impl.timerSeq++, CtlOf(h), h});
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto& impl = Impl();
  impl.nextFrame.push_back(FrameEntry{impl.frameCount, CtlOf(h), h});
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
  auto& impl = Impl();
  impl.endOfFrame.push_back(FrameEntry{impl.frameCount, CtlOf(h), h});
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  auto& impl = Impl();
  impl.conditions.push_back(ConditionEntry{impl.frameCount, CtlOf(h), h, condition});
}

namespace {
bool Alive(const std::shared_ptr<detail::RoutineCtl>& c) { return !c->stopped && !c->finished; }

void DrainTimers(std::priority_queue<TimerEntry, std::vector<TimerEntry>, std::greater<>>& q,
                 double now) {
  while (!q.empty() && q.top().until <= now) {
    // Taken off before resuming, since the routine may push a new timer onto this queue.
    TimerEntry e = q.top();
    q.pop();
    detail::ResumeRoutine(e.ctl, e.h);
  }
}
}  // namespace

void Engine::Impl::ResumeRoutines() {
  const int64_t f = frameCount;
  {
    // Entries parked during this frame wait for the next one.
    std::vector<FrameEntry> list, due;
    list.swap(nextFrame);
    for (auto& e : list) {
      if (!Alive(e.ctl)) continue;
      if (e.frame < f)
        due.push_back(std::move(e));
      else
        nextFrame.push_back(std::move(e));
    }
    for (auto& e : due) detail::ResumeRoutine(e.ctl, e.h);
  }
  DrainTimers(gameTimers, time);
  DrainTimers(realTimers, unscaledTime);
  if (!conditions.empty()) {
    std::vector<ConditionEntry> list;
    list.swap(conditions);
    std::vector<ConditionEntry> keep;
    for (auto& e : list) {
      if (!Alive(e.ctl)) continue;
      // The condition is not asked in the frame in which it was parked.
      if (e.frame < f && e.condition()) {
        detail::ResumeRoutine(e.ctl, e.h);
      } else {
        keep.push_back(std::move(e));
      }
    }
    // Waits added by routines resumed above went into the emptied member; they join the ones kept.
    for (auto& e : conditions) keep.push_back(std::move(e));
    conditions = std::move(keep);
  }
  // A resumed waiter may finish and wake its own waiters, which then also go on in this frame.
  while (!ready.empty()) {
    std::vector<FrameEntry> list;
    list.swap(ready);
    for (auto& e : list) detail::ResumeRoutine(e.ctl, e.h);
  }
}

void Engine::Impl::ResumeEndOfFrame() {
  std::vector<FrameEntry> list;
  // A routine that awaits EndOfFrame again lands in the emptied member and waits for the next
  // frame.
  list.swap(endOfFrame);
  for (auto& e : list) detail::ResumeRoutine(e.ctl, e.h);
}

}  // namespace eng
