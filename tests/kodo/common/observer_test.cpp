/*
 * Checks an event hub that keeps callbacks by name and runs them in order of registration.
 * Callbacks are lambdas, removed by their subscription token, or object and member pairs, removed
 * by naming the same pair. Several tests change or clear the registrations from inside a running
 * callback, or destroy a listener, to fix what a patch does then.
 */
#include "kodo/common/observer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace {

using KodoExtension::Observer;

struct Listener {
  std::vector<std::string>* calls;
  void OnHit() { calls->push_back("hit"); }
  void OnLand() { calls->push_back("land"); }
};

// A listener owned by a scene object, so that destroying the object also frees the listener.
class ListenerComponent : public engine::Component {
 public:
  int hits = 0;
  void OnHit() { ++hits; }
};

TEST(Observer, RunsCallbacksInOrderAndDuplicatesTwice) {
  Observer observer;
  std::vector<std::string> calls;
  Listener listener{&calls};
  observer.RegisterEvent("jump", [&] { calls.push_back("first"); });
  observer.RegisterEvent("jump", &listener, &Listener::OnHit);
  // The same pair registered again is kept as a second entry, so it runs twice.
  observer.RegisterEvent("jump", &listener, &Listener::OnHit);
  observer.RegisterEvent("land", &listener, &Listener::OnLand);

  observer.PatchEvent("jump");

  EXPECT_EQ(calls, (std::vector<std::string>{"first", "hit", "hit"}));
  EXPECT_EQ(observer.CallbackCount("jump"), 3u);
}

TEST(Observer, UnregisterRemovesOneOccurrenceAndKeepsTheName) {
  Observer observer;
  std::vector<std::string> calls;
  Listener listener{&calls};
  observer.RegisterEvent("hit", &listener, &Listener::OnHit);
  observer.RegisterEvent("hit", &listener, &Listener::OnLand);
  observer.RegisterEvent("hit", &listener, &Listener::OnHit);

  // The entries are hit, land, hit. Removing the latest match leaves hit, land; removing the first
  // would leave land, hit.
  observer.UnregisterEvent("hit", &listener, &Listener::OnHit);
  observer.PatchEvent("hit");
  EXPECT_EQ(calls, (std::vector<std::string>{"hit", "land"})) << "the latest registration goes";

  const engine::Subscription token = observer.RegisterEvent("hit", [&] { calls.push_back("lambda"); });
  observer.UnregisterEvent("hit", token);
  observer.UnregisterEvent("hit", &listener, &Listener::OnHit);
  observer.UnregisterEvent("hit", &listener, &Listener::OnLand);
  calls.clear();
  observer.PatchEvent("hit");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(observer.HasEvent("hit"));
  EXPECT_EQ(observer.CallbackCount("hit"), 0u);
}

TEST(Observer, UnknownNamesDoNothing) {
  Observer observer;
  // The null pointer does no harm because no callback of this listener ever runs.
  Listener listener{nullptr};
  observer.PatchEvent("never");
  observer.UnregisterEvent("never", &listener, &Listener::OnHit);
  observer.UnregisterEvent("never", engine::Subscription{42});
  EXPECT_FALSE(observer.HasEvent("never"));
}

TEST(Observer, CallbacksMayChangeRegistrationsDuringAPatch) {
  Observer observer;
  std::vector<std::string> calls;
  // Captured by reference, since the token is assigned after the callback that uses it has been
  // registered.
  engine::Subscription later;
  observer.RegisterEvent("go", [&] {
    calls.push_back("a");
    observer.UnregisterEvent("go", later);
    observer.RegisterEvent("go", [&] { calls.push_back("added"); });
  });
  later = observer.RegisterEvent("go", [&] { calls.push_back("removed"); });

  observer.PatchEvent("go");
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}))
      << "removed skipped at once, added waits for the next patch";

  // The second patch runs the callback added by the first. Running "a" again adds one more, which
  // waits in turn and so does not show up.
  calls.clear();
  observer.PatchEvent("go");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "added"}));
}

TEST(Observer, ClearDuringAPatchStopsTheRestSafely) {
  Observer observer;
  int after = 0;
  int nested = 0;
  observer.RegisterEvent("go", [&] {
    ++nested;
    // The outer call enters here with nested at 1. The inner patch raises it to 2 and clears the
    // events, so neither patch goes on to the second callback and after stays 0.
    if (nested == 1) observer.PatchEvent("go");  // re-entrant patch of the same name
    observer.ClearEvents();
  });
  observer.RegisterEvent("go", [&] { ++after; });

  observer.PatchEvent("go");

  EXPECT_EQ(nested, 2);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(observer.HasEvent("go"));
  observer.PatchEvent("go");
  EXPECT_EQ(nested, 2);
}

TEST(Observer, DropsMembersOfDestroyedObjects) {
  engine::Runtime rt;
  engine::SceneObject* object = engine::SceneObject::Create("listener");
  auto* listener = object->AddComponent<ListenerComponent>();
  Observer observer;
  observer.RegisterEvent("hit", listener, &ListenerComponent::OnHit);
  observer.PatchEvent("hit");
  EXPECT_EQ(listener->hits, 1);

  // The listener pointer dangles after this, so the remaining checks ask the observer alone.
  engine::SceneObject::DestroyImmediate(object);
  observer.PatchEvent("hit");  // must not reach the freed component
  EXPECT_EQ(observer.CallbackCount("hit"), 0u);
}

}  // namespace
