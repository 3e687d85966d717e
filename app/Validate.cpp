/*
 * Checks one scene or prefab file: a load error ends the check at once, while empty references and
 * set-up faults are all listed before a closing count.
 */
#include "app/Validate.h"

#include <iostream>

#include "app/Cli.h"
#include "app/ScenarioRunner.h"
#include "platform/serialization/SceneLoader.h"

namespace marchline {

int ValidateFile(const std::string& path) {
  RegisterAllComponents();
  engine::LoadResult r = engine::SceneLoader::Validate(path);
  if (!r.ok()) {
    std::cerr << r.error << "\n";
    return kExitBadInput;
  }
  for (const std::string& line : r.emptyReferences) std::cerr << line << "\n";
  for (const std::string& line : r.setupFaults) std::cerr << line << "\n";
  // An entry in either list fails the file, even though it loaded.
  if (!r.emptyReferences.empty() || !r.setupFaults.empty()) {
    std::cerr << path << ": " << r.emptyReferences.size() << " empty reference(s), "
              << r.setupFaults.size() << " set-up fault(s)\n";
    return kExitBadInput;
  }
  std::cout << path << ": ok\n";
  return kExitOk;
}

}  // namespace marchline
