#pragma once

#include <string>
#include <vector>

namespace engine {

/// Loads every asset under the resource root and reports what does not load: each JSON file (templates are also
/// instantiated, under an inactive holder so no component wakes; data assets are read into their class), XML file,
/// image and text. Errors logged meanwhile count too. Needs a running engine and a type registry.
class AssetAudit {
 public:
  struct Report {
    int templates = 0;
    int dataAssets = 0;
    int jsonFiles = 0;
    int xmlFiles = 0;
    int textures = 0;
    int texts = 0;
    /// One line per problem, naming the file.
    std::vector<std::string> errors;
    /// With `skipUnknownClasses`: the files naming classes the registry lacks, one line each.
    std::vector<std::string> skipped;
  };

  /// A JSON file under this folder must be a data asset or a template (its "$type" says which).
  static constexpr const char* configFolder = "Configs";

  /// `skipUnknownClasses` lists files that name classes the registry lacks under `skipped` instead of `errors`: for a
  /// registry that holds only some layers' classes. The program's full registry leaves it false.
  static Report CheckAll(bool skipUnknownClasses = false);
};

}  // namespace engine
