#pragma once
// ObjectPath: object paths as scene files and dumps write them.
//   "/A/B"     from the scene root (in a prefab: from the prefab's root object)
//   "./Child"  below the object holding the field; "../Sibling" beside it; "." and ".." alone
//   "A/B"      (no prefix) is read as "/A/B"
// Templates are shown as "prefab:Root/Child".
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class ObjectPath {
 public:
  /// The path of `go` from its root: "/A/B", or "prefab:A/B" inside a template.
  static std::string Of(const GameObject& go);
  /// Follows `path` from `holder`. `roots` are the top-level objects "/" starts from;
  /// `prefabRoot`, when set, is the single root of a prefab file ("/" is that object, and
  /// "/X" is its child X or, when it is called X, the root itself). nullptr if nothing is
  /// there.
  static GameObject* Resolve(std::string_view path, GameObject* holder,
                             const std::vector<Transform*>& roots, GameObject* prefabRoot);
};

}  // namespace engine
