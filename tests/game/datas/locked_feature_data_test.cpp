/*
 * Checks the unlocked and owned flags of a feature and the notifications raised when they change.
 * The flags are kept in the settings store under keys built from the ID, with the authored
 * defaults used while no value is stored. Plain setters only store, whereas Unlock and Own also
 * notify, and Own carries on to the features linked in FeaturesToUnlock and FeaturesToOwn. The
 * later tests follow that chain through nested links, cycles and links to the wrong kind of asset.
 */
#include "game/datas/locked_feature_data.h"

#include <gtest/gtest.h>

#include "data_test_fixture.h"

namespace {

class LockedFeatureDataTest : public DataTest {
 protected:
  // `extra` is pasted in right after the ID's closing quote, so it has to begin with a comma. The
  // file is written before the load, and a linked feature needs its own file as well.
  LockedFeatureData* Feature(const std::string& id, const std::string& extra = "") {
    Write("Features/" + id, R"({"type": "LockedFeatureData", "ID": ")" + id + "\"" + extra + "}");
    return Load<LockedFeatureData>("Features/" + id);
  }
};

TEST_F(LockedFeatureDataTest, FlagsLiveUnderTheirKeysWithTheAuthoredDefaults) {
  LockedFeatureData* plain = Feature("plain");
  LockedFeatureData* given = Feature("given", R"(, "DefaultUnlocked": true, "DefaultOwned": true)");
  ASSERT_TRUE(plain && given);
  EXPECT_EQ(plain->UNLOCK_KEY(), "FEATURE_UNLOCKED_plain");
  EXPECT_EQ(plain->OWNED_KEY(), "FEATURE_OWNED_plain");
  EXPECT_FALSE(plain->IsUnlocked());
  EXPECT_FALSE(plain->IsOwned());
  EXPECT_TRUE(given->IsUnlocked());
  EXPECT_TRUE(given->IsOwned());

  plain->SetIsOwned(true);
  given->SetIsUnlocked(false);
  // The fallback -1 tells a key that was never written apart from a stored 0.
  EXPECT_EQ(store.GetInt("FEATURE_OWNED_plain", -1), 1);
  // A stored 0 outranks DefaultUnlocked: the default counts only while the key is absent.
  EXPECT_EQ(store.GetInt("FEATURE_UNLOCKED_given", -1), 0);
  EXPECT_FALSE(given->IsUnlocked());
  EXPECT_TRUE(events.empty()) << "setters raise nothing";
}

TEST_F(LockedFeatureDataTest, RecordsWithTheSameIdShareTheirState) {
  LockedFeatureData* a = Feature("twin");
  Write("Features/twin_copy", R"({"type": "LockedFeatureData", "ID": "twin"})");
  LockedFeatureData* b = Load<LockedFeatureData>("Features/twin_copy");
  // The two paths give two instances, so a flag seen through both can only come from the store.
  ASSERT_TRUE(a && b && a != b);
  a->Unlock();
  EXPECT_TRUE(b->IsUnlocked());
}

// The key follows the ID, also when it changes after the flags were read (the key is kept between calls).
TEST_F(LockedFeatureDataTest, TheKeysFollowAChangedId) {
  LockedFeatureData* item = Feature("old");
  ASSERT_NE(item, nullptr);
  item->SetIsUnlocked(true);
  EXPECT_FALSE(item->IsOwned());
  // From here the flags are read under the new ID's keys, where nothing is stored yet, so the
  // default applies.
  item->ID = "new";
  EXPECT_FALSE(item->IsUnlocked());
  item->SetIsOwned(true);
  EXPECT_EQ(store.GetInt("FEATURE_OWNED_new", -1), 1);
  EXPECT_EQ(store.GetInt("FEATURE_OWNED_old", -1), -1);
  // FEATURE_UNLOCKED_ol is the beginning of FEATURE_UNLOCKED_old. A kept key compared only over
  // the shorter length would pass as current and read the old flag, which is true.
  item->ID = "ol";  // a prefix of the old key's ID
  EXPECT_FALSE(item->IsUnlocked());
  // The flag stored under the first ID is still there. Ownership was stored under "new", so it
  // does not come along.
  item->ID = "old";
  EXPECT_TRUE(item->IsUnlocked());
  EXPECT_FALSE(item->IsOwned());
}

TEST_F(LockedFeatureDataTest, UnlockRaisesEveryTimeAndLockGoesBackToTheDefault) {
  LockedFeatureData* stage = Feature("stage");
  LockedFeatureData* first = Feature("first", R"(, "DefaultUnlocked": true)");
  ASSERT_TRUE(stage && first);
  stage->Unlock();
  // Unlock does not check whether the item is already unlocked, so the second call notifies again.
  stage->Unlock();
  EXPECT_EQ(events, (std::vector<std::string>{"unlocked stage", "unlocked stage"}));
  EXPECT_TRUE(stage->IsUnlocked());

  stage->Lock();
  // Lock returns to DefaultUnlocked rather than to locked, so for `first` the result is still
  // true.
  first->Lock();
  EXPECT_FALSE(stage->IsUnlocked());
  EXPECT_TRUE(first->IsUnlocked()) << "an item unlocked by default stays unlocked";
  EXPECT_EQ(events.size(), 2u) << "Lock raises nothing";
}

