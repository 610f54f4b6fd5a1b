/*
 * Gives each video result a fixed lowercase word, and "unknown" for a value outside the enum.
 */
#include "platform/services/Ads.h"

namespace eng {

const char* ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "failed";
    case ShowResult::Skipped:
      return "skipped";
    case ShowResult::Finished:
      return "finished";
  }
  return "unknown";
}

}  // namespace eng
