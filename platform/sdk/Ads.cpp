/*
 * Simulates an ads SDK whose answers reach the game as events posted to the world's scheduler. A
 * load passes through Load, an optional delay and FinishLoad, which makes the unit ready; Show
 * uses that unit up, and Display fills the single on-screen slot until Close empties it. Delayed
 * steps wait in timers_ and fire only from BeginFrame, on the unscaled clock. Each Show call adds
 * one record, which Close later completes by index, so records must never be removed or reordered.
 * Loads fail until the step posted by Initialize has run.
 */
#include "platform/sdk/Ads.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/serialization/DumpSections.h"

namespace engine::sdk {
namespace {
// Error codes as the SDK reports them.
const AdError kNoFill{204, "No fill"};
const AdError kNotInitialized{-1, "the ads SDK is not initialised"};
const AdError kAlreadyShowing{-23, "another advert is on screen"};
const AdError kNotReady{-24, "no advert loaded for this ad unit"};
const AdError kDisplayFailed{-4205, "the advert failed to display"};
constexpr double kRevenuePerShow = 0.01;
}  // namespace

Ads::Ads(World& world) : world_(world) {}

Ads& Ads::Get() { return World::Current().System<Ads>(); }
Ads& Ads::Of(World& world) { return world.System<Ads>(); }

std::optional<std::string> Ads::SetMode(std::string_view mode) {
  std::string error;
  auto b = AdsBehaviour::FromMode(mode, &error);
  if (!b) return error;
  behaviour_ = *b;
  return std::nullopt;
}

void Ads::SetBehaviour(const AdsBehaviour& behaviour) {
  behaviour_ = behaviour;
  faults_.seed(behaviour.faultSeed);
}

double Ads::Now() const { return world_.timeState().unscaledTime; }

void Ads::Post(std::function<void()> fn) { world_.scheduler().Post(std::move(fn)); }

// The repeat is arranged first because MaybeRepeat copies fn, which the next call moves away.
void Ads::Notify(std::function<void()> fn) {
  MaybeRepeat(fn);
  Post(std::move(fn));
}

// The repeat goes out through Post rather than Notify, so it cannot be repeated again. The copy
// keeps its captured info, and with it the same showId.
void Ads::MaybeRepeat(const std::function<void()>& fn) {
  if (Chance(behaviour_.duplicateChance))
    After(behaviour_.duplicateDelay, [this, fn] { Post(fn); });
}

// The certain cases return without drawing, so a chance of 0 or 1 does not advance the generator
// and shift later faults.
bool Ads::Chance(float chance) {
  if (chance <= 0) return false;
  if (chance >= 1) return true;
  return std::uniform_real_distribution<float>(0, 1)(faults_) < chance;
}

// With no delay fn runs inside this call, so a caller must have its state ready first, and fn must
// post whatever it tells the game.
void Ads::After(float seconds, std::function<void()> fn) {
  if (seconds <= 0)
    fn();
  else
    timers_.push_back({Now() + seconds, std::move(fn)});
}

void Ads::BeginFrame() {
  // Timers still waiting stay in front in their order and due ones gather at the back. The 1e-9
  // slack lets a timer fire when rounding leaves the clock a hair short.
  auto due = std::stable_partition(timers_.begin(), timers_.end(),
                                   [&](const Timer& t) { return t.at > Now() + 1e-9; });
  // Due timers leave timers_ before any of them runs, because a callback can reach After and grow
  // the vector. They run in the order they were added, not by due time.
  std::vector<Timer> fire(std::make_move_iterator(due), std::make_move_iterator(timers_.end()));
  timers_.erase(due, timers_.end());
  for (auto& t : fire) t.fire();
}

AdInfo Ads::Info(AdKind kind, const std::string& adUnitId, const std::string& placement) const {
  AdInfo info;
  info.adUnitId = adUnitId;
  info.kind = kind;
  info.placement = placement;
  return info;
}

// ---------------------------------------------------------------- start-up

void Ads::Initialize() {
  if (behaviour_.initFails) throw std::runtime_error("the ads SDK failed to start (simulated)");
  if (sdkKey_.empty()) Log::Warn("ads SDK started without an SDK key");
  // The flag turns true in the posted step, so a Load made right after Initialize still fails with
  // -1.
  Post([this] {
    initialized_ = true;
    onInitialized.Invoke();
  });
}

// ---------------------------------------------------------------- loading

bool Ads::Ready(AdKind kind, const std::string& adUnitId) const {
  // Uses find so that asking creates no unit. The kind must match too: an id loaded as rewarded is
  // not ready as an interstitial.
  auto it = units_.find(adUnitId);
  return initialized_ && it != units_.end() && it->second.kind == kind &&
         it->second.status == Status::Ready;
}

bool Ads::IsInterstitialReady(const std::string& id) const {
  return Ready(AdKind::Interstitial, id);
}
bool Ads::IsRewardedAdReady(const std::string& id) const { return Ready(AdKind::Rewarded, id); }

void Ads::Load(AdKind kind, const std::string& adUnitId) {
  AdInfo info = Info(kind, adUnitId);
  if (!initialized_) {
    Notify([this, info] { EventsOf(info.kind).onLoadFailed.Invoke(info, kNotInitialized); });
    return;
  }
  Unit& unit = units_[adUnitId];
  unit.kind = kind;
  if (unit.status == Status::Loading) return;  // the load in flight answers
  // Announces the advert already held, without counting another load.
  if (unit.status == Status::Ready) {
    Notify([this, info] { EventsOf(info.kind).onLoaded.Invoke(info); });
    return;
  }
  unit.status = Status::Loading;
  ++unit.loads;
  // loads counts real attempts for this unit: with loadFailures at 2, the first two fail and the
  // third (3 > 2) can fill. The outcome is settled here, before the delay, and the chance is drawn
  // only when the other tests pass.
  bool fillsKind = kind == AdKind::Rewarded ? behaviour_.fillRewarded : behaviour_.fillInterstitial;
  bool fills =
      fillsKind && unit.loads > behaviour_.loadFailures && !Chance(behaviour_.loadFailChance);
  After(behaviour_.fillDelay, [this, kind, adUnitId, fills] { FinishLoad(kind, adUnitId, fills); });
}

void Ads::FinishLoad(AdKind kind, const std::string& adUnitId, bool fills) {
  // Readiness changes when the notification arrives, so the game never sees one without the other.
  Post([this, kind, adUnitId, fills] {
    Unit& unit = units_[adUnitId];
    if (unit.status != Status::Loading) return;
    unit.status = fills ? Status::Ready : Status::Empty;
    AdInfo info = Info(kind, adUnitId);
    auto notify = [this, info, fills] {
      if (fills)
        EventsOf(info.kind).onLoaded.Invoke(info);
      else
        EventsOf(info.kind).onLoadFailed.Invoke(info, kNoFill);
    };
    // This already runs in a posted step, so the answer is invoked directly; Notify would deliver
    // it after the status change. A repeat only invokes the event again and leaves the status
    // alone.
    MaybeRepeat(notify);
    notify();
  });
}

// ---------------------------------------------------------------- showing

void Ads::ShowInterstitial(const std::string& id, const std::string& placement) {
  Show(AdKind::Interstitial, id, placement);
}
void Ads::ShowRewardedAd(const std::string& id, const std::string& placement) {
  Show(AdKind::Rewarded, id, placement);
}

void Ads::Show(AdKind kind, const std::string& adUnitId, const std::string& placement) {
  AdInfo info = Info(kind, adUnitId, placement);
  // Failed shows take a number too.
  info.showId = ++showSerial_;
  if (!Ready(kind, adUnitId)) return FailDisplay(info, kNotReady);
  // A busy screen leaves the loaded advert for a later Show, while a display failure below has
  // already spent it.
  if (showing_) return FailDisplay(info, kAlreadyShowing);
  units_[adUnitId].status = Status::Empty;  // an advert is shown once
  if (behaviour_.displayFails || Chance(behaviour_.displayFailChance))
    return FailDisplay(info, kDisplayFailed);
  Display(info);
}

// Writes a finished record and leaves showing_ alone, so an advert already on screen carries on.
void Ads::FailDisplay(const AdInfo& info, AdError error) {
  shown_.push_back(
      {info.kind, info.adUnitId, info.placement, "display_failed", world_.timeState().frameCount});
  Notify([this, info, error] { EventsOf(info.kind).onDisplayFailed.Invoke(info, error); });
}

void Ads::Display(const AdInfo& shownInfo) {
  shown_.push_back({shownInfo.kind, shownInfo.adUnitId, shownInfo.placement, "showing",
                    world_.timeState().frameCount});
  const uint64_t serial = shownInfo.showId;
  // Must be set before the steps below, since a click and a close without delay both read it. The
  // record is held as an index because shown_ may reallocate as it grows.
  showing_ = Showing{shownInfo.kind,      shownInfo.adUnitId,
                     shownInfo.placement, Now() + behaviour_.showDuration,
                     shown_.size() - 1,   serial};
  AdInfo info = shownInfo;
  info.revenue = kRevenuePerShow;
  // One step carries both events, so payment follows display, and it is queued before any close.
  Notify([this, info] {
    EventsOf(info.kind).onDisplayed.Invoke(info);
    EventsOf(info.kind).onRevenuePaid.Invoke(info);
  });
  if (behaviour_.clickAds) ClickShowing();
  if (!behaviour_.autoClose) return;
  // Only a rewarded video is cut short here. With showDuration at 4, an early close comes after 2
  // seconds and pays nothing.
  bool early = info.kind == AdKind::Rewarded &&
               (behaviour_.closeBeforeReward || Chance(behaviour_.closeEarlyChance));
  float onScreen = early ? behaviour_.showDuration * 0.5f : behaviour_.showDuration;
  After(onScreen, [this, serial, early] {
    if (showing_ && showing_->serial == serial) Close(!early);
  });
}

float Ads::timeLeft() const {
  if (!showing_) return 0.0f;
  // Stays at 0 once the time is up, as when autoClose is off and the advert waits for
  // CloseShowing.
  return static_cast<float>(std::max(0.0, showing_->endsAt - Now()));
}

void Ads::CloseShowing() {
  if (showing_) Close(Now() >= showing_->endsAt - 1e-9);
}

void Ads::ClickShowing() {
  if (!showing_) return;
  shown_[showing_->record].clicked = true;
  AdInfo info = Info(showing_->kind, showing_->adUnitId, showing_->placement);
  info.showId = showing_->serial;
  Notify([this, info] { EventsOf(info.kind).onClicked.Invoke(info); });
}

// Needs an advert on screen, which the callers check. The slot is copied and emptied at once, so
// another Show can succeed before onHidden arrives.
void Ads::Close(bool watchedToEnd) {
  Showing s = *showing_;
  showing_.reset();
  bool isRewarded = s.kind == AdKind::Rewarded;
  shown_[s.record].result = isRewarded ? (watchedToEnd ? "rewarded" : "closed_before_reward")
                                       : (watchedToEnd ? "completed" : "closed_early");
  AdInfo info = Info(s.kind, s.adUnitId, s.placement);
  info.showId = s.serial;
  bool pay = isRewarded && watchedToEnd;
  // The reward comes before onHidden in the same step, so a handler of onHidden can already know
  // whether it was earned.
  Notify([this, info, pay] {
    if (pay) rewarded.onReceivedReward.Invoke(info, AdReward{});
    EventsOf(info.kind).onHidden.Invoke(info);
  });
}

// ---------------------------------------------------------------- banner

void Ads::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  // Creating an id again moves and hides its banner but keeps the extra parameters and colour.
  Banner& b = banners_[adUnitId];
  b.position = position;
  b.visible = false;
}

