// The services a windowed run keeps in the player's data folder or fetches from the
// network; the backend adds audio and the URL opener.
#pragma once

#include <filesystem>

#include "platform/services/Services.h"

namespace eng {

// File names inside the data folder.
inline constexpr const char* kStoreFileName = "store.json";
inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

// Store, HTTP and usage statistics over `dataDir`. An empty `dataDir` (no data folder could
// be made, already logged) keeps the store in memory and drops usage events.
Services MakeDesktopServices(const std::filesystem::path& dataDir);

}  // namespace eng
