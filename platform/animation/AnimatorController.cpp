/*
 * Turns an animator record into a shared controller and answers lookups on it by state or trigger.
 * ReadController drives the reading, and its helpers report a bad field by throwing
 * AssetRecord::Error with the field's path, which FromRecord hands back as error text and an empty
 * pointer. The state list is read first, because the default state, the motions and the transition
 * targets are checked against it through HasState.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>

#include "platform/render/AssetRecord.h"

namespace engine {

bool AnimatorController::HasState(std::string_view state) const {
  // With no states listed every name passes, so the checks made while reading a record without
  // "states" accept anything.
  return states.empty() || std::find(states.begin(), states.end(), state) != states.end();
}

const AnimatorController::Transition* AnimatorController::Find(std::string_view state,
                                                               std::string_view trigger) const {
  // List order is priority: an "Any" transition placed before a specific one for the same trigger
  // wins, even when the specific one names the current state.
  for (const Transition& t : transitions)
    if (t.trigger == trigger && (t.from.empty() || t.from == "Any" || t.from == state)) return &t;
  return nullptr;
}

// The pointer aims into the motions vector, so adding or removing motions can leave it dangling.
const AnimatorController::Motion* AnimatorController::FindMotion(std::string_view state) const {
  for (const Motion& m : motions)
    if (m.state == state) return &m;
  return nullptr;
}

const AnimatorController::Overlay* AnimatorController::FindOverlay(std::string_view trigger) const {
  // The first match wins. Overlays read from a record arrive sorted by name, since nlohmann::json
  // keeps object keys in order, so of "Block" and "Hit" on one trigger "Block" is found.
  for (const Overlay& o : overlays)
    if (o.trigger == trigger) return &o;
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

// "animation:Name" -> "Name".
std::string ClipName(const nlohmann::json& e, const char* key, const std::string& where) {
  std::string text = AssetRecord::Text(e, key, where);
  // The prefix is 10 characters long, so a text of 10 or fewer has no name after it.
  // "animation:Idle" has 14 and yields "Idle".
  if (text.rfind("animation:", 0) != 0 || text.size() <= 10)
    throw AssetRecord::Error(where + key + ": expected \"animation:Name\", got \"" + text + "\"");
  return text.substr(10);
}

AnimatorController::Motion ReadMotion(const AnimatorController& c, const std::string& state,
                                      const nlohmann::json& e) {
  // The path ends in a dot so that a field name can be appended, giving errors such as
  // "motions.Open.clip: ...".
  std::string where = "motions." + state + ".";
  AssetRecord::Object(e, where);
  if (!c.HasState(state)) throw AssetRecord::Error("motions." + state + ": not a state");
  AnimatorController::Motion m;
  m.state = state;
  m.clip = ClipName(e, "clip", where);
  m.speed = AssetRecord::Number(e, "speed", 1.0f, where);
  auto b = e.find("blend");
  // Without "blend" the motion keeps an empty blendClip and the default range 0 to 1.
  if (b == e.end()) return m;
  std::string at = where + "blend.";
  AssetRecord::Object(*b, at);
  m.blendParameter = AssetRecord::Text(*b, "parameter", at);
  m.blendClip = ClipName(*b, "clip", at);
  m.blendFrom = AssetRecord::Number(*b, "from", 0.0f, at);
  m.blendTo = AssetRecord::Number(*b, "to", 1.0f, at);
  // The range must have a width for the weight to rise across it. A "from" of 2 with no "to" fails
  // here, because "to" falls back to 1.
  if (!(m.blendTo > m.blendFrom)) throw AssetRecord::Error(at + "to: must be above from");
  return m;
}

void ReadMotions(AnimatorController& c, const nlohmann::json& record) {
  // The current value is passed as the fallback, so a record without "fade" keeps the 0.15 set in
  // the class. Zero is accepted.
  c.fade = AssetRecord::Number(record, "fade", c.fade, "");
  if (c.fade < 0) throw AssetRecord::Error("fade: expected seconds, 0 or more");
  auto ms = record.find("motions");
  if (ms == record.end()) return;
  AssetRecord::Object(*ms, "motions");
  // The object key is the state name, so a record gives a state at most one motion.
  for (auto& [state, e] : ms->items()) c.motions.push_back(ReadMotion(c, state, e));
}

void ReadOverlays(AnimatorController& c, const nlohmann::json& record) {
  auto os = record.find("overlays");
  if (os == record.end()) return;
  AssetRecord::Object(*os, "overlays");
  for (auto& [name, e] : os->items()) {
    std::string where = "overlays." + name + ".";
    AssetRecord::Object(e, where);
    AnimatorController::Overlay o;
    o.name = name;
    o.trigger = AssetRecord::Text(e, "trigger", where);
    o.clip = ClipName(e, "clip", where);
    o.fade = AssetRecord::Number(e, "fade", o.fade, where);
    if (o.fade < 0) throw AssetRecord::Error(where + "fade: expected seconds, 0 or more");
    c.overlays.push_back(std::move(o));
  }
}

AnimatorControllerPtr ReadController(const std::string& name, const nlohmann::json& record) {
  AssetRecord::Object(record, "animator");
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  if (auto s = record.find("states"); s != record.end()) c->states = Names(*s, "states");
  if (record.contains("default")) c->defaultState = AssetRecord::Text(record, "default", "");
  // An empty default means no starting state and must pass, although HasState rejects "" once
  // states are listed. With "Close" and "Open" listed, "" loads and "Shut" throws.
  if (!c->HasState(c->defaultState) && !c->defaultState.empty())
    throw AssetRecord::Error("default: '" + c->defaultState + "' is not one of the states");
  // Needs c->states filled in already, as ReadMotion looks up each state there.
  ReadMotions(*c, record);
  ReadOverlays(*c, record);
  auto t = record.find("transitions");
  if (t == record.end()) return c;
  if (!t->is_array()) throw AssetRecord::Error("transitions: expected a list");
  for (size_t i = 0; i < t->size(); ++i) {
    std::string where = "transitions[" + std::to_string(i) + "].";
    const auto& e = AssetRecord::Object((*t)[i], where);
    AnimatorController::Transition tr;
    // A missing "from" stays empty, which Find treats as a match for every state.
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
  // Built once, on the first call, and shared afterwards. The two texts are the prefix used in
  // scene fields and the section name in assets.json.
  static const AssetKind kind = AssetRecord::MakeKind<AnimatorController>(
      "animator", "animators", &AnimatorController::FromRecord,
      [](const AnimatorController& a) { return a.name; });
  return kind;
}

}  // namespace engine
