#pragma once
// SceneManager: scene changes as the game asks for them. Scene 0 is the scene the program
// was started with; loading it reloads that file at the end of the current frame, keeping
// class-wide values (World::RequestSceneReload).

namespace engine {

class SceneManager {
 public:
  /// Reloads scene `buildIndex` at the end of this frame in the current world.
  static void LoadScene(int buildIndex);
  /// The index of the scene running (always 0: the game has one scene).
  static int activeSceneIndex() { return 0; }
};

}  // namespace engine
