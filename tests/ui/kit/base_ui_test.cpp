/*
 * Checks how panels animate in and out and how a priority queue picks the one on screen. Recording
 * panels append their hook calls to a shared journal, which the tests compare with the panels'
 * visibility as Advance moves the animations along. Visibility and the queue's choice change
 * within the Show or Hide call itself, whereas the finish hooks need time to pass. The second
 * fixture adds panels that are routed through the engine's default queue.
 */
#include <gtest/gtest.h>

#include "engine/transform.h"
#include "engine/ui/canvas_group.h"
#include "ui/kit/base_ui_serialize.h"
#include "ui/kit/panel_priority_queue.h"
#include "ui/ui_fw_fixture.h"

using Kestrel::UI::BaseUI;
using Kestrel::UI::PanelPriorityQueue;
using Kestrel::UI::UIPanel;

namespace {

class BaseUITest : public UiFwTest {};

TEST_F(BaseUITest, ShowAndHideAnimateInRealTimeWithHooksInOrder) {
  RecordingPanel& panel = MakePanel("Shop");
  // Game time stands still for the whole test, so the animations can finish only if they run on
  // real time.
  const auto freeze = eng.GetTimeScale().Freeze("test");  // the game is paused

  panel.Show();
  EXPECT_TRUE(panel.IsVisible());
  EXPECT_EQ(journal, (std::vector<std::string>{"Shop:in-start"}));
  // The panel is visible at once but starts from the hidden scale and grows to 1 over the
  // animation.
  EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().x, UIPanel::HIDDEN_SCALE);
  Advance(0.1f);
  EXPECT_EQ(journal.size(), 1u) << "the show animation is still running";
  // Makes 0.3 s in total, long enough for the animation to end; at 0.1 s it was still running.
  Advance(0.2f);
  EXPECT_EQ(journal.back(), "Shop:in-finish");
  EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().x, 1.f);
  EXPECT_TRUE(driver.IsVisible("Shop"));

  ASSERT_TRUE(Press("ShopClose"));
  EXPECT_FALSE(panel.IsVisible()) << "a closing panel already counts as closed";
  EXPECT_EQ(journal.back(), "Shop:out-start");
  EXPECT_TRUE(panel.GetGameObject().ActiveSelf()) << "still animating out";
  // Input is cut off as soon as hiding starts, although the object stays active until the
  // animation ends.
  EXPECT_FALSE(panel.GetGameObject().GetComponent<engine::CanvasGroup>()->Interactable());
  Advance(0.3f);
  EXPECT_FALSE(panel.GetGameObject().ActiveSelf());
  EXPECT_EQ(journal, (std::vector<std::string>{"Shop:in-start", "Shop:in-finish", "Shop:out-start", "Shop:out-finish"}));
}

TEST_F(BaseUITest, RepeatedShowOrHideDoesNotRunHooksAgain) {
  RecordingPanel& panel = MakePanel("Settings");
  panel.Hide();  // never shown
  EXPECT_TRUE(journal.empty());
  panel.Show();
  Advance(0.3f);
  // The panel is already open, so this call must not replay the start and finish hooks.
  panel.Show();
  Advance(0.3f);
  EXPECT_EQ(journal, (std::vector<std::string>{"Settings:in-start", "Settings:in-finish"}));
}

TEST_F(BaseUITest, ShowDuringHideTurnsAround) {
  RecordingPanel& panel = MakePanel("Pet");
  panel.Show();
  Advance(0.3f);
  panel.Hide();
  Advance(0.1f);
  // Comes 0.1 s into the hide animation. The new Show has to cancel the rest of it; otherwise its
  // end would deactivate a panel that is meant to be open, and out-finish would appear in the
  // journal.
  panel.Show();
  Advance(0.3f);
  EXPECT_TRUE(panel.GetGameObject().ActiveSelf());
  EXPECT_TRUE(panel.IsVisible());
  EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().x, 1.f);
  EXPECT_EQ(journal.back(), "Pet:in-finish");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Pet:out-finish"), 0);
}

TEST_F(BaseUITest, SerializedPanelForwardsToItsElement) {
  engine::GameObject& go = Box("Rate", Root(), {0, 0}, {500, 500});
  // Starts inactive, so the component finds its element hidden and the first Show has something to
  // do.
  go.SetActive(false);
  auto* panel = go.AddComponent<Kestrel::UI::BaseUISerialize>();
  EXPECT_FALSE(panel->IsVisible());
  panel->Show();
  EXPECT_TRUE(panel->IsVisible());
  Advance(0.3f);
  EXPECT_TRUE(driver.IsVisible("Rate"));
  panel->Hide();
  Advance(0.3f);
  EXPECT_FALSE(go.ActiveSelf());
}

// ---- the priority queue -------------------------------------------------------------------

class PriorityQueueTest : public UiFwTest {
 protected:
  // Makes a panel that asks the queue before it shows. Both settings are made before Show, which
  // is where the queue decides; a panel from plain MakePanel skips the queue.
  RecordingPanel& Prio(const std::string& name, int priority) {
    RecordingPanel& p = MakePanel(name);
    p.SetUsePriority(true);
    p.SetPriority(priority);
    return p;
  }
  std::vector<std::string> Pending() {
    std::vector<std::string> out;
    for (BaseUI* p : queue().PendingPanels()) out.push_back(p->GetGameObject().Name());
    return out;
  }
  // Returns an empty string when nothing is showing, so tests can compare names without a null
  // check.
  std::string Showing() {
    BaseUI* p = queue().ShowingPanel();
    return p ? p->GetGameObject().Name() : "";
  }
  PanelPriorityQueue& queue() { return PanelPriorityQueue::Default(eng); }
};

