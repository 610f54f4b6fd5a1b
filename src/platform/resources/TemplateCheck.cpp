/*
 * Loads each template under a folder and builds it once in a throwaway engine, gathering all
 * errors into one report. Loading catches faults in the file itself, and instantiating then
 * exercises the binding of a real copy. A failing template is recorded and the loop carries on.
 */
#include "platform/resources/TemplateCheck.h"

#include <algorithm>
#include <filesystem>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Instantiate.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

namespace eng {

namespace {

// Resource paths (no extension) of every .json file below `folder`, sorted.
std::vector<std::string> FindTemplates(const std::string& root, const std::string& folder,
                                       std::vector<AssetError>& errors) {
  namespace fs = std::filesystem;
  std::vector<std::string> found;
  std::error_code error;
  const fs::path base = fs::path(root) / folder;
  // A folder that does not exist gives an empty list, not an error.
  if (!fs::is_directory(base, error)) return found;
  // The error_code overloads keep a listing failure from throwing. It ends the loop and is
  // reported below, along with the templates found so far.
  for (fs::recursive_directory_iterator it(base, error), end; !error && it != end;
       it.increment(error)) {
    if (!it->is_regular_file(error) || it->path().extension() != ".json") continue;
    std::string relative = fs::relative(it->path(), root, error).generic_string();
    // Drops the five characters of ".json": "Prefabs/Missions/Mission1.json" becomes
    // "Prefabs/Missions/Mission1", the form LoadTemplate takes.
    relative.resize(relative.size() - 5);
    found.push_back(std::move(relative));
  }
  if (error)
    errors.push_back({folder, "", std::string("cannot list the folder: ") + error.message()});
  // Directory iteration has no fixed order, so sorting keeps reports comparable between machines.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

TemplateCheckReport CheckTemplates(Resources& resources, const std::string& folder) {
  TemplateCheckReport report;
  // An assignment, so it must come before the steps that append.
  report.errors = resources.Sprites().Errors();
  for (const std::string& message : resources.Registry().Errors()) {
    report.errors.push_back({"component registry", "", message});
  }
  report.templates = FindTemplates(resources.Root(), folder, report.errors);

  // Bound under an inactive node: no component of a checked template ever runs.
  Engine scratch;
  Node* parking = scratch.GetScene().Root().CreateChild("TemplateCheck");
  parking->SetActive(false);
  for (const std::string& path : report.templates) {
    const Template* loaded = resources.LoadTemplate(path);
    if (loaded == nullptr) {
      const std::vector<AssetError>& errors = resources.TemplateErrors(path);
      report.errors.insert(report.errors.end(), errors.begin(), errors.end());
      continue;
    }
    // A separate list for each template, so that LogAssetErrors does not log earlier errors again.
    std::vector<AssetError> errors;
    Node* copy =
        InstantiateTemplate(*loaded, *parking, resources.Registry(), resources.Sprites(), errors);
    LogAssetErrors(errors);
    report.errors.insert(report.errors.end(), errors.begin(), errors.end());
    if (copy != nullptr) copy->Destroy();
  }
  scratch.GetScene().FlushDestroyed();
  Log::Info(std::string("Template check: ") + std::to_string(report.templates.size()) +
            " templates, " + std::to_string(report.errors.size()) + " errors");
  return report;
}

}  // namespace eng