TEST_F(LockedFeatureDataTest, OwnUnlocksFirstOnlyWhenLocked) {
  LockedFeatureData* item = Feature("item");
  ASSERT_TRUE(item);
  // The item starts out locked, so Own unlocks it first; a subscriber to the ownership finds it
  // already unlocked.
  item->Own("shop");
  EXPECT_EQ(events, (std::vector<std::string>{"unlocked item", "owned item"}));
  EXPECT_TRUE(item->IsUnlocked());
  EXPECT_TRUE(item->IsOwned());

  // Owning again announces the ownership again; the unlock is not repeated while it holds.
  events.clear();
  item->Own("shop");
  EXPECT_EQ(events, (std::vector<std::string>{"owned item"}));

  // Locked again (as a restart does) but still owned: both are raised.
  events.clear();
  item->Lock();
  // Whether the unlock is raised depends on the unlocked flag alone; being owned already does not
  // suppress it.
  item->Own("");
  EXPECT_EQ(events, (std::vector<std::string>{"unlocked item", "owned item"}));
}

TEST_F(LockedFeatureDataTest, OwnUnlocksThenOwnsTheLinkedItemsBeforeStoringItself) {
  Feature("map");
  Feature("hat");
  // The scarf has a link of its own, so owning it through the outfit runs a nested Own with its
  // own unlocks.
  Feature("scarf", R"(, "FeaturesToUnlock": ["Features/map"])");
  LockedFeatureData* outfit = Feature(
      "outfit",
      R"(, "FeaturesToUnlock": ["Features/map"], "FeaturesToOwn": ["Features/hat", "Features/scarf"])");
  ASSERT_TRUE(outfit);

  // The owned flag is stored after the links ran: a subscriber of the linked items sees it unset.
  bool outfitOwnedWhenHatOwned = true;
  const auto probe = LockedFeatureData::OnOwned.Subscribe([&](const std::string& id) {
    if (id == "hat") outfitOwnedWhenHatOwned = outfit->IsOwned();
  });
  outfit->Own("win");
  // The probe captures locals of this test by reference, so it must be gone before they are.
  LockedFeatureData::OnOwned.Unsubscribe(probe);

  // The outfit unlocks itself, then the map, then owns the hat and the scarf in list order. The
  // map appears twice because the scarf unlocks it too and Unlock notifies on each call. "owned
  // outfit" closes the list since its links run first.
  EXPECT_EQ(events,
            (std::vector<std::string>{"unlocked outfit", "unlocked map", "unlocked hat", "owned hat",
                                      "unlocked scarf", "unlocked map", "owned scarf", "owned outfit"}));
  // The variable started as true, so this also fails if the probe was never called for the hat.
  EXPECT_FALSE(outfitOwnedWhenHatOwned);
  EXPECT_TRUE(Load<LockedFeatureData>("Features/map")->IsUnlocked());
  EXPECT_FALSE(Load<LockedFeatureData>("Features/map")->IsOwned());
}

TEST_F(LockedFeatureDataTest, AnAuthoredOwnershipCycleIsReportedAndStopped) {
  // ring_a -> ring_b -> ring_a, and a feature that owns itself.
  Write("Features/ring_a",
        R"({"type": "LockedFeatureData", "ID": "ring_a", "FeaturesToOwn": ["Features/ring_b"]})");
  Write("Features/ring_b",
        R"({"type": "LockedFeatureData", "ID": "ring_b", "FeaturesToOwn": ["Features/ring_a"]})");
  LockedFeatureData* a = Load<LockedFeatureData>("Features/ring_a");
  LockedFeatureData* self = Feature("self", R"(, "FeaturesToOwn": ["Features/self"])");
  ASSERT_TRUE(a && self);

  a->Own("");
  EXPECT_TRUE(a->IsOwned());
  EXPECT_TRUE(Load<LockedFeatureData>("Features/ring_b")->IsOwned());
  // ring_b's link back to ring_a is cut, so ring_b finishes first and ring_a after it, each
  // announced once.
  EXPECT_EQ(events,
            (std::vector<std::string>{"unlocked ring_a", "unlocked ring_b", "owned ring_b", "owned ring_a"}));
  EXPECT_TRUE(ErrorMentions("\"ring_a\" -> \"ring_b\" -> \"ring_a\"")) << (errors.empty() ? "" : errors[0]);

  errors.clear();
  self->Own("");
  EXPECT_TRUE(self->IsOwned());
  EXPECT_TRUE(ErrorMentions("\"self\" -> \"self\""));

  // The guard is released after a cycle: owning again works the same way.
  errors.clear();
  a->Own("");
  // One error means the ring was walked again and cut at a single place.
  EXPECT_EQ(errors.size(), 1u);
}

// A wrong link costs only that link: the item itself still becomes owned. A catalogue, by
// contrast, is refused when one of its items has the wrong type.
TEST_F(LockedFeatureDataTest, ALinkToAnotherKindOfAssetIsSkippedWithAnError) {
  Write("Features/theme", R"({"type": "ThemeConfigS", "ID": "theme"})");
  LockedFeatureData* item =
      Feature("item", R"(, "FeaturesToUnlock": ["Features/theme"], "FeaturesToOwn": ["Features/theme"])");
  ASSERT_TRUE(item);
  item->Own("");
  EXPECT_TRUE(item->IsOwned());
  // The error names the field and the position in it, here entry 0, so the same bad path in both
  // lists can be told apart.
  EXPECT_TRUE(ErrorMentions("FeaturesToUnlock/0 \"Features/theme\""));
  EXPECT_TRUE(ErrorMentions("FeaturesToOwn/0 \"Features/theme\""));
}

}  // namespace