namespace {
// An unknown id logs a warning naming the call and gives null, which makes the callers do nothing.
Ads::Banner* FindBanner(std::map<std::string, Ads::Banner>& banners, const std::string& id,
                        const char* call) {
  auto it = banners.find(id);
  if (it != banners.end()) return &it->second;
  Log::Warn("ads SDK: {} for banner '{}', which was never created", call, id);
  return nullptr;
}
}  // namespace

void Ads::SetBannerExtraParameter(const std::string& id, const std::string& key,
                                  const std::string& value) {
  if (Banner* b = FindBanner(banners_, id, "SetBannerExtraParameter"))
    b->extraParameters[key] = value;
}

void Ads::SetBannerBackgroundColor(const std::string& id, Color color) {
  if (Banner* b = FindBanner(banners_, id, "SetBannerBackgroundColor")) b->backgroundColor = color;
}

void Ads::ShowBanner(const std::string& id) {
  if (Banner* b = FindBanner(banners_, id, "ShowBanner")) b->visible = true;
}

void Ads::HideBanner(const std::string& id) {
  if (Banner* b = FindBanner(banners_, id, "HideBanner")) b->visible = false;
}

const Ads::Banner* Ads::banner(const std::string& adUnitId) const {
  auto it = banners_.find(adUnitId);
  return it == banners_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- dumps

nlohmann::json Ads::Dump() {
  nlohmann::json out = nlohmann::json::array();
  // Looks the system up rather than calling Get, which would make one; without a world or an ads
  // system the dump is an empty array.
  World* w = World::CurrentOrNull();
  Ads* ads = w ? w->FindSystem<Ads>() : nullptr;
  if (!ads) return out;
  for (const AdRecord& r : ads->shown_)
    out.push_back({{"kind", AdKindName(r.kind)},
                   {"placement", r.placement},
                   {"result", r.result},
                   {"adUnitId", r.adUnitId},
                   {"frame", r.frame},
                   {"clicked", r.clicked}});
  return out;
}

void Ads::RegisterDumpSection() { DumpSections::Add("ads", &Ads::Dump); }

}  // namespace engine::sdk
