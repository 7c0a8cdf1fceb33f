/*
 * Builds a battle that plays itself: components move the zombies, the train and the bolts, and
 * nothing is ever hit or hurt. Walkers head for the barrier and start over, while each gun picks
 * the nearest walker and launches an idle bolt from its own small pool; the bolt switches itself
 * off on landing, which marks it free again. Build order matters: the track comes before the
 * follower, the follower before the wagons that trail it, and all zombies before the guns, which
 * receive the target list as it stands then.
 */
#include "frontend/demo_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/render/model_renderer.h"
#include "engine/track/spline_computer.h"
#include "engine/track/spline_follower.h"
#include "engine/track/spline_positioner.h"
#include "engine/transform.h"

namespace frontend {

namespace {
// Shared by the barrier models, the walkers' goal and the zombies' starting points, so moving it
// moves all three.
constexpr glm::vec3 BARRIER_POSITION{0.f, 0.f, -5.6f};
constexpr float TRAIN_SPEED = 3.2f;
constexpr float WAGON_SPACING = 2.3f;

engine::GameObject& Model(engine::Engine& eng, const std::string& name, const std::string& model, glm::vec3 position,
                          float yawDegrees = 0, glm::vec3 scale = glm::vec3(1.f), glm::vec4 tint = glm::vec4(1.f)) {
  engine::GameObject& go = eng.CreateGameObject(name);
  go.AddComponent<engine::ModelRenderer>(model, tint);
  go.GetTransform().SetPosition(position);
  go.GetTransform().SetEulerAngles({0.f, yawDegrees, 0.f});
  go.GetTransform().SetLocalScale(scale);
  return go;
}

// Placed in the parent's space, so it follows the parent about; Model places in world space
// instead.
engine::GameObject& ChildModel(engine::Engine& eng, engine::Transform& parent, const std::string& model,
                               glm::vec3 localPosition) {
  engine::GameObject& go = eng.CreateGameObject(model, parent);
  go.AddComponent<engine::ModelRenderer>(model);
  go.GetTransform().SetLocalPosition(localPosition);
  return go;
}

// A dark disc on the ground under a unit, so it stands on the grass rather than floating.
void Shadow(engine::Engine& eng, engine::Transform& unit, float diameter) {
  engine::GameObject& go = ChildModel(eng, unit, "shadow", {0.f, 0.f, 0.f});
  // Only x and z are scaled, as the disc is flat. Being a child, it also rises with the walker's
  // bob.
  go.GetTransform().SetLocalScale({diameter, 1.f, diameter});
}

// A zombie shuffling to the barrier with a sway, back at its spawn line once it arrives.
class DemoWalker : public engine::Component {
 public:
  DemoWalker(glm::vec3 spawn, float speed, float phase) : spawn_(spawn), speed_(speed), phase_(phase) {}
  void Update() override {
    auto& t = GetTransform();
    const float dt = GetEngine().GetTime().DeltaTime();
    time_ += dt;
    glm::vec3 p = t.Position();
    // The goal keeps 35% of the spawn's x, so the crowd narrows on its way without merging: a
    // spawn at x = 5 aims for 1.75.
    glm::vec3 to = BARRIER_POSITION + glm::vec3(spawn_.x * 0.35f, 0.f, 0.f) - p;
    // The bob changes the height each frame; without this it would leak into the distance and the
    // heading.
    to.y = 0;
    const float d = glm::length(to);
    if (d < 1.2f) {
      p = spawn_;
    } else {
      // Here d is at least 1.2, so the division cannot meet zero.
      p += to / d * speed_ * dt;
    }
    // The absolute value gives two hops for each full sway, up to 0.08 high. It replaces y
    // outright, so any height in the spawn point is lost.
    const float bob = std::abs(std::sin((time_ + phase_) * speed_ * 5.f)) * 0.08f;
    p.y = bob;
    t.SetPosition(p);
    // Also runs on arrival, where d can be close to zero, so a fixed direction stands in for the
    // division.
    const glm::vec3 f = d > 1e-3f ? to / d : glm::vec3(0, 0, -1);
    const float sway = std::sin((time_ + phase_) * speed_ * 5.f) * 6.f;
    // atan2(x, z) measures yaw from +z: walking towards -z gives 180 degrees, and the sway adds up
    // to 6 either way.
    t.SetEulerAngles({0.f, glm::degrees(std::atan2(f.x, f.z)) + sway, 0.f});
  }

