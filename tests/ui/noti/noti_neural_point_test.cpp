/*
 * Builds small networks of notification dots and checks which dots show. A leaf has an id and a
 * type; changing its status sets its own dot and reports to the summaries that listen to that
 * type. A summary files the reports by type and leaf id, and its dot shows while one of them is
 * active. Requests made to a sleeping leaf wait until its holder is activated.
 */
#include <gtest/gtest.h>

#include "ui/noti/noti_neural_point.h"
#include "ui/ui_fw_fixture.h"

namespace {

class NotiNeuralPointTest : public UiFwTest {
 protected:
  // The component sits on the holder and the dot is its child, so hiding the dot does not put the
  // component to sleep. SetActive must come before AddComponent: with `active` false, the
  // component is added asleep.
  NotiNeuralPoint& Dot(const std::string& name, NotiNeuralPoint::Settings s, bool active = true) {
    engine::GameObject& holder = Box(name, Root(), {0, 0}, {50, 50});
    engine::GameObject& dot = Box(name + "Dot", holder.GetTransform(), {20, 20}, {20, 20});
    dot.AddComponent<engine::Image>();
    holder.SetActive(active);
    s.thisNoti = &dot;
    return *holder.AddComponent<NotiNeuralPoint>(std::move(s));
  }
  // Reads the dot's own flag, so an inactive holder does not affect the answer.
  bool DotShown(const std::string& name) { return driver.Find(name + "Dot")->ActiveSelf(); }
};

TEST_F(NotiNeuralPointTest, AggregatorShowsWhileAnyLeafOfItsTypesIsActive) {
  NotiNeuralPoint& summary = Dot("Equip", {.thisNotiType = "equip", .notiListenersOfThisNoti = {"weapon", "pet"}});
  NotiNeuralPoint& w1 = Dot("W1", {.idThisPoint = 1, .thisNotiType = "weapon"});
  NotiNeuralPoint& w2 = Dot("W2", {.idThisPoint = 2, .thisNotiType = "weapon"});
  NotiNeuralPoint& p1 = Dot("P1", {.idThisPoint = 1, .thisNotiType = "pet"});
  NotiNeuralPoint& shop = Dot("Shop", {.idThisPoint = 9, .thisNotiType = "shop"});
  EXPECT_FALSE(DotShown("Equip")) << "dots start hidden";

  w1.ChangeThisStatusNoti(true);
  EXPECT_TRUE(DotShown("W1"));
  EXPECT_TRUE(summary.ShowNoti());
  EXPECT_TRUE(DotShown("Equip"));
  p1.ChangeThisStatusNoti(true);
  // w2 was never active, yet this report still files an entry for it, which is why "weapon" holds
  // two entries below.
  w2.ChangeThisStatusNoti(false);
  w1.ChangeThisStatusNoti(false);
  EXPECT_TRUE(DotShown("Equip")) << "the pet leaf is still active";
  shop.ChangeThisStatusNoti(true);  // not one of its types
  // The last active leaf among its types goes out, and the active shop leaf must not keep the
  // summary lit.
  p1.ChangeThisStatusNoti(false);
  EXPECT_FALSE(summary.ShowNoti());
  EXPECT_FALSE(DotShown("Equip"));
  EXPECT_EQ(summary.CurrentNotis().at("weapon").size(), 2u) << "one entry per leaf id, updated in place";
  EXPECT_FALSE(summary.CurrentNotis().contains("shop"));

  w2.ChangeThisStatusNoti(true);
  EXPECT_TRUE(DotShown("Equip"));
}

TEST_F(NotiNeuralPointTest, SameIdOfDifferentTypesAreDifferentLeaves) {
  NotiNeuralPoint& summary = Dot("Sum", {.notiListenersOfThisNoti = {"a", "b"}});
  NotiNeuralPoint& a = Dot("A", {.idThisPoint = 1, .thisNotiType = "a"});
  NotiNeuralPoint& b = Dot("B", {.idThisPoint = 1, .thisNotiType = "b"});
  a.ChangeThisStatusNoti(true);
  // If entries were keyed by id alone, this false would overwrite the true of `a` and hide the
  // summary.
  b.ChangeThisStatusNoti(false);
  EXPECT_TRUE(summary.ShowNoti());
}

TEST_F(NotiNeuralPointTest, RequestBeforeWakingWaitsAndOnlyTheLastCounts) {
  NotiNeuralPoint& summary = Dot("Sum", {.notiListenersOfThisNoti = {"summon"}});
  NotiNeuralPoint& leaf = Dot("Leaf", {.idThisPoint = 3, .thisNotiType = "summon"}, false);
  // Both requests come while the leaf sleeps. The later one, true, is what counts on waking, and
  // the summary hears nothing before that.
  leaf.ChangeThisStatusNoti(false);
  leaf.ChangeThisStatusNoti(true);
  EXPECT_FALSE(summary.ShowNoti());
  EXPECT_FALSE(leaf.IsAwake());
  // Activation wakes the leaf and delivers the waiting request at once, with no frame stepped.
  leaf.GetGameObject().SetActive(true);
  EXPECT_TRUE(leaf.IsAwake());
  EXPECT_TRUE(leaf.ShowNoti());
  EXPECT_TRUE(summary.ShowNoti());
  ASSERT_EQ(summary.CurrentNotis().at("summon").size(), 1u);
}

TEST_F(NotiNeuralPointTest, DotOutsideTheNetworkTellsNobody) {
  NotiNeuralPoint& summary = Dot("Sum", {.notiListenersOfThisNoti = {"x"}});
  NotiNeuralPoint& loner = Dot("Loner", {.idThisPoint = 1, .thisNotiType = "x", .isInNetwork = false});
  // Being outside the network stops the report, not the leaf's own dot.
  loner.ChangeThisStatusNoti(true);
  EXPECT_TRUE(DotShown("Loner"));
  EXPECT_FALSE(summary.ShowNoti());
}

}  // namespace
