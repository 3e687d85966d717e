#pragma once
// PreviewAtlas: where interface previews (Preview items of a UiFrame) are rendered: tiles of
// kTilePixels in a region reserved in the interface's font atlas texture, so that drawing a
// preview is one more quad of the font texture (no texture switch, no extra draw call). The
// region is reserved before the atlas is built (Reserve) and placed once it is (Place).
// Previews beyond the kTiles tiles are not drawn.
#include <array>
#include <vector>

#include "platform/backend/DrawList.h"

struct ImFontAtlas;

namespace engine::backend {

struct UiFrame;
struct UiItem;

class PreviewAtlas {
 public:
  static constexpr int kTilePixels = 128, kColumns = 4, kRows = 8, kTiles = kColumns * kRows;

  /// Asks `atlas` for the region (call before it is built).
  void Reserve(ImFontAtlas& atlas);
  /// Reads where the built atlas put the region; false when it has none (not built, or no
  /// room was reserved).
  bool Place(ImFontAtlas& atlas);
  bool placed() const { return placed_; }
  /// The tile's texture coordinates (ImGui's, origin top-left): u0, v0, u1, v1.
  std::array<float, 4> TileUv(int tile) const;

  /// The mesh instances of `frame`'s previews laid out in their tiles, in atlas pixels (x
  /// right, y down from the texture's first row), turned three-quarters to the viewer.
  void Collect(const UiFrame& frame);
  const std::array<std::vector<MeshInstance>, kPrimitiveCount>& instances() const {
    return instances_;
  }
  bool empty() const { return count_ == 0; }
  /// The region in texture pixels and the texture's size.
  int x() const { return x_; }
  int y() const { return y_; }
  int textureWidth() const { return texW_; }
  int textureHeight() const { return texH_; }

 private:
  void AddPreview(const UiItem& item);

  int rect_ = -1, x_ = 0, y_ = 0, texW_ = 1, texH_ = 1, count_ = 0;
  bool placed_ = false;
  std::array<std::vector<MeshInstance>, kPrimitiveCount> instances_;
};

}  // namespace engine::backend
