// The window with 1,000 units on the field (500 towers a side with sensors, guns and bullets,
// each drawn as a capsule with a cone roof and a health bar) under a grid of 16 interface
// buttons with 3D previews and icons: draw calls per frame and the
// CPU time of simulation plus draw submission per frame, as a share of a 60 fps frame.
// Needs a display:  xvfb-run -a -s "-screen 0 1280x1024x24" build/bench_window_draw
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <memory>

#include "combat/Checker.h"
#include "flow/BulletController.h"
#include "flow/GameManager.h"
#include "flow/ShootController.h"
#include "flow/Tower.h"
#include "platform/backend/FramePresenter.h"
#include "platform/backend/GameWindow.h"
#include "platform/backend/SceneCollector.h"
#include "platform/backend/SceneRenderer.h"
#include "platform/backend/UiPainter.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/TrailRenderer.h"
#include "platform/serialization/EngineComponents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;
// Passed to every Tick in place of the measured time, so a slow machine simulates the same steps
// as a fast one, only later.
constexpr float kDt = 1.0f / 60;
// One 60 fps frame, about 16.67 ms; the divisor behind the cpu_share_of_16_7ms counter.
constexpr double kFrameMs = 1000.0 / 60;
// Shared by the sensor children and the ignore rule in Field's constructor. Both must name the
// same layer, or the sensors start pairing with each other.
constexpr int kSensorLayer = 11;

// Callers that pass the same pointer share one material, which is how a whole side is drawn with a
// single one. The returned reference lets a caller wire the renderer into another component, as
// the bullet template does.
MeshRenderer& Draw(GameObject& go, PrimitiveType type, const MaterialPtr& mat) {
  auto& r = go.AddComponent<MeshRenderer>();
  r.mesh = Mesh::Primitive(type);
  r.SetSharedMaterial(mat);
  return r;
}

// Builds the whole battlefield in its constructor. The bullet pointer refers to a template created
// in world, so it is usable only while this Field lives.
struct Field {
  World world;
  GameObject* bullet = nullptr;
  MaterialPtr friendly, enemy, bar;

  explicit Field(int perSide) {
    const Shader& standard = Shader::Declare("Standard");
    friendly = std::make_shared<Material>(standard, "Friendly");
    friendly->SetColor({0.2f, 0.4f, 1, 1});
    enemy = std::make_shared<Material>(standard, "Enemy");
    enemy->SetColor({1, 0.2f, 0.2f, 1});
    // Created ahead of the units, with both side materials already filled in, so it is complete
    // before the first Tick.
    auto& gm = world.CreateGameObject("Managers").AddComponent<GameManager>();
    gm.friendlyMat = friendly;
    gm.enemyMat = enemy;
    auto& cam = world.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({float(perSide) / 2, 40, -40});
    cam.transform().SetEulerAngles({45, 0, 0});
    cam.AddComponent<Camera>();
    auto& ground = world.CreateGameObject("Ground");
    ground.transform().SetLocalScale({float(perSide) / 5, 1, 10});
    Draw(ground, PrimitiveType::Plane, std::make_shared<Material>(standard, "Ground"));
    // Must exist before the first Fighter call, which dereferences bullet to give each gun its
    // projectile.
    auto& tpl = world.CreateTemplate("Bullet");
    tpl.AddComponent<BulletController>().render =
        &Draw(tpl, PrimitiveType::Sphere, std::make_shared<Material>(standard, "Bullet"));
    tpl.AddComponent<TrailRenderer>();
    bullet = &tpl;
    // Sensor spheres of radius 10 on units 2 apart overlap heavily. Ignoring this layer against
    // itself leaves out sensor-to-sensor pairs, while sensors still meet units on other layers.
    Physics::IgnoreLayerCollision(kSensorLayer, kSensorLayer, true);
    // Each side forms two rows: i / 2 picks the column and i % 2 the row. For i = 5, x is 4 and z
    // is 2, so the friend stands at (4, 0, -6) and the foe at (4, 0, 6). The front rows are 8
    // apart, within sensor range.
    for (int i = 0; i < perSide; ++i) {
      float x = 2.0f * float(i / 2), z = 2.0f * float(i % 2);
      Fighter(false, {x, 0, -4 - z});
      Fighter(true, {x, 0, 4 + z});
    }
    Interface();
  }