TEST_F(PriorityQueueTest, ShowAndHideSequenceFollowsPriority) {
  RecordingPanel& a = Prio("A", 1);
  RecordingPanel& b = Prio("B", 2);
  RecordingPanel& c = Prio("C", 0);
  RecordingPanel& d = Prio("D", 1);
  RecordingPanel& neg = Prio("Neg", -1);

  a.Show();
  EXPECT_EQ(Showing(), "A");
  b.Show();  // higher: replaces A, which is not queued again
  EXPECT_EQ(Showing(), "B");
  EXPECT_FALSE(a.IsVisible());
  EXPECT_TRUE(Pending().empty());
  c.Show();
  d.Show();
  neg.Show();  // ignored while another shows
  // The waiting list is in order of arrival, C with priority 0 before D with 1. Priority counts
  // when the next panel is picked, so D is shown first after B closes.
  EXPECT_EQ(Pending(), (std::vector<std::string>{"C", "D"}));
  EXPECT_FALSE(c.IsVisible());
  EXPECT_FALSE(neg.IsVisible());
  Advance(0.3f);

  ASSERT_TRUE(Press("BClose"));
  EXPECT_EQ(Showing(), "D") << "the highest waiting priority comes next";
  Advance(0.3f);
  ASSERT_TRUE(Press("DClose"));
  EXPECT_EQ(Showing(), "C");
  Advance(0.3f);
  ASSERT_TRUE(Press("CClose"));
  EXPECT_EQ(Showing(), "");
  Advance(0.3f);
  EXPECT_FALSE(a.IsVisible()) << "a replaced panel never comes back";
  EXPECT_FALSE(neg.IsVisible());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "A:in-start"), 1);
  // A negative priority does not wait: its Show was dropped while B was showing, and the emptied
  // queue has nothing to bring back.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Neg:in-start"), 0);
}

TEST_F(PriorityQueueTest, NegativePriorityShowsWhenNothingElseDoes) {
  RecordingPanel& neg = Prio("Neg", -1);
  neg.Show();
  EXPECT_EQ(Showing(), "Neg");
  EXPECT_TRUE(neg.IsVisible());
}

TEST_F(PriorityQueueTest, EqualPriorityDoesNotReplaceAndWaitsInArrivalOrder) {
  RecordingPanel& a = Prio("A", 3);
  RecordingPanel& b = Prio("B", 3);
  RecordingPanel& c = Prio("C", 3);
  a.Show();
  b.Show();
  c.Show();
  EXPECT_EQ(Showing(), "A");
  // No time is advanced in this test: the queue moves on within the Hide call, without waiting for
  // the closing animation.
  a.Hide();
  EXPECT_EQ(Showing(), "B");
  b.Hide();
  EXPECT_EQ(Showing(), "C");
  EXPECT_TRUE(c.IsVisible());
}

TEST_F(PriorityQueueTest, HidingAWaitingPanelDropsItWithoutTouchingTheShowingOne) {
  RecordingPanel& a = Prio("A", 5);
  RecordingPanel& b = Prio("B", 1);
  RecordingPanel& c = Prio("C", 2);
  a.Show();
  b.Show();
  c.Show();
  // B is only waiting here, so this removes it from the list. Treating it as the end of the
  // showing panel would bring up C while A is still open.
  b.Hide();
  EXPECT_EQ(Showing(), "A") << "hiding a waiting panel must not promote another over the showing one";
  EXPECT_EQ(Pending(), (std::vector<std::string>{"C"}));
  a.Hide();
  EXPECT_EQ(Showing(), "C");
  c.Hide();
  EXPECT_EQ(Showing(), "");
  EXPECT_FALSE(b.IsVisible());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "B:in-start"), 0);
}

TEST_F(PriorityQueueTest, ShowingTwiceQueuesNothing) {
  RecordingPanel& a = Prio("A", 1);
  RecordingPanel& b = Prio("B", 0);
  a.Show();
  a.Show();
  b.Show();
  b.Show();
  // Neither the repeated Show of A nor that of B adds an entry, so A is not waiting behind itself
  // and B is listed once.
  EXPECT_EQ(Pending(), (std::vector<std::string>{"B"}));
  a.Hide();
  b.Hide();
  EXPECT_EQ(Showing(), "");
  EXPECT_TRUE(Pending().empty());
}

TEST_F(PriorityQueueTest, PanelWithoutPriorityBypassesTheQueue) {
  RecordingPanel& a = Prio("A", 1);
  RecordingPanel& plain = MakePanel("Plain");
  a.Show();
  plain.Show();
  EXPECT_TRUE(plain.IsVisible());
  EXPECT_TRUE(a.IsVisible());
  // The plain panel opens beside A, and the queue still regards A as its showing panel.
  EXPECT_EQ(Showing(), "A");
}

TEST_F(PriorityQueueTest, DestroyedPanelsLeaveTheQueue) {
  RecordingPanel& a = Prio("A", 1);
  RecordingPanel& b = Prio("B", 0);
  RecordingPanel& c = Prio("C", 0);
  a.Show();
  b.Show();
  c.Show();
  engine::Destroy(&b.GetGameObject());
  // Completes the destruction without stepping a frame. The reference b must not be used after
  // this.
  eng.FlushDestroyed();
  // The queue hands out raw pointers, so the entry has to go together with its panel; otherwise
  // reading the names here or promoting the next panel would touch a dead object.
  EXPECT_EQ(Pending(), (std::vector<std::string>{"C"}));
  a.Hide();
  EXPECT_EQ(Showing(), "C");
}

}  // namespace
