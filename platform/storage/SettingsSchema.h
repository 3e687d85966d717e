#pragma once
// The shape of a settings file: its mark and its one table (SettingsStore).

namespace engine::settings {

// "MLST" in the header marks a Marchline settings file; anything else with tables is foreign.
constexpr int kApplicationId = 0x4D4C5354;
#define MARCHLINE_SETTINGS_TABLE \
  " settings ( key TEXT PRIMARY KEY NOT NULL, ivalue INTEGER, svalue TEXT) WITHOUT ROWID"
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS" MARCHLINE_SETTINGS_TABLE;
// The table as SQLite keeps its definition: a file of ours with another "settings" table
// (another version, or damage) could not take our writes, so it is not trusted.
constexpr const char* kTableSql = "CREATE TABLE" MARCHLINE_SETTINGS_TABLE;
#undef MARCHLINE_SETTINGS_TABLE

}  // namespace engine::settings
