/*
 * Checks how a singleton component comes into being, through lookups on a fresh engine and the
 * messages left in its log. Instance() takes a component already placed in a scene, or else tries
 * the template named by the type's attribute, and failing that makes an empty object, except that
 * the serialized variant returns null instead. ExistingInstance() looks without creating, so the
 * tests use it to see that an instance is gone. Instances belong to an engine and end with their
 * object.
 */
#include "core/events/singleton.h"

#include <gtest/gtest.h>

#include <string>

#include "core/events/type_name.h"
#include "engine/engine.h"

using Kestrel::Core::Runtime::SerializedSingleton;
using Kestrel::Core::Runtime::Singleton;
using Kestrel::Core::Runtime::SingletonAttribute;
using Kestrel::Core::Runtime::TypeName;

namespace {

// Counts Init calls per class, so a test sees a second initialisation.
template <class Derived, template <class> class Base>
struct Counted : Base<Derived> {
  // Runs for the instance that is kept; a rejected duplicate stays at 0, which is how the tests
  // tell the two apart.
  void Init() override { ++inits; }
  int inits = 0;
};

struct SceneManagerX : Counted<SceneManagerX, Singleton> {};
struct EmptyMade : Counted<EmptyMade, Singleton> {};
struct DataHolder : Counted<DataHolder, SerializedSingleton> {};
struct KeptManager : Counted<KeptManager, Singleton> {
  // The first value names the template, the second decides whether the object made from it lives
  // in the persistent scene and so outlives LoadScene.
  static constexpr SingletonAttribute SINGLETON_ATTRIBUTE{"KeptManagerTemplate", true};
  // Set to 42 by the registered template, so 0 would reveal an instance that was created empty.
  int authored = 0;
};
struct SceneOnlyFromTemplate : Counted<SceneOnlyFromTemplate, Singleton> {
  static constexpr SingletonAttribute SINGLETON_ATTRIBUTE{"SceneOnlyFromTemplate", false};
};
struct MissingTemplate : Counted<MissingTemplate, Singleton> {
  static constexpr SingletonAttribute SINGLETON_ATTRIBUTE{"NoSuchTemplate", false};
};
struct MissingSerialized : Counted<MissingSerialized, SerializedSingleton> {
  static constexpr SingletonAttribute SINGLETON_ATTRIBUTE{"NoSuchTemplate", true};
};
struct UnnamedTemplate : Counted<UnnamedTemplate, Singleton> {
  static constexpr SingletonAttribute SINGLETON_ATTRIBUTE{"", false};
};
// Its template gets registered, but the builder adds no component, unlike MissingTemplate, whose
// name is not registered at all.
struct WrongTemplate : Counted<WrongTemplate, Singleton> {
  static constexpr SingletonAttribute SINGLETON_ATTRIBUTE{"WrongTemplate", false};
};

class SingletonTest : public ::testing::Test {
 protected:
  bool Logged(engine::LogLevel level, const std::string& text) { return eng.GetLog().Contains(level, text); }
  engine::Engine eng{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
};

TEST_F(SingletonTest, TwoInOneSceneKeepTheFirstInitialisedOnceAndDestroyTheOther) {
  // Built under an inactive root and woken together, as a loaded scene is.
  auto& root = eng.CreateGameObject("root");
  root.SetActive(false);
  auto& first = eng.CreateGameObject("first", root.GetTransform());
  auto& second = eng.CreateGameObject("second", root.GetTransform());
  auto* a = first.AddComponent<SceneManagerX>();
  auto* b = second.AddComponent<SceneManagerX>();
  root.SetActive(true);
  EXPECT_EQ(SceneManagerX::Instance(), a);
  EXPECT_EQ(a->inits, 1);
  // b is marked for destruction but still in memory, so its counter must be read before
  // FlushDestroyed.
  EXPECT_EQ(b->inits, 0);
  EXPECT_TRUE(second.IsDestroying());
  EXPECT_FALSE(first.IsDestroying());
  EXPECT_TRUE(Logged(engine::LogLevel::Warning,
                     "There is more than one instance of Singleton of type \"SceneManagerX\". Keeping the first. "
                     "Destroying the others."));
  eng.FlushDestroyed();
  EXPECT_EQ(SceneManagerX::Instance(), a);
  EXPECT_EQ(a->inits, 1);
}

// Both objects are active from the start, so a is awake before b is added. Unlike the shared
// wake-up above, this destroys b's object without a warning.
TEST_F(SingletonTest, LaterDuplicateDestroysItsOwnObjectSilently) {
  auto* a = eng.CreateGameObject("a").AddComponent<SceneManagerX>();
  auto& other = eng.CreateGameObject("b");
  auto* b = other.AddComponent<SceneManagerX>();
  EXPECT_EQ(SceneManagerX::Instance(), a);
  EXPECT_EQ(b->inits, 0);
  EXPECT_TRUE(other.IsDestroying());
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Warning), 0u);
}

TEST_F(SingletonTest, FoundInSceneWithoutCreatingAnything) {
  auto* a = eng.CreateGameObject("placed").AddComponent<SceneManagerX>();
  const auto objects = eng.LiveObjectCount();
  EXPECT_EQ(SceneManagerX::Instance(), a);
  EXPECT_EQ(eng.LiveObjectCount(), objects);
  EXPECT_EQ(a->inits, 1);
}

TEST_F(SingletonTest, PlainSingletonIsCreatedEmptyOnFirstAccess) {
  EmptyMade* made = EmptyMade::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetGameObject().Name(), "EmptyMade");
  EXPECT_EQ(made->inits, 1);
  EXPECT_EQ(EmptyMade::Instance(), made);
  EXPECT_EQ(eng.LiveObjectCount(), 1u);
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error), 0u) << "no attribute, so no template was asked for";
}

