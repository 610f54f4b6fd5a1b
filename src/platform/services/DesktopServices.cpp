/*
 * Assembles the file-backed and network services into one Services value; audio and urls stay
 * null.
 */
#include "platform/services/DesktopServices.h"

#include <memory>

#include "platform/services/CurlHttpClient.h"
#include "platform/services/FileStore.h"
#include "platform/services/JsonLinesAnalytics.h"

namespace eng {

Services MakeDesktopServices(const std::filesystem::path& dataDir) {
  // An empty folder must stay an empty path: joined with a name it would become a relative path,
  // and the files would land in the working directory.
  const auto inData = [&dataDir](const char* name) {
    return dataDir.empty() ? std::filesystem::path() : dataDir / name;
  };
  Services services;
  services.store = std::make_unique<FileStore>(inData(kStoreFileName));
  services.http = std::make_unique<CurlHttpClient>();
  services.analytics = std::make_unique<JsonLinesAnalytics>(inData(kAnalyticsFileName));
  return services;
}

}  // namespace eng
