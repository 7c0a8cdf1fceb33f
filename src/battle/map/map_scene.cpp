/*
 * Turns a MapAsset into a tree of game objects under one root and registers a builder per map with
 * the engine. LoadAndRegisterMapScenes loads the maps and registers them; when a scene is built,
 * BuildMapScene creates ground, track, barrier, props, points and background in that order,
 * installs the navmesh and adds the controller that fits the mode. The barrier and the points need
 * the track, and the controller needs handles to what was built, so the order matters. A
 * generation counter kept as an engine service ties the installed navmesh to the map that built
 * it.
 */
#include "battle/map/map_scene.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "battle/map/boss_hunt_map_controller.h"
#include "battle/map/loop_background.h"
#include "battle/map/map_catalogue.h"
#include "battle/map/map_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/nav/navigation_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/model_renderer.h"
#include "engine/scene.h"
#include "engine/track/spline_computer.h"
#include "engine/track/spline_positioner.h"
#include "engine/transform.h"

namespace {

constexpr float GROUND_THICKNESS = 1.f;
// The barrier model's size at scale 1, which each box stretches to its own size.
constexpr float BARRIER_MODEL_LENGTH = 2.1f;
constexpr float BARRIER_MODEL_HEIGHT = 1.5f;

// Which navmesh the last map installed, so that an unloaded map clears only its own.
struct MapNavState {
  std::uint64_t generation = 0;
};

engine::GameObject& Child(engine::Engine& eng, engine::Transform& parent, std::string name) {
  return eng.CreateGameObject(std::move(name), parent);
}

void Place(engine::Transform& t, const glm::vec3& position, const glm::vec3& rotation, const glm::vec3& scale) {
  t.SetLocalPosition(position);
  t.SetLocalEulerAngles(rotation);
  t.SetLocalScale(scale);
}

void AddModel(engine::GameObject& go, const std::string& model) {
  if (!model.empty()) go.AddComponent<engine::ModelRenderer>(model);
}

void BuildGround(engine::Engine& eng, engine::Transform& root, const MapGround& ground) {
  engine::GameObject& go = Child(eng, root, "Ground");
  go.SetLayer(engine::LayerNames::ENVIRONMENT);
  go.GetTransform().SetLocalPosition(ground.center);
  auto* box = go.AddComponent<engine::BoxCollider>();
  box->SetSize({ground.size.x, GROUND_THICKNESS, ground.size.y});
  // The box hangs below the object, so its top face lies at the height of ground.center.
  box->SetCenter({0.f, -GROUND_THICKNESS * 0.5f, 0.f});
  // Must come before the divisions below, since tileSize may be 0 when no tile model is named.
  if (ground.tileModel.empty()) return;
  // The tile count is rounded up and the tiles are shrunk to fit the ground exactly: a side of 25
  // with tiles of 10 gives 3 tiles, cells of 8.33 and a scale of 0.833.
  const int nx = std::max(1, static_cast<int>(std::ceil(ground.size.x / ground.tileSize)));
  const int nz = std::max(1, static_cast<int>(std::ceil(ground.size.y / ground.tileSize)));
  const glm::vec2 cell(ground.size.x / static_cast<float>(nx), ground.size.y / static_cast<float>(nz));
  const glm::vec3 tileScale(cell.x / ground.tileSize, 1.f, cell.y / ground.tileSize);
  for (int ix = 0; ix < nx; ++ix) {
    for (int iz = 0; iz < nz; ++iz) {
      engine::GameObject& tile = Child(eng, go.GetTransform(), "Tile");
      // Cells are measured from the ground's corner and tiles placed at cell centres: the three
      // above lie at -8.33, 0 and 8.33.
      const glm::vec3 p(-ground.size.x * 0.5f + cell.x * (static_cast<float>(ix) + 0.5f), 0.f,
                        -ground.size.y * 0.5f + cell.y * (static_cast<float>(iz) + 0.5f));
      Place(tile.GetTransform(), p, glm::vec3(0.f), tileScale);
      AddModel(tile, ground.tileModel);
    }
  }
}

engine::SplineComputer* BuildTrack(engine::Engine& eng, engine::Transform& root, const MapTrack& track) {
  engine::GameObject& go = Child(eng, root, "Track");
  auto* spline = go.AddComponent<engine::SplineComputer>(track.points, track.closed);
  if (track.sleeperModel.empty()) return spline;
  // Rounds down, with at least one sleeper. Sleepers sit in the middle of equal shares of the
  // track: a length of 10 with a spacing of 3 gives 3, at fractions 1/6, 1/2 and 5/6, so a closed
  // track does not get two sleepers at its seam.
  const int count = std::max(1, static_cast<int>(spline->Length() / track.sleeperSpacing));
  for (int i = 0; i < count; ++i) {
    const engine::SplineSample s = spline->Evaluate((static_cast<double>(i) + 0.5) / count);
    engine::GameObject& sleeper = Child(eng, go.GetTransform(), "Sleeper");
    sleeper.GetTransform().SetPosition(s.position);
    sleeper.GetTransform().SetRotation(s.Rotation());
    AddModel(sleeper, track.sleeperModel);
  }
  return spline;
}

// Boxes between consecutive points at the barrier's offset, each a little longer than the gap so
// that neighbours overlap on the outside of bends.
engine::GameObject& BuildBarrier(engine::Engine& eng, engine::Transform& root, const MapBarrier& barrier,
                                 const engine::SplineComputer& track) {
  engine::GameObject& go = Child(eng, root, "Barrier");
  go.SetLayer(engine::LayerNames::BARRIER);
  const int count = std::max(1, static_cast<int>(std::ceil(track.Length() / barrier.segmentLength)));
  std::vector<glm::vec3> line;
  line.reserve(static_cast<std::size_t>(count) + 1);
  for (int i = 0; i <= count; ++i) {
    const engine::SplineSample s = track.Evaluate(static_cast<double>(i) / count);
    line.push_back(s.position - s.right * barrier.offset);
  }
  const glm::vec3 up(0.f, 1.f, 0.f);
  for (int i = 0; i < count; ++i) {
    const glm::vec3 a = line[static_cast<std::size_t>(i)];
    const glm::vec3 b = line[static_cast<std::size_t>(i) + 1];
    glm::vec3 along = b - a;
    // Flattened so that the boxes stay upright on a sloping track; the midpoint below keeps the
    // slope's height.
    along.y = 0;
    const float length = glm::length(along);
    // Two ends that coincide, or lie straight above each other, have no direction, and the next
    // step would divide by zero.
    if (length < 1e-4f) continue;
    along /= length;
    engine::GameObject& box = Child(eng, go.GetTransform(), "BarrierSegment");
    box.SetLayer(engine::LayerNames::BARRIER);
    // Local x runs along the track and local z faces away from it, towards the zombies.
    box.GetTransform().SetPosition((a + b) * 0.5f);
    box.GetTransform().SetRotation(engine::LookRotation(glm::cross(along, up), up));
    auto* collider = box.AddComponent<engine::BoxCollider>();
    // The extra length is split between both ends: a gap of 2 with a thickness of 0.5 makes a box
    // of 2.5, which reaches 0.25 past each point.
    const float boxLength = length + barrier.thickness;
    collider->SetSize({boxLength, barrier.height, barrier.thickness});
    collider->SetCenter({0.f, barrier.height * 0.5f, 0.f});
    if (!barrier.model.empty()) {
      engine::GameObject& fence = Child(eng, box.GetTransform(), "Fence");
      // The scale goes on a child, because on the box object it would stretch the collider as
      // well. A box of 2.5 by 1.5 scales the model by about 1.19 along the track and 1 in height;
      // its depth stays as modelled.
      fence.GetTransform().SetLocalScale(
          {boxLength / BARRIER_MODEL_LENGTH, barrier.height / BARRIER_MODEL_HEIGHT, 1.f});
      AddModel(fence, barrier.model);
    }
  }
  return go;
}

void BuildProps(engine::Engine& eng, engine::Transform& root, const char* name, const std::vector<MapProp>& props) {
  engine::GameObject& group = Child(eng, root, name);
  for (const MapProp& p : props) {
    engine::GameObject& go = Child(eng, group.GetTransform(), p.model);
    Place(go.GetTransform(), p.position, p.rotation, p.scale);
    AddModel(go, p.model);
    if (!p.collider) continue;
    go.SetLayer(engine::LayerNames::ENVIRONMENT);
    const MapCollider& c = *p.collider;
    if (c.shape == MapCollider::Shape::Box) {
      auto* box = go.AddComponent<engine::BoxCollider>();
      // Given unscaled, since the object's own scale applies to it. MapAsset::NavObstacles
      // multiplies by the scale itself, and the two must stay in step, or the navmesh would be
      // carved to a different shape than the physics has.
      box->SetSize(c.size);
      box->SetCenter(c.center);
    } else {
      auto* capsule = go.AddComponent<engine::CapsuleCollider>();
      capsule->SetRadius(c.radius);
      capsule->SetHeight(c.height);
      capsule->SetCenter(c.center);
    }
  }
}

// Points by name, in authored order.
std::vector<std::pair<const MapPoint*, engine::GameObject*>> BuildPoints(engine::Engine& eng, engine::Transform& root,
                                                                         const MapAsset& map,
                                                                         engine::SplineComputer* track) {
  std::vector<std::pair<const MapPoint*, engine::GameObject*>> out;
  engine::GameObject& group = Child(eng, root, "Points");
  for (const MapPoint& p : map.points) {
    engine::Transform* parent = &group.GetTransform();
    // Looks among the points built so far, so a parent has to be listed before its children; a
    // name not found leaves the point under the group.
    for (const auto& [point, go] : out) {
      if (point->name == p.parent) parent = &go->GetTransform();
    }
    engine::GameObject& go = Child(eng, *parent, p.name);
    Place(go.GetTransform(), p.position, p.rotation, glm::vec3(1.f));
    if (p.role == MapPointRole::BossAndHumanGroup) {
      auto* positioner = go.AddComponent<engine::SplinePositioner>();
      positioner->SetOffset(p.offset);
      positioner->SetDistance(p.distance);
      positioner->SetSpline(track);
    }
    out.emplace_back(&p, &go);
  }
  return out;
}

LoopBackground* BuildLoopBackground(engine::Engine& eng, engine::Transform& root, const MapLoopBackground& bg) {
  engine::GameObject& go = Child(eng, root, "LoopBackground");
  auto* loop = go.AddComponent<LoopBackground>();
  loop->backgroundMovingDirection = bg.direction;
  loop->speedMultiplier = bg.speedMultiplier;
  for (const MapBackgroundLayer& l : bg.layers) {
    engine::GameObject& layerObject = Child(eng, go.GetTransform(), "Layer_" + l.name);
    engine::GameObject& start = Child(eng, layerObject.GetTransform(), "StartPosition");
    start.GetTransform().SetLocalPosition(l.start);
    BackgroundLayer layer;
    layer.intervalDistance = l.interval;
    layer.movingSpeed = l.speed;
    layer.startPosition.Reset(&start);
    for (int k = 0; k < l.count; ++k) {
      // Looks repeat in turn: with 2 looks and a count of 5 the items use 0, 1, 0, 1, 0. The list
      // must not be empty, or the remainder divides by zero.
      const MapBackgroundItem& look = l.items[static_cast<std::size_t>(k) % l.items.size()];
      engine::GameObject& itemObject = Child(eng, layerObject.GetTransform(), l.name + "_" + std::to_string(k));
      auto* collider = itemObject.AddComponent<engine::BoxCollider>();
      collider->SetCenter(look.boundsCenter);
      collider->SetSize(look.boundsSize);
      collider->SetEnabled(false);
      auto* item = itemObject.AddComponent<Background>();
      item->colldier.Reset(collider);
      for (const MapBackgroundPart& part : look.parts) {
        engine::GameObject& partObject = Child(eng, itemObject.GetTransform(), part.model);
        Place(partObject.GetTransform(), part.position, part.rotation, part.scale);
        AddModel(partObject, part.model);
      }
      layer.items.emplace_back(item);
    }
    loop->backgroundLayers.push_back(std::move(layer));
  }
  // Has to follow the loop: Init places the items of the layers it finds, from each layer's start
  // object.
  loop->Init();
  return loop;
}

}  // namespace