 private:
  glm::vec3 spawn_;
  float speed_;
  float phase_;
  float time_ = 0;
};

// A bolt flying from a gun to a point, hidden once it lands (the gun reuses it).
class DemoProjectile : public engine::Component {
 public:
  // The target point is fixed here, so the bolt does not follow a zombie that walks on. The object
  // must be made active again, since landing switched it off.
  void Launch(glm::vec3 from, glm::vec3 to) {
    from_ = from;
    to_ = to;
    t_ = 0;
    GetGameObject().SetActive(true);
    GetTransform().SetPosition(from);
  }
  void Update() override {
    const float len = std::max(glm::distance(from_, to_), 0.01f);
    // t_ is the fraction of the path flown, and dividing by the length keeps the speed at 24 units
    // a second: a 12 unit shot takes half a second. The floor on len avoids dividing by zero.
    t_ += GetEngine().GetTime().DeltaTime() * 24.f / len;
    if (t_ >= 1.f) {
      // DemoGun reads this inactive state as "free to launch".
      GetGameObject().SetActive(false);
      return;
    }
    // The sine lifts the straight path into a low arc, 0.4 high halfway and about zero at both
    // ends.
    GetTransform().SetPosition(glm::mix(from_, to_, t_) + glm::vec3(0, std::sin(t_ * 3.14159f) * 0.4f, 0));
    GetTransform().SetForward(to_ - from_);
  }

 private:
  glm::vec3 from_{0.f}, to_{0.f};
  float t_ = 1;
};

// Turns to the nearest zombie and fires at it every so often.
class DemoGun : public engine::Component {
 public:
  // The targets and bolts are borrowed, not owned, and must outlive the gun. The delay serves as
  // the first cooldown, so guns can start out of step.
  DemoGun(std::vector<engine::Transform*> targets, std::vector<DemoProjectile*> bolts, float interval, float delay)
      : targets_(std::move(targets)), bolts_(std::move(bolts)), interval_(interval), cooldown_(delay) {}
  void Update() override {
    auto& t = GetTransform();
    const glm::vec3 p = t.Position();
    engine::Transform* best = nullptr;
    float bestD = 1e9f;
    for (auto* z : targets_) {
      const float d = glm::distance(z->Position(), p);
      if (d < bestD) {
        bestD = d;
        best = z;
      }
    }
    if (!best) return;
    glm::vec3 dir = best->Position() - p;
    dir.y = 0;
    // The aim is level, since y was cleared. A target straight above or below leaves no direction,
    // and normalising that would give NaN, so the gun keeps its old heading.
    if (glm::length(dir) > 1e-3f) t.SetForward(glm::normalize(dir));
    cooldown_ -= GetEngine().GetTime().DeltaTime();
    // The cooldown runs on while nothing is within 14 units, so the gun fires as soon as a target
    // comes into range.
    if (cooldown_ > 0 || bestD > 14.f) return;
    // Restarted before a bolt is found: if all are in flight, this shot is skipped and the next
    // try comes a full interval later.
    cooldown_ = interval_;
    for (auto* b : bolts_) {
      if (!b->GetGameObject().ActiveSelf()) {
        b->Launch(p + t.Forward() * 0.7f + glm::vec3(0, 0.1f, 0), best->Position() + glm::vec3(0, 0.8f, 0));
        break;
      }
    }
  }