  // Assembles one unit: body, roof, gun, sensor and health bar. The gun and the sensor's Checker
  // both point at the same Tower, which links what is detected to what shoots.
  void Fighter(bool isEnemy, Vector3 at) {
    auto& go = world.CreateGameObject(isEnemy ? "Foe" : "Friend");
    go.transform().SetPosition(at);
    auto& t = go.AddComponent<Tower>();
    t.isEnemy = isEnemy;
    // The large pool guards against units dying mid-run, which would shrink the load being
    // measured.
    t.maxHp = 1000000;
    go.AddComponent<BoxCollider>();
    Draw(go, PrimitiveType::Capsule, isEnemy ? enemy : friendly);
    auto& roof = world.CreateGameObject("Roof", &go.transform());
    roof.transform().SetLocalPosition({0, 1.3f, 0});
    Draw(roof, PrimitiveType::Cone, isEnemy ? enemy : friendly);
    auto& gun = go.AddComponent<ShootController>();
    gun.main = &t;
    gun.bulletPref = bullet->GetComponent<BulletController>();
    gun.coolDown = 0.5f;
    gun.speed = 15;
    auto& sensor = world.CreateGameObject("Sensor", &go.transform());
    sensor.SetLayer(kSensorLayer);
    auto& sphere = sensor.AddComponent<SphereCollider>();
    sphere.radius = 10;
    // A trigger reports overlaps without pushing bodies apart, so neighbours can stand inside each
    // other's range.
    sphere.isTrigger = true;
    sensor.AddComponent<Checker>().main = &t;
    HealthBar(go);
  }

  /// An overlay like the skin screen's: a grid of 16 buttons, each with a 3D preview of two
  /// parts (rendered into the interface's atlas), a lock icon and a name.
  void Interface() {
    auto& ui = world.CreateGameObject("UI");
    ui.AddComponent<Canvas>();
    ui.AddComponent<RectTransform>();
    for (int i = 0; i < 16; ++i) {
      auto& b = world.CreateGameObject("Item", &ui.transform());
      auto& rt = b.AddComponent<RectTransform>();
      // Four columns 220 apart and rows 200 apart, going down. For i = 6 the column is 2 and the
      // row 1, giving (110, 200). With a size of 190 by 170, a gap of 30 stays between buttons
      // both ways.
      rt.anchoredPosition = {-330.0f + 220.0f * float(i % 4), 400.0f - 200.0f * float(i / 4)};
      rt.sizeDelta = {190, 170};
      b.AddComponent<Image>().color = {0.3f, 0.3f, 0.36f, 1};
      auto& preview = world.CreateGameObject("Preview", &b.transform());
      preview.AddComponent<RectTransform>().sizeDelta = {120, 120};
      // Head is a child of this object, so the scale shrinks its offset too: 1.25 becomes 0.00125
      // in the button's space.
      preview.transform().SetLocalScale({0.001f, 0.001f, 0.001f});
      Draw(preview, PrimitiveType::Capsule, i % 2 ? friendly : enemy);
      auto& head = world.CreateGameObject("Head", &preview.transform());
      head.transform().SetLocalPosition({0, 1.25f, 0});
      Draw(head, PrimitiveType::Sphere, bar ? bar : friendly);
      auto& lock = world.CreateGameObject("Lock", &b.transform());
      lock.AddComponent<RectTransform>().sizeDelta = {50, 50};
      auto& icon = lock.AddComponent<Image>();
      icon.sprite = i % 2 ? "icon:lock" : "icon:check";
      auto& name = world.CreateGameObject("Name", &b.transform());
      name.AddComponent<RectTransform>().anchoredPosition = {0, -62};
      auto& text = name.AddComponent<Text>();
      text.text = "ITEM " + std::to_string(i);
      text.fontSize = 26;
    }
  }

  void HealthBar(GameObject& unit) {
    auto& go = world.CreateGameObject("HealthBar", &unit.transform());
    go.transform().SetLocalPosition({0, 2.2f, 0});
    // Turns canvas units into world units: the 120 by 16 bar below becomes 1.2 by 0.16 above the
    // unit.
    go.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    go.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
    go.AddComponent<RectTransform>().sizeDelta = {120, 16};
    auto& fill = go.AddComponent<Image>();
    fill.color = {0.2f, 0.9f, 0.3f, 1};
    fill.type = ImageType::Filled;
  }
};