// DataHolder names no template and MissingSerialized names one that is not registered; both yield
// null rather than an empty object.
TEST_F(SingletonTest, SerializedSingletonStaysEmpty) {
  EXPECT_EQ(DataHolder::Instance(), nullptr);
  EXPECT_EQ(eng.LiveObjectCount(), 0u);
  EXPECT_EQ(MissingSerialized::Instance(), nullptr);
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "NoSuchTemplate"));
  EXPECT_EQ(eng.GetLog().Count(engine::LogLevel::Error), 0u) << "the serialized variant only warns";
}

TEST_F(SingletonTest, TemplateNamedByTheAttributeIsInstantiatedAndKeptAcrossSceneLoads) {
  eng.GetResources().Register("KeptManagerTemplate",
                              [](engine::GameObject& go) { go.AddComponent<KeptManager>()->authored = 42; });
  eng.GetResources().Register("SceneOnlyFromTemplate",
                              [](engine::GameObject& go) { go.AddComponent<SceneOnlyFromTemplate>(); });
  eng.RegisterSceneBuilder("Level", [](engine::Scene&) {});
  KeptManager* kept = KeptManager::Instance();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->authored, 42);
  EXPECT_EQ(kept->inits, 1);
  EXPECT_EQ(kept->GetGameObject().Name(), "KeptManager");
  EXPECT_EQ(kept->GetGameObject().GetScene(), &eng.PersistentScene());
  SceneOnlyFromTemplate* local = SceneOnlyFromTemplate::Instance();
  ASSERT_NE(local, nullptr);
  EXPECT_NE(local->GetGameObject().GetScene(), &eng.PersistentScene());

  eng.LoadScene("Level");
  EXPECT_EQ(KeptManager::Instance(), kept);
  EXPECT_EQ(kept->inits, 1);
  // The scene's instance died with its scene; the next access makes a new one.
  EXPECT_EQ(SceneOnlyFromTemplate::ExistingInstance(), nullptr);
  // local dangles after the load and must not be used. The new component has its own counter, so 1
  // means one Init on this object, not a carried-over count.
  SceneOnlyFromTemplate* again = SceneOnlyFromTemplate::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->inits, 1);
}

TEST_F(SingletonTest, TemplateProblemsAreReportedAndThePlainVariantFallsBackToEmpty) {
  eng.GetResources().Register("WrongTemplate", [](engine::GameObject&) {});
  struct Case {
    const char* what;
    engine::LogLevel level;
    std::string text;
    // Plain function pointers, which captureless lambdas convert to; the casts to the common base
    // let one loop drive three separate types.
    engine::Component* (*instance)();
  };
  const Case cases[] = {
      {"missing template", engine::LogLevel::Error,
       "There is no resource template \"NoSuchTemplate\" for Singleton of type \"MissingTemplate\". Please put it "
       "into the Resources folder.",
       [] { return static_cast<engine::Component*>(MissingTemplate::Instance()); }},
      {"empty template name", engine::LogLevel::Warning,
       "The resource template name of Singleton of type \"UnnamedTemplate\" is empty.",
       [] { return static_cast<engine::Component*>(UnnamedTemplate::Instance()); }},
      {"template without the component", engine::LogLevel::Error,
       "The resource template \"WrongTemplate\" has no component of type \"WrongTemplate\".",
       [] { return static_cast<engine::Component*>(WrongTemplate::Instance()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Otherwise a message left by an earlier row could satisfy this row's check.
    eng.GetLog().ClearRecords();
    engine::Component* made = c.instance();
    EXPECT_TRUE(Logged(c.level, c.text));
    ASSERT_NE(made, nullptr) << "created empty after the report";
    // The object built from WrongTemplate lacks the component and is gone after this flush,
    // leaving 1 live object instead of 2.
    eng.FlushDestroyed();
    EXPECT_EQ(eng.LiveObjectCount(), 1u) << "only the empty object is left";
    // Clears the field for the next row, whose count of 1 would otherwise include this object.
    eng.Destroy(&made->GetGameObject());
    eng.FlushDestroyed();
  }
}

TEST_F(SingletonTest, DestroyedInstanceIsForgottenAndAFreshEngineHasNone) {
  EmptyMade* made = EmptyMade::Instance();
  eng.Destroy(&made->GetGameObject());
  EXPECT_EQ(EmptyMade::ExistingInstance(), made) << "alive until the end of the frame";
  eng.FlushDestroyed();
  EXPECT_EQ(EmptyMade::ExistingInstance(), nullptr);
  {
    // eng is still alive here, so two engines exist at once and lookups go to the newer one. After
    // the block its instance is gone, and the lookup returns null rather than a dangling pointer.
    engine::Engine other{engine::EngineOptions{.seed = 1, .consoleLog = false, .clock = nullptr}};
    EXPECT_EQ(EmptyMade::ExistingInstance(), nullptr);
    EXPECT_NE(EmptyMade::Instance(), nullptr);
  }
  EXPECT_EQ(EmptyMade::ExistingInstance(), nullptr) << "the other engine's instance stays with it";
}

TEST(TypeNameTest, NamespacesAreCutAndTemplatesKept) {
  EXPECT_EQ(TypeName<Kestrel::Core::Runtime::SingletonAttribute>(), "SingletonAttribute");
  EXPECT_EQ(TypeName<SceneManagerX>(), "SceneManagerX");
  // The leading qualifiers of the outer name are cut while those inside the template arguments
  // stay, so Singleton loses its namespaces and EmptyMade keeps its own.
  EXPECT_EQ(TypeName<Singleton<EmptyMade>>(), "Singleton<(anonymous namespace)::EmptyMade>");
}

}  // namespace