void MapNavMesh::OnDestroy() {
  if (!built_) return;
  engine::Engine& eng = GetEngine();
  // Another map may have been built before this one is destroyed. If this one holds generation 1
  // and the other raised the counter to 2, the navmesh is left alone.
  if (eng.Service<MapNavState>().generation == generation_) engine::NavigationWorld::Of(eng).Clear();
}

engine::GameObject* BuildMapScene(engine::Scene& scene, const MapAsset& map) {
  engine::Engine& eng = scene.GetEngine();
  engine::GameObject& root = eng.CreateGameObject(map.name, &scene);
  // Asleep while it is put together, so that the controller wakes with every field set.
  root.SetActive(false);
  engine::Transform& r = root.GetTransform();
  BuildGround(eng, r, map.ground);
  engine::SplineComputer* track = BuildTrack(eng, r, map.track);
  engine::GameObject* barrier = map.barrier ? &BuildBarrier(eng, r, *map.barrier, *track) : nullptr;
  BuildProps(eng, r, "Obstacles", map.obstacles);
  BuildProps(eng, r, "Decorations", map.decorations);
  const auto points = BuildPoints(eng, r, map, track);
  LoopBackground* loop = map.loopBackground ? BuildLoopBackground(eng, r, *map.loopBackground) : nullptr;

  auto* nav = root.AddComponent<MapNavMesh>();
  const std::vector<engine::NavMeshObstacle> obstacles = map.NavObstacles();
  // Built from the map data and not from the colliders above, so the sleeping objects do not
  // matter. On failure neither built_ nor the counter changes, so an earlier map still counts as
  // the owner.
  if (engine::NavigationWorld::Of(eng).Build(map.NavGround(), obstacles, map.nav)) {
    nav->built_ = true;
    nav->generation_ = ++eng.Service<MapNavState>().generation;
  } else {
    engine::Log::Error("maps", "Map " + map.name + " has no navmesh; its zombies cannot walk");
  }

  if (map.mode == GameMode::BossHunt) {
    auto* controller = root.AddComponent<BossHuntMapController>();
    controller->splineComputer.Reset(track);
    controller->loopBackground.Reset(loop);
    for (const auto& [point, go] : points) {
      if (point->role == MapPointRole::BossAndHumanGroup) {
        controller->bossAndHumanGroup.Reset(go->GetComponent<engine::SplinePositioner>());
      }
      if (point->role == MapPointRole::BossSpawnPoint) controller->bossSpawnPoint.Reset(go);
      if (point->role == MapPointRole::HumanSpawnPoint) controller->humanSpawnPoints.emplace_back(go);
    }
  } else {
    auto* controller = root.AddComponent<MapController>();
    controller->splineComputer.Reset(track);
    controller->barrierTrans.Reset(barrier);
    for (const auto& [point, go] : points) {
      if (point->role == MapPointRole::CitizenGroup) controller->citizenGroupPoints.emplace_back(go);
    }
  }
  root.SetActive(true);
  return &root;
}

void RegisterMapScene(engine::Engine& eng, std::shared_ptr<const MapAsset> map) {
  if (!map) return;
  // Copied first because the lambda takes the map over, and the order in which the call's
  // arguments are evaluated is not fixed.
  const std::string name = map->name;
  eng.RegisterSceneBuilder(name, [map = std::move(map)](engine::Scene& scene) { BuildMapScene(scene, *map); });
}

void RegisterMapScenes(engine::Engine& eng, std::span<const std::shared_ptr<const MapAsset>> maps) {
  for (const auto& map : maps) RegisterMapScene(eng, map);
}

std::vector<std::string> LoadAndRegisterMapScenes(engine::Engine& eng, const std::filesystem::path& assetsDir,
                                                  const engine::ModelLibrary* models, const GameConfig* config) {
  MapFolderLoadResult result = LoadMapFiles(assetsDir / "maps", models);
  // Maps that loaded are registered even if others failed; the caller learns of the failures from
  // the returned list.
  RegisterMapScenes(eng, result.maps);
  if (config) {
    for (std::string& e : CheckNamedMaps(*config, result.maps, assetsDir / "maps")) result.errors.push_back(std::move(e));
  }
  return std::move(result.errors);
}
