/*
 * Builds an object's slash-separated path and follows such a path back to an object. Resolve
 * splits the path, starts at the holder when it is relative and otherwise at the scene roots or
 * prefab root, then walks one segment at a time. A step that finds nothing gives nullptr.
 */
#include "platform/serialization/ObjectPath.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {
// Empty pieces are dropped, so "/A//B/" gives A and B. The views point into `path`, which must
// outlive them.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

Transform* Child(const std::vector<Transform*>& list, std::string_view name) {
  for (Transform* t : list)
    if (t->gameObject().name() == name) return t;
  return nullptr;
}

/// Walks the remaining segments from `at` ("." stays, ".." goes up).
GameObject* Walk(Transform* at, const std::vector<std::string_view>& parts, size_t from) {
  for (size_t i = from; i < parts.size() && at; ++i) {
    if (parts[i] == ".") continue;
    // Going up from a root makes `at` null, which ends the loop.
    at = parts[i] == ".." ? at->parent() : Child(at->children(), parts[i]);
  }
  return at ? &at->gameObject() : nullptr;
}

GameObject* FromRoot(const std::vector<std::string_view>& parts,
                     const std::vector<Transform*>& roots, GameObject* prefabRoot) {
  if (prefabRoot) {
    if (parts.empty()) return prefabRoot;
    Transform* root = &prefabRoot->transform();
    // A child's name goes before the root's own: in prefab Door, "/Door/Knob" skips its first
    // segment only when Door has no child Door.
    if (Child(root->children(), parts[0])) return Walk(root, parts, 0);
    return parts[0] == prefabRoot->name() ? Walk(root, parts, 1) : nullptr;
  }
  if (parts.empty()) return nullptr;
  Transform* top = Child(roots, parts[0]);
  return top ? Walk(top, parts, 1) : nullptr;
}
}  // namespace

std::string ObjectPath::Of(const GameObject& go) {
  std::string path;
  const Transform* t = &go.transform();
  // Prepends names while climbing; the root's name then goes on without a slash: for B under A,
  // "/B", then "A/B".
  for (; t->parent(); t = t->parent()) path = "/" + t->gameObject().name() + path;
  path = t->gameObject().name() + path;
  return (go.isTemplate() ? "prefab:" : "/") + path;
}

GameObject* ObjectPath::Resolve(std::string_view path, GameObject* holder,
                                const std::vector<Transform*>& roots, GameObject* prefabRoot) {
  std::vector<std::string_view> parts = Split(path);
  bool relative = path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
  if (relative) return holder ? Walk(&holder->transform(), parts, 0) : nullptr;
  return FromRoot(parts, roots, prefabRoot);
}

}  // namespace engine
