/*
 * Checks JSON values field by field and throws Error on the first bad one, which Catch turns into
 * a message and an empty result. It also holds the process-wide asset cache: Cached takes
 * CacheMutex, finds a slot by key and equal record, and fills it when it is empty.
 */
#include "platform/render/AssetRecord.h"

namespace engine {

std::vector<float> AssetRecord::Numbers(const nlohmann::json& v, const std::string& where,
                                        size_t lo, size_t hi) {
  if (!v.is_array() || v.size() < lo || v.size() > hi)
    throw Error(where + ": expected " + std::to_string(lo) +
                (lo == hi ? "" : " or " + std::to_string(hi)) + " numbers");
  std::vector<float> out;
  for (const auto& n : v) {
    if (!n.is_number()) throw Error(where + ": expected numbers");
    out.push_back(n.get<float>());
  }
  return out;
}

Color AssetRecord::ToColor(const std::vector<float>& n) {
  // Needs at least three numbers, which the caller must have checked; a missing fourth gives alpha
  // 1.
  return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
}

const nlohmann::json& AssetRecord::Object(const nlohmann::json& v, const std::string& where) {
  if (!v.is_object()) throw Error(where + ": expected an object");
  return v;
}

std::string AssetRecord::Text(const nlohmann::json& record, const char* key,
                              const std::string& where) {
  auto it = record.find(key);
  // The key is joined straight to `where`, so `where` must bring its own separator.
  if (it == record.end() || !it->is_string()) throw Error(where + key + ": expected a text");
  return it->get<std::string>();
}

float AssetRecord::Number(const nlohmann::json& record, const char* key, float fallback,
                          const std::string& where) {
  auto it = record.find(key);
  // Only an absent key gives the fallback; a JSON null counts as present and throws.
  if (it == record.end()) return fallback;
  if (!it->is_number()) throw Error(where + key + ": expected a number");
  return it->get<float>();
}

std::map<std::string, std::vector<AssetRecord::Made>>& AssetRecord::Cache() {
  static std::map<std::string, std::vector<Made>> cache;
  return cache;
}

std::shared_ptr<void>& AssetRecord::CacheSlot(const std::string& key,
                                              const nlohmann::json& record) {
  std::vector<Made>& made = Cache()[key];
  for (Made& m : made)
    if (m.record == record) return m.asset;
  // The new slot is null, which Cached takes as a miss, so a failed make is tried again next time.
  return made.emplace_back(Made{record, nullptr}).asset;
}

std::recursive_mutex& AssetRecord::CacheMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

void AssetRecord::ClearCache() {
  std::lock_guard lock(CacheMutex());
  Cache().clear();
}

}  // namespace engine
