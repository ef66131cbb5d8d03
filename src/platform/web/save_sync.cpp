/*
 * Decides after each frame whether a copy is due, from the commit counts and the time since the
 * last copy.
 */
#include "platform/web/save_sync.h"

namespace zv::web {

bool SaveSyncSchedule::AfterFrame(uint64_t commits, double now) {
  seen_commits_ = commits;
  if (!pending() || now - last_copy_ < kMinInterval) return false;
  CopiedElsewhere(commits, now);
  return true;
}

void SaveSyncSchedule::CopiedElsewhere(uint64_t commits, double now) {
  seen_commits_ = copied_commits_ = commits;
  last_copy_ = now;
}

}  // namespace zv::web
