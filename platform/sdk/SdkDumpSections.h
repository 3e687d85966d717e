#pragma once
// Registers the "ads" and "analytics" sections of state dumps (see DumpSections.h).

namespace engine::sdk {

/// Safe to call more than once.
void RegisterSdkDumpSections();

}  // namespace engine::sdk
