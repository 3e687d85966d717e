#include "platform/animation/AnimatorController.h"

#include <algorithm>

#include "platform/render/AssetRecord.h"

namespace engine {

bool AnimatorController::HasState(std::string_view state) const {
  return states.empty() || std::find(states.begin(), states.end(), state) != states.end();
}

const AnimatorController::Transition* AnimatorController::Find(std::string_view state,
                                                               std::string_view trigger) const {
  for (const Transition& t : transitions)
    if (t.trigger == trigger && (t.from.empty() || t.from == "Any" || t.from == state)) return &t;
  return nullptr;
}

namespace {
std::vector<std::string> Names(const nlohmann::json& v, const std::string& where) {
  if (!v.is_array()) throw AssetRecord::Error(where + ": expected a list of texts");
  std::vector<std::string> out;
  for (const auto& n : v) {
    if (!n.is_string()) throw AssetRecord::Error(where + ": expected a list of texts");
    out.push_back(n.get<std::string>());
  }
  return out;
}

AnimatorControllerPtr ReadController(const std::string& name, const nlohmann::json& record) {
  AssetRecord::Object(record, "animator");
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  if (auto s = record.find("states"); s != record.end()) c->states = Names(*s, "states");
  if (record.contains("default")) c->defaultState = AssetRecord::Text(record, "default", "");
  if (!c->HasState(c->defaultState) && !c->defaultState.empty())
    throw AssetRecord::Error("default: '" + c->defaultState + "' is not one of the states");
  auto t = record.find("transitions");
  if (t == record.end()) return c;
  if (!t->is_array()) throw AssetRecord::Error("transitions: expected a list");
  for (size_t i = 0; i < t->size(); ++i) {
    std::string where = "transitions[" + std::to_string(i) + "].";
    const auto& e = AssetRecord::Object((*t)[i], where);
    AnimatorController::Transition tr;
    if (e.contains("from")) tr.from = AssetRecord::Text(e, "from", where);
    tr.to = AssetRecord::Text(e, "to", where);
    tr.trigger = AssetRecord::Text(e, "trigger", where);
    if (!c->HasState(tr.to)) throw AssetRecord::Error(where + "to: '" + tr.to + "' is not a state");
    c->transitions.push_back(std::move(tr));
  }
  return c;
}
}  // namespace

AnimatorControllerPtr AnimatorController::FromRecord(const std::string& name,
                                                     const nlohmann::json& record,
                                                     std::string& error) {
  return AssetRecord::Catch<AnimatorController>(error,
                                                [&] { return ReadController(name, record); });
}

const AssetKind& AssetCodec<AnimatorControllerPtr>::Kind() {
  static const AssetKind kind = AssetRecord::MakeKind<AnimatorController>(
      "animator", "animators", &AnimatorController::FromRecord,
      [](const AnimatorController& a) { return a.name; });
  return kind;
}

}  // namespace engine
