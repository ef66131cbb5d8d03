// When the browser build copies the saved game to the browser's persistent storage. The store
// commits every frame that wrote into an in-memory file system; copying it to IndexedDB costs
// far more, so copies are coalesced: after a frame that committed, a copy starts at once when
// the last one is 2 s old or more, else as soon as it is. A crash of the browser therefore
// loses at most the last 2 s of progress. Hiding or closing the page copies at once (the
// page's own listeners). Plain logic, no browser calls: the desktop tests run it.
#pragma once

#include <cstdint>

namespace zv::web {

class SaveSyncSchedule {
 public:
  static constexpr double kMinInterval = 2.0;  // seconds between two copies

  // After each frame: `commits` is the store's commit count, `now` seconds on any steady
  // clock. True when a copy is to start now.
  bool AfterFrame(uint64_t commits, double now);
  // A copy started elsewhere (the page hidden): everything committed so far is in it.
  void CopiedElsewhere(uint64_t commits, double now);
  bool pending() const { return copied_commits_ != seen_commits_; }

 private:
  uint64_t copied_commits_ = 0;
  uint64_t seen_commits_ = 0;
  double last_copy_ = -kMinInterval;
};

}  // namespace zv::web