// Members are destroyed in reverse order, so window, declared first, outlives the renderer and
// painter that draw into it.
struct Window {
  std::unique_ptr<backend::GameWindow> window;
  backend::SceneRenderer renderer;
  backend::SceneCollector collector;
  backend::UiPainter painter;
  backend::DrawList list;
  std::string error;

  bool Open() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return error = SDL_GetError(), false;
    // The window has to be open before renderer.Init, which needs its GL context.
    window = backend::GameWindow::Open({}, error);
    if (!window || !renderer.Init(error)) return false;
    painter.LoadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    SDL_GL_SetSwapInterval(0);  // measure the work, not the display's pace
    return true;
  }

  // Milliseconds spent in each part, summed over the measured frames.
  double tickMs = 0, gatherMs = 0, sceneMs = 0, interfaceMs = 0;

  /// Simulation and draw submission of one frame; returns the draw calls made.
  int Submit(World& world) {
    // Read again each frame and given to Screen before the tick, so simulation, scene and
    // interface all work with one size.
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    Screen::SetSize(w, h);
    // Each stamp ends one span and starts the next, so the four sums cover t0 to t4 without gaps.
    auto t0 = Clock::now();
    world.Tick(kDt);
    auto t1 = Clock::now();
    collector.Collect(world, w, h, list);
    auto t2 = Clock::now();
    renderer.Draw(list, w, h);
    auto t3 = Clock::now();
    window->BeginInterface();
    backend::PaintInterface(world, w, h, nullptr, painter, renderer);
    int calls = renderer.stats().drawCalls + window->EndInterface();
    auto t4 = Clock::now();
    auto ms = [](auto a, auto b) {
      return std::chrono::duration<double, std::milli>(b - a).count();
    };
    tickMs += ms(t0, t1);
    gatherMs += ms(t1, t2);
    sceneMs += ms(t2, t3);
    interfaceMs += ms(t3, t4);
    return calls;
  }
};

void BM_WindowFrame(benchmark::State& state) {
  RegisterEngineComponents();
  Window win;
  if (!win.Open()) {
    state.SkipWithError(("no window: " + win.error).c_str());
    return;
  }
  // Declared after win, so the world is torn down while the window is still open.
  Field field(static_cast<int>(state.range(0)));
  // Sixty steps of 1/60 make one simulated second, twice the guns' 0.5 cooldown.
  for (int i = 0; i < 60; ++i) win.Submit(field.world);  // sensors fill, everyone engages
  // Drains the warm-up's queued drawing, which would otherwise be paid for in the first measured
  // frame.
  glFinish();
  // Submit added the warm-up to these sums; without the reset the shares would count 60 frames
  // that cpuMs never saw.
  win.tickMs = win.gatherMs = win.sceneMs = win.interfaceMs = 0;
  double cpuMs = 0, frameMs = 0;
  int frames = 0, calls = 0;
  for (auto _ : state) {
    auto s0 = Clock::now();
    calls += win.Submit(field.world);
    auto s1 = Clock::now();
    glFinish();  // the software rasteriser's own time, kept out of the CPU share
    win.window->Present();
    // Stops at s1, before glFinish, while frameMs runs on through Present.
    cpuMs += std::chrono::duration<double, std::milli>(s1 - s0).count();
    frameMs += std::chrono::duration<double, std::milli>(Clock::now() - s0).count();
    ++frames;
  }
  state.counters["draw_calls_per_frame"] = double(calls) / frames;
  // For example, 4 ms per frame gives 4 / 16.67, or 0.24.
  state.counters["cpu_share_of_16_7ms"] = cpuMs / frames / kFrameMs;
  // The four shares add up to slightly under 1, since the size query in Submit falls outside its
  // stamps.
  state.counters["sim_share"] = win.tickMs / cpuMs;
  state.counters["gather_share"] = win.gatherMs / cpuMs;
  state.counters["scene_gl_share"] = win.sceneMs / cpuMs;
  state.counters["interface_share"] = win.interfaceMs / cpuMs;
  state.counters["raster_frame_over_cpu"] = frameMs / cpuMs;
  // The argument counts one side, so 500 reports 1000.
  state.counters["units"] = 2.0 * double(state.range(0));
  state.counters["bullets_and_objects"] = double(field.world.objectCount());
}

}  // namespace

// A fixed count measures the same two simulated seconds on any machine; a time-based count would
// let fast machines run further into the battle.
BENCHMARK(BM_WindowFrame)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK_MAIN();
