/*
 * Keeps static values from leaking between tests by storing them as JSON and reading them back. A
 * gtest listener, added during static initialisation, takes the snapshot when the first test
 * starts, then restores it at the start of each test, the first included. FieldWriter fills the
 * shared snapshot map and FieldReader reads from it. A static registered after the snapshot is not
 * in the map, so it is not restored.
 */
#include "support/ClassWide.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/Session.h"
#include "platform/serialization/FieldReader.h"
#include "platform/serialization/FieldWriter.h"
#include "platform/serialization/StaticValues.h"

namespace support {

namespace {
using engine::FieldKind;

/// A snapshot holds no references to objects (none exist before the first test) and no
/// assets: what reading it back may meet is a null reference at most.
class NoObjects final : public engine::FieldReader::Context {
 public:
  void DeferRef(engine::RefBase&, const engine::TypeDesc&, std::string path,
                std::string field) override {
    throw std::logic_error(field + " held " + path + " before the first test");
  }
  void DeferCall(engine::PersistentCall&, std::string path, std::string,
                 std::string field) override {
    throw std::logic_error(field + " called " + path + " before the first test");
  }
  void LoadAsset(const engine::AssetKind&, void*, const std::string& text,
                 const std::string& field) override {
    throw std::logic_error(field + " held the asset " + text + " before the first test");
  }
};

// A function-local static is built on first use, so it does not depend on the order in which
// source files initialise their globals.
std::map<std::string, nlohmann::json>& Snapshot() {
  static std::map<std::string, nlohmann::json> values;
  return values;
}

/// Class-wide events keep their listeners' owners' checks; only values are put back.
bool Restorable(const engine::TypeDesc& type) { return type.kind != FieldKind::Event; }

void Take() {
  // Registration has to come first, because the loop sees only statics that are already
  // registered.
  marchline::RegisterAllComponents();
  for (const auto& [name, entry] : engine::StaticValues::All())
    if (Restorable(*entry.type))
      Snapshot()[name] = engine::FieldWriter::Write(*entry.type, entry.value);
}

class ResetBeforeEachTest final : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    // The initialiser of a local static runs once, so Take runs at the first test and is skipped
    // afterwards. The comma expression just supplies a value to store.
    static const bool taken = (Take(), true);
    (void)taken;
    ResetClassWideValues();
  }
};

// This initialiser runs before main starts the tests. gtest takes ownership of the appended
// listener, so nothing here deletes it.
const bool kListening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
  return true;
}();
}  // namespace

void ResetClassWideValues() {
  NoObjects context;
  engine::FieldReader reader(context);
  const auto& all = engine::StaticValues::All();
  for (const auto& [name, value] : Snapshot()) {
    auto it = all.find(name);
    // The value is written in place, through the address held by the registry.
    if (it != all.end()) reader.Read(value, *it->second.type, it->second.value, name);
  }
}

}  // namespace support