 private:
  std::vector<engine::Transform*> targets_;
  std::vector<DemoProjectile*> bolts_;
  float interval_;
  float cooldown_;
};

// A looping track: a rounded loop around the battlefield, longer than wide to fill a portrait view.
std::vector<glm::vec3> TrackPoints() {
  std::vector<glm::vec3> pts;
  const int n = 16;
  for (int i = 0; i < n; ++i) {
    const float a = 2.f * 3.14159265f * static_cast<float>(i) / n;
    // A squircle: straight-ish sides, round ends.
    const float c = std::cos(a), s = std::sin(a);
    // The power 0.6 pushes values outwards: at 45 degrees 0.707 becomes 0.812, so x is 6.09 rather
    // than 5.3. It works on the absolute value, as a negative base would give NaN, and copysign
    // puts the sign back. The loop spans x from -7.5 to 7.5 and z from -3.5 to 15.5.
    const float x = 7.5f * std::copysign(std::pow(std::abs(c), 0.6f), c);
    const float z = 6.f + 9.5f * std::copysign(std::pow(std::abs(s), 0.6f), s);
    pts.emplace_back(x, 0.f, z);
  }
  return pts;
}
}  // namespace

void BuildDemoScene(engine::Engine& eng) {
  // The fixed seed repeats the same layout on every run. All draws share this one sequence, so
  // adding or removing one shifts everything placed after it.
  engine::Random rng(20240601);

  // Ground: tiles with a gentle two-tone pattern, and a dirt patch around the barrier.
  for (int gx = -4; gx <= 4; ++gx) {
    for (int gz = -4; gz <= 7; ++gz) {
      const bool alt = ((gx + gz) & 1) != 0;
      const float shade = alt ? 0.96f : 1.02f;
      Model(eng, "Ground", "ground_tile", {gx * 6.f, 0.f, gz * 6.f}, 0, glm::vec3(1.f),
            {shade, shade, shade * 0.98f, 1.f});
    }
  }

  // The track, laid from its own samples.
  engine::GameObject& trackGo = eng.CreateGameObject("Track");
  auto* track = trackGo.AddComponent<engine::SplineComputer>(TrackPoints(), true);
  const double length = track->Length();
  // Rounded down, so a length of 50 gives 55 pieces. The loop stops short of 1, which on a closed
  // track is the same place as 0.
  const int segments = static_cast<int>(length / 0.9);
  for (int i = 0; i < segments; ++i) {
    const engine::SplineSample s = track->Evaluate(static_cast<double>(i) / segments);
    engine::GameObject& seg = Model(eng, "Rail", "track_segment", s.position);
    seg.GetTransform().SetRotation(s.Rotation());
  }

  // The barrier across the near end, the zombies' goal.
  for (int i = -2; i <= 2; ++i) {
    Model(eng, "Barrier", "barrier", BARRIER_POSITION + glm::vec3(i * 2.1f, 0.f, 0.f), i * 3.f);
  }

  // Zombies of four kinds beside the track, walking to the barrier.
  std::vector<engine::Transform*> zombies;
  const char* kinds[] = {"zombie", "zombie_runner", "zombie_brute", "zombie_toxic"};
  for (int i = 0; i < DEMO_ZOMBIE_COUNT; ++i) {
    // The first matching test wins: 10 fits both i % 7 == 3 and i % 4 == 2 and becomes a brute.
    // Zombies 0 to 3 are plain, runner, toxic and brute.
    const int kind = i % 7 == 3 ? 2 : (i % 5 == 1 ? 1 : (i % 4 == 2 ? 3 : 0));
    const float side = (i % 2 == 0) ? -1.f : 1.f;
    const glm::vec3 spawn{side * rng.Range(1.5f, 5.f), 0.f, rng.Range(10.f, 18.f)};
    const float progress = rng.Range(0.f, 1.f);
    // Starts each zombie up to 80% of the way along, so the field is already spread out on the
    // first frame. The walker still gets the real spawn point for its later rounds.
    const glm::vec3 start = glm::mix(spawn, BARRIER_POSITION + glm::vec3(spawn.x * 0.35f, 0, 0), progress * 0.8f);
    const float speed = kind == 1 ? 1.6f : (kind == 2 ? 0.6f : 0.9f);
    engine::GameObject& z = Model(eng, "Zombie", kinds[kind], start, 180.f);
    z.AddComponent<DemoWalker>(spawn, speed * 0.8f, rng.Range(0.f, 3.f));
    Shadow(eng, z.GetTransform(), kind == 2 ? 1.3f : 0.8f);
    zombies.push_back(&z.GetTransform());
  }
  // The boss waits beyond the far end of the track.
  engine::GameObject& boss = Model(eng, "Boss", "boss", {1.5f, 0.f, 12.5f}, 180.f);
  boss.AddComponent<DemoWalker>(glm::vec3(1.5f, 0.f, 12.5f), 0.25f, 0.f);
  Shadow(eng, boss.GetTransform(), 3.f);
  zombies.push_back(&boss.GetTransform());

  // The train: a head following the track and wagons kept behind it, each with a gun.
  engine::GameObject& head = Model(eng, "TrainHead", "train_head", {0, 0, 0});
  auto* follower = head.AddComponent<engine::SplineFollower>(track);
  follower->SetWrapMode(engine::SplineWrapMode::Loop);
  follower->SetFollowSpeed(TRAIN_SPEED);
  follower->SetPercent(0.62);
  // Indexed by the wagon number, so it needs at least DEMO_WAGON_COUNT entries.
  const char* wagonModels[] = {"wagon_1", "wagon_2", "wagon_3", "wagon_4"};
  for (int i = 0; i < DEMO_WAGON_COUNT; ++i) {
    engine::GameObject& wagon = Model(eng, "Wagon", wagonModels[i], {0, 0, 0});
    auto* pos = wagon.AddComponent<engine::SplinePositioner>();
    pos->SetSpline(track);
    pos->SetFollowTarget(follower);
    // Distances behind the head are 2.3, 4.6, 6.9 and 9.2. UpdatePosition then places the wagon at
    // once instead of leaving it at the origin.
    pos->SetDistance(WAGON_SPACING * static_cast<float>(i + 1));
    pos->UpdatePosition();
    std::vector<DemoProjectile*> bolts;
    for (int b = 0; b < 3; ++b) {
      // Bolts are objects of their own, not children of the wagon, so they do not drift with the
      // train in flight. They start inactive, ready for the gun.
      engine::GameObject& bolt = Model(eng, "Projectile", "projectile", {0, -5, 0});
      bolts.push_back(bolt.AddComponent<DemoProjectile>());
      bolt.SetActive(false);
    }
    engine::GameObject& gun = ChildModel(eng, wagon.GetTransform(), i % 2 == 0 ? "gun" : "gun_cannon", {0.f, 1.25f, 0.f});
    gun.AddComponent<DemoGun>(zombies, bolts, 0.55f + 0.1f * static_cast<float>(i), 0.13f * static_cast<float>(i));
  }
  // The pet robot rides beside the second wagon.
  engine::GameObject& pet = Model(eng, "PetRobot", "pet_robot", {0, 0, 0});
  auto* petPos = pet.AddComponent<engine::SplinePositioner>();
  petPos->SetSpline(track);
  petPos->SetFollowTarget(follower);
  // 3.45 behind the head, midway between the first two wagons at 2.3 and 4.6; the offset moves it
  // off the track.
  petPos->SetDistance(WAGON_SPACING * 1.5f);
  petPos->SetOffset({-1.9f, 0.35f});
  petPos->UpdatePosition();
  Shadow(eng, pet.GetTransform(), 0.9f);

  // Decoration outside the loop, kept off the track and the zombies' path.
  for (int i = 0; i < 46; ++i) {
    const float x = rng.Range(-20.f, 20.f), z = rng.Range(-14.f, 36.f);
    const bool insideLoop = std::abs(x) < 10.5f && z > -5.f && z < 18.f;
    const bool byBarrier = std::abs(x) < 7.f && z < -3.f;
    // Rejected spots are not drawn again, so 46 is an upper limit. The loop's box reaches 3 units
    // past the track's widest x.
    if (insideLoop || byBarrier) continue;
    const int pick = rng.Range(0, 10);
    const char* model = pick < 5 ? "tree_pine" : (pick < 8 ? "tree_round" : "rock");
    const float s = rng.Range(0.8f, 1.35f);
    Model(eng, "Decoration", model, {x, 0.f, z}, rng.Range(0.f, 360.f), glm::vec3(s));
  }
  for (int i = 0; i < 10; ++i) {
    const float x = rng.Range(-4.f, 4.f), z = rng.Range(-1.f, 11.f);
    Model(eng, "Decoration", "rock_small", {x, 0.f, z}, rng.Range(0.f, 360.f), glm::vec3(rng.Range(0.6f, 1.1f)));
  }

  // A camera high behind the barrier, looking up the battlefield.
  engine::GameObject& camGo = eng.CreateGameObject("Main Camera");
  camGo.SetTag(engine::Camera::MAIN_CAMERA_TAG);
  auto* cam = camGo.AddComponent<engine::Camera>();
  cam->SetFieldOfView(42.f);
  cam->SetFarClipPlane(200.f);
  camGo.GetTransform().SetPosition({0.f, 31.f, -27.f});
  // The camera stands at negative z and looks towards positive z, so the far end of the field is
  // at the top of the view.
  camGo.GetTransform().LookAt({0.f, 0.f, 1.5f});

  BuildDemoHud(eng);
}

}  // namespace frontend
