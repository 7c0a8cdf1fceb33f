#pragma once
// The rectangle of a UI object, relative to its parent's rectangle: anchors (fractions of the
// parent's rectangle), a pivot (fraction of its own), the pivot's offset from the anchors
// (anchoredPosition) and the size beyond the anchors' span (sizeDelta). The GameObject's
// Transform hierarchy is the UI tree; the RectTransform drives the x and y of the Transform's local
// position (pivot relative to the parent's pivot), so Transform scale and rotation, tweens of the
// local position and re-parenting all work on UI objects. A local position changed through the
// Transform is taken over as a change of anchoredPosition the next time the rectangle is read.
//
// Canvas units: the root canvas's rectangle is centred on its origin, y up. "World" corners of a
// UI object are in the canvas units of its root canvas.
#include <array>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class GameObject;

class RectTransform : public Component {
 public:
  enum class Edge : std::uint8_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  glm::vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(glm::vec2 v);
  glm::vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  glm::vec2 Pivot() const { return pivot_; }
  void SetPivot(glm::vec2 v);
  glm::vec2 AnchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 v);
  glm::vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(glm::vec2 v);
  // Lower-left corner relative to the lower-left anchor; upper-right corner relative to the
  // upper-right anchor.
  glm::vec2 OffsetMin() const;
  void SetOffsetMin(glm::vec2 v);
  glm::vec2 OffsetMax() const;
  void SetOffsetMax(glm::vec2 v);
  // Sets the size along one axis, keeping the anchors (the pivot stays in place).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Collapses the anchors of that axis onto one parent edge and places the rectangle `inset`
  // from it with the given size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Own rectangle in local space, the pivot at the origin.
  engine::Rect Rect() const;
  glm::vec2 Size() const;
  // Corners in canvas units: bottom left, top left, top right, bottom right.
  std::array<glm::vec2, 4> GetWorldCorners() const;
  // Axis-aligned bounds of the corners, in canvas units.
  engine::Rect CanvasRect() const;
  glm::vec2 CanvasCenter() const;
  // Local space (pivot at the origin) to canvas space.
  glm::mat4 CanvasMatrix() const;
  glm::vec2 LocalToCanvasPoint(glm::vec2 local) const;
  // False (and local untouched) when the rectangle is degenerate (a zero scale).
  bool CanvasToLocalPoint(glm::vec2 canvasPoint, glm::vec2& local) const;
  bool ContainsCanvasPoint(glm::vec2 canvasPoint) const;

  // The nearest Canvas at or above this object, and the outermost one.
  Canvas* GetCanvas() const;
  Canvas* RootCanvas() const;
  // The RectTransform of the parent object, or null.
  RectTransform* ParentRectTransform() const;
  // "Canvas/Panel/Button": names from the root object down.
  std::string Path() const;

  // Writes the Transform's local x and y from the layout (after taking over any change made
  // through the Transform). Reads call it; the canvas update calls it for every object.
  void Sync() const;
  void SyncSubtree() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Canvas;
  glm::vec2 ParentSize() const;
  engine::Rect ParentRect() const;
  glm::vec2 AnchorReference() const;
  void Changed(bool sizeChanged);

  glm::vec2 anchorMin_{0.5f, 0.5f};
  glm::vec2 anchorMax_{0.5f, 0.5f};
  glm::vec2 pivot_{0.5f, 0.5f};
  mutable glm::vec2 anchoredPosition_{0.f};
  glm::vec2 sizeDelta_{100.f, 100.f};
  mutable glm::vec2 lastWritten_{0.f};
  mutable bool synced_ = false;
  Canvas* drivingCanvas_ = nullptr;  // set while this is the rectangle of a root canvas
};

// The local matrix of a Transform (translation, rotation, scale).
glm::mat4 LocalMatrixOf(const Transform& t);

// A new UI object with a RectTransform, under `parent` (a UI object or a canvas).
GameObject& CreateUIObject(std::string name, Transform& parent);
// The same, placed by one anchor point (fractions of the parent), its pivot, position and size.
GameObject& CreateUIObject(std::string name, Transform& parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                           glm::vec2 size);
// The same, stretched over the whole parent.
GameObject& CreateStretchedUIObject(std::string name, Transform& parent);
// Its RectTransform, added when missing.
RectTransform& RectTransformOf(GameObject& go);

}  // namespace engine
