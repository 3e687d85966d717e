#pragma once
// AssetRecord: reading one asset record of assets.json ({"shader": ..., "color": [...]}) with
// messages that name the field. Used by Material, Mesh and AudioClip FromRecord.
//
// Assets loaded by name are shared: the same name with the same record gives the same object
// (Cached), so renderers that name "material:Red" share one Material, as the scene intends.
// The cache lives for the process, like loaded assets on a device: a change made to a shared
// material at run time is still there after a scene reload.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/serialization/AssetKind.h"

namespace engine {

class AssetRecord {
 public:
  /// A bad record; the message starts with the field's path inside the record.
  struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  /// Between `lo` and `hi` numbers.
  static std::vector<float> Numbers(const nlohmann::json& v, const std::string& where, size_t lo,
                                    size_t hi);
  static Color ToColor(const std::vector<float>& n);
  /// `v` itself, when it is an object.
  static const nlohmann::json& Object(const nlohmann::json& v, const std::string& where);
  /// The text under `key` (required).
  static std::string Text(const nlohmann::json& record, const char* key, const std::string& where);
  /// The number under `key`, or `fallback` when absent.
  static float Number(const nlohmann::json& record, const char* key, float fallback,
                      const std::string& where);

  /// Runs `make`, turning an Error into `error` and an empty result.
  template <class T>
  static std::shared_ptr<T> Catch(std::string& error,
                                  const std::function<std::shared_ptr<T>()>& make) {
    try {
      return make();
    } catch (const Error& e) {
      error = e.what();
      return nullptr;
    }
  }

  /// The asset made earlier for `section`/`name` with an equal record, else `make()` (kept).
  /// From any thread (a scene may be read on a loader thread while the frame runs).
  template <class T>
  static std::shared_ptr<T> Cached(const std::string& section, const std::string& name,
                                   const nlohmann::json& record,
                                   const std::function<std::shared_ptr<T>()>& make) {
    std::lock_guard lock(CacheMutex());
    auto& slot = CacheSlot(section + "\n" + name, record);
    if (auto hit = std::static_pointer_cast<T>(slot)) return hit;
    auto made = make();
    if (made) slot = made;
    return made;
  }

  /// Forgets every cached asset (tests that must not see another test's changes).
  static void ClearCache();

  template <class T>
  using Reader = std::shared_ptr<T> (*)(const std::string&, const nlohmann::json&, std::string&);

  /// The asset kind of a shared_ptr<T> field: "prefix:Name" loads through `read` (Cached),
  /// dumps as "prefix:" + nameOf(asset), JSON null empties it.
  template <class T>
  static AssetKind MakeKind(std::string prefix, std::string section, Reader<T> read,
                            std::string (*nameOf)(const T&)) {
    using Ptr = std::shared_ptr<T>;
    AssetKind k;
    k.prefix = prefix;
    k.section = std::move(section);
    k.load = [read](void* value, const std::string& sec, const std::string& name,
                    const nlohmann::json& record, std::string& error) {
      auto made = Cached<T>(sec, name, record, [&] { return read(name, record, error); });
      *static_cast<Ptr*>(value) = made;
      return made != nullptr;
    };
    k.clear = [](void* value) { static_cast<Ptr*>(value)->reset(); };
    k.name = [prefix, nameOf](const void* value) {
      const Ptr& a = *static_cast<const Ptr*>(value);
      return a ? prefix + ":" + nameOf(*a) : std::string();
    };
    return k;
  }

 private:
  /// The assets made for one section and name, each with the record it was made from.
  struct Made {
    nlohmann::json record;
    std::shared_ptr<void> asset;
  };
  static std::map<std::string, std::vector<Made>>& Cache();
  /// Guards Cache; recursive, as one asset's make may ask for another.
  static std::recursive_mutex& CacheMutex();
  /// The slot of `key`'s asset made from a record equal to `record` (compared as values, not
  /// as printed text: every renderer naming a material asks, so this stays cheap).
  static std::shared_ptr<void>& CacheSlot(const std::string& key, const nlohmann::json& record);
};

}  // namespace engine
