#pragma once
// FieldReader: JSON values into reflected fields, checked against their TypeDesc. References,
// persistent listeners and assets are handed to the Context, which resolves them once the
// whole file's objects exist. Every problem throws LoadError naming the field.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/serialization/AssetKind.h"
#include "platform/serialization/LoadError.h"
#include "platform/serialization/TypeDesc.h"

namespace engine {

class FieldReader {
 public:
  class Context {
   public:
    virtual ~Context() = default;
    /// `ref` is to point at the object (or template) found by `path`, typed by `type`.
    virtual void DeferRef(RefBase& ref, const TypeDesc& type, std::string path,
                          std::string field) = 0;
    /// `call.target` is to become the component of the object at `path` with `call.method`.
    virtual void DeferCall(PersistentCall& call, std::string path, std::string component,
                           std::string field) = 0;
    /// Sets the asset field at `value` from `text` ("material:Name" or a bare name); throws.
    virtual void LoadAsset(const AssetKind& kind, void* value, const std::string& text,
                           const std::string& field) = 0;
    /// The layer called `name`, or -1 (default: the program's layer names).
    virtual int LayerNamed(const std::string& name);
  };

  explicit FieldReader(Context& context) : context_(context) {}

  /// Reads `json` into `value` of `type`; `field` names it in messages.
  void Read(const nlohmann::json& json, const TypeDesc& type, void* value,
            const std::string& field);
  /// Reads an object of fields by name into `owner`; unknown names fail. `prefix` is
  /// "Component" or "Component.record".
  void ReadFields(const nlohmann::json& fields, const RecordDesc& record, void* owner,
                  const std::string& prefix);

 private:
  void ReadNumber(const nlohmann::json& json, const TypeDesc& type, void* value,
                  const std::string& field);
  void ReadEnum(const nlohmann::json& json, const TypeDesc& type, void* value,
                const std::string& field);
  void ReadFlags(const nlohmann::json& json, const TypeDesc& type, void* value,
                 const std::string& field);
  void ReadLayerMask(const nlohmann::json& json, const TypeDesc& type, void* value,
                     const std::string& field);
  void ReadFloats(const nlohmann::json& json, float* out, size_t minCount, size_t maxCount,
                  const std::string& field, const char* what);
  void ReadList(const nlohmann::json& json, const TypeDesc& type, void* value,
                const std::string& field);
  void ReadRef(const nlohmann::json& json, const TypeDesc& type, void* value,
               const std::string& field);
  void ReadEvent(const nlohmann::json& json, const TypeDesc& type, void* value,
                 const std::string& field);

  Context& context_;
};

/// A short quote of a JSON value for messages.
std::string QuoteJson(const nlohmann::json& json);

}  // namespace engine
