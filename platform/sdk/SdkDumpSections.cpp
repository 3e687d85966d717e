/*
 * Adds both sections by name; a repeated call replaces them with the same writers.
 */
#include "platform/sdk/SdkDumpSections.h"

#include "platform/sdk/Ads.h"
#include "platform/sdk/Analytics.h"

namespace engine::sdk {

void RegisterSdkDumpSections() {
  Ads::RegisterDumpSection();
  Analytics::RegisterDumpSection();
}

}  // namespace engine::sdk
