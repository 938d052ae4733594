/*
 * Splits a parsed script into settings, stored values and commands, then plays the commands frame
 * by frame against a session. The stored values have to be written before Play starts, because it
 * reads the stored progress and loads the scene at once. Inside Play the frame commands become a
 * schedule of lengths, and the input commands go to the scripted input that the autopilot, when
 * on, also drives.
 */
#include "app/sim/play.h"

#include <optional>

#include "app/sim/autopilot.h"
#include "app/sim/scripted_input.h"
#include "app/sim/session.h"
#include "platform/prefs.h"

namespace sim {

namespace {

// The frame lengths of a recorded game, in order; then frames of the default length.
class FrameSchedule {
 public:
  void Add(double seconds, int64_t count) { runs_.push_back({seconds, count}); }
  bool empty() const { return runs_.empty(); }
  bool done() const { return next_ >= runs_.size(); }
  // Hands out one frame length per call: a run of 0.02 with count 3 gives 0.02 three times, then
  // the next run begins. Once the runs are used up it returns the fallback.
  double Next(double fallback) {
    if (next_ >= runs_.size()) return fallback;
    const double dt = runs_[next_].seconds;
    if (++used_ >= runs_[next_].count) {
      ++next_;
      used_ = 0;
    }
    return dt;
  }

 private:
  struct Run {
    double seconds;
    int64_t count;
  };
  std::vector<Run> runs_;
  size_t next_ = 0;
  int64_t used_ = 0;
};

}  // namespace

std::vector<PrefValue> TakeScript(std::vector<Command> script, const Options& options,
                                  PlaySetup& setup) {
  std::vector<PrefValue> prefs;
  bool frames = false;
  for (Command& c : script) {
    switch (c.kind) {
      case CommandKind::Seed:
        if (!options.seedGiven) setup.seed = c.seed;
        break;
      case CommandKind::Screen:
        if (!options.sizeGiven) {
          setup.width = c.width;
          setup.height = c.height;
        }
        break;
      case CommandKind::Pref:
        prefs.push_back(std::move(c.pref));
        break;
      case CommandKind::Frames:
        frames = true;
        // Frame commands stay among the others, since Play builds its schedule from them.
        setup.commands.push_back(std::move(c));
        break;
      default:
        setup.commands.push_back(std::move(c));
    }
  }
  setup.toTheEnd = frames && !options.secondsGiven;
  return prefs;
}

void StorePrefs(const std::vector<PrefValue>& prefs) {
  // Lives until the function returns, so its scope spans every write in the loop.
  eng::PrefTransaction together;
  for (const PrefValue& p : prefs) {
    if (p.text) {
      eng::Prefs::SetString(p.key, p.textValue);
    } else {
      eng::Prefs::SetInt(p.key, p.number);
    }
  }
}

Report Play(const PlaySetup& setup) {
  FrameSchedule schedule;
  std::vector<Command> input;
  for (const Command& c : setup.commands) {
    if (c.kind == CommandKind::Frames) {
      schedule.Add(c.frameSeconds, c.frameCount);
    } else if (c.kind != CommandKind::Seed && c.kind != CommandKind::Pref &&
               c.kind != CommandKind::Screen) {
      input.push_back(c);
    }
  }
  Session session(setup.seed, setup.fps, setup.width, setup.height);
  ScriptedInput scripted(std::move(input));
  scripted.onPointer = setup.onPointer;
  // The autopilot is given the scripted input by reference, so it is declared after it and
  // destroyed before it.
  std::optional<Autopilot> autopilot;
  if (setup.autopilot) autopilot.emplace(scripted, setup.seed);
  session.ClearFrameTimes();
  // Read before the scene loads, because starting a game can itself change the store.
  const StoredProgress atStart = ReadStoredProgress();
  session.LoadScene0();
  std::vector<TimelinePoint> timeline;
  double nextMinute = 60.0;
  const double defaultFrame = 1.0 / setup.fps;
  // An empty schedule counts as done from the start and would play no frame, so such a run falls
  // back to its seconds.
  const bool toTheEnd = setup.toTheEnd && !schedule.empty();
  while (toTheEnd ? !schedule.done() : session.seconds() < setup.seconds - 1e-9) {
    const float dt = static_cast<float>(schedule.Next(defaultFrame));
    session.runner().SetFrameSeconds(dt);
    // The autopilot acts first, so that what it asks for goes out with the scripted input of this
    // same frame.
    if (autopilot) autopilot->BeforeFrame(session.seconds());
    scripted.BeforeFrame(session.seconds());
    if (setup.beforeFrame) setup.beforeFrame(session, dt);
    session.Step();
    if (session.seconds() >= nextMinute - 1e-9) {
      timeline.push_back(PointOf(Collect(session)));
      // Moves on from the mark, not from the frame's time: an entry taken at 60.01 s still leaves
      // the next at 120.
      nextMinute += 60.0;
    }
  }
  Report report = Collect(session);
  report.timeline = std::move(timeline);
  report.storedAtStart = atStart;
  report.storedAtEnd = ReadStoredProgress();
  return report;
}

}  // namespace sim
