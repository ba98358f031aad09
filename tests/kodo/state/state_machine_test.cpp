/*
 * Pins the order in which StateMachine calls the hooks of its states and what it remembers between
 * changes. The test states append a tagged line per hook to the Bot that owns them, so an expected
 * list of lines describes a whole scenario. States are looked up by type, created on first request
 * and then reused. FrameUpdate drives the current state each frame and its slower logic hook
 * whenever a frame counter passes the interval.
 */
#include "kodo/state/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace statetest {

// Owner of the machines under test; its list is the shared log that the states write to.
struct Bot {
  std::vector<std::string> calls;
};

// Records every hook as "<tag>.<hook>" into its owner.
template <char Tag>
class RecordingState : public KodoExtension::BaseState<Bot> {
 public:
  void OnCreated() override { Record("created"); }
  void Enter() override { Record("enter"); }
  void HandleLogic() override { Record("logic"); }
  void FrameUpdate() override { Record("frame"); }
  void Exit() override { Record("exit"); }

 protected:
  // OnCreated records too, so the machine has to attach the owner before it calls that hook.
  void Record(const char* hook) { Owner()->calls.push_back(std::string(1, Tag) + "." + hook); }
};

// Each state needs a class of its own because the machine selects by type. The named namespace
// matters as well: the tests expect it in the state name, as in "statetest.IdleState".
class IdleState : public RecordingState<'A'> {};
class MoveState : public RecordingState<'B'> {};

// Leaves for MoveState on its first frame update.
class RestlessState : public RecordingState<'R'> {
 public:
  // Changes state from inside its own hook, so the machine must keep this object alive after the
  // change and look up the current state again before running logic.
  void FrameUpdate() override {
    Record("frame");
    stateMachine()->ChangeState<MoveState>();
  }
};

}  // namespace statetest

namespace {

using KodoExtension::StateMachine;
using statetest::Bot;
using statetest::IdleState;
using statetest::MoveState;
using Calls = std::vector<std::string>;

TEST(StateMachine, StartsInPlaceholderAndFirstChangeCreatesThenEnters) {
  Bot bot;
  StateMachine<Bot> machine(&bot, 15);
  EXPECT_EQ(machine.CurrentStateName(), "");
  EXPECT_NE(machine.CurrentState(), nullptr);
  EXPECT_NE(machine.CurrentState(), machine.PrevState());
  machine.FrameUpdate();  // the placeholder has no behaviour
  auto* placeholder = machine.CurrentState();

  machine.ChangeState<IdleState>();

  EXPECT_EQ(bot.calls, (Calls{"A.created", "A.enter"}));
  EXPECT_EQ(machine.CurrentStateName(), "statetest.IdleState");
  EXPECT_EQ(machine.CurrentState(), machine.GetState<IdleState>());
  EXPECT_EQ(machine.PrevState(), placeholder);
  // The placeholder is not attached to the machine, nor is it counted among its states.
  EXPECT_EQ(machine.PrevState()->stateMachine(), nullptr);
  EXPECT_EQ(machine.states().size(), 1u);
  EXPECT_EQ(machine.GetState<IdleState>()->Owner(), &bot);
  EXPECT_EQ(machine.GetState<IdleState>()->stateMachine(), &machine);
}

TEST(StateMachine, RevisitReusesInstanceAndCreatesAfterOldExit) {
  Bot bot;
  StateMachine<Bot> machine(&bot, 15);
  machine.ChangeState<IdleState>();
  IdleState* idle = machine.GetState<IdleState>();
  machine.ChangeState<MoveState>();
  machine.ChangeState<IdleState>();

  // The second visit to A adds no "A.created". B is created only after A has exited, since its
  // first request comes from the change itself.
  EXPECT_EQ(bot.calls,
            (Calls{"A.created", "A.enter", "A.exit", "B.created", "B.enter", "B.exit", "A.enter"}));
  EXPECT_EQ(machine.CurrentState(), idle);
  EXPECT_EQ(machine.PrevState(), machine.GetState<MoveState>());
  EXPECT_EQ(machine.states().size(), 2u);
}

TEST(StateMachine, GetStateCreatesOnceWithoutEntering) {
  Bot bot;
  StateMachine<Bot> machine(&bot, 15);
  MoveState* move = machine.GetState<MoveState>();
  EXPECT_EQ(machine.GetState<MoveState>(), move);
  EXPECT_EQ(bot.calls, (Calls{"B.created"}));
  // The name stays empty because GetState creates a state without making it current.
  EXPECT_EQ(machine.CurrentStateName(), "");
}

// A bot prepares the states it will enter when it is made, so a change mid-race allocates nothing:
// neither the state nor its name.
TEST(StateMachine, PreparedStatesAreMadeOnceAndChangingToThemKeepsTheNamesRoom) {
  Bot bot;
  StateMachine<Bot> machine(&bot, 15);
  machine.Prepare<IdleState, MoveState>();
  EXPECT_EQ(bot.calls, (Calls{"A.created", "B.created"}));
  EXPECT_EQ(machine.states().size(), 2u);
  // Taken while the name is still empty. If this address is unchanged after two changes, neither
  // name needed a new buffer.
  const char* room = machine.CurrentStateName().data();
  machine.ChangeState<MoveState>();
  machine.ChangeState<IdleState>();
  EXPECT_EQ(bot.calls, (Calls{"A.created", "B.created", "B.enter", "B.exit", "A.enter"}));
  EXPECT_EQ(machine.CurrentStateName(), "statetest.IdleState");
  EXPECT_EQ(machine.CurrentStateName().data(), room) << "the name was written into the room made for it";
}

TEST(StateMachine, ChangeToCurrentStateExitsAndReenters) {
  Bot bot;
  StateMachine<Bot> machine(&bot, 15);
  machine.ChangeState<IdleState>();
  bot.calls.clear();

  // A change to the same type is not skipped: the state exits, enters again and becomes its own
  // predecessor.
  machine.ChangeState<IdleState>();

  EXPECT_EQ(bot.calls, (Calls{"A.exit", "A.enter"}));
  EXPECT_EQ(machine.PrevState(), machine.GetState<IdleState>());
  EXPECT_EQ(machine.CurrentState(), machine.GetState<IdleState>());
}

TEST(StateMachine, BackToPrevStateKeepsPrevState) {
  Bot bot;
  StateMachine<Bot> machine(&bot, 15);
  machine.ChangeState<IdleState>();
  machine.ChangeState<MoveState>();
  bot.calls.clear();

  // Going back runs exit and enter but leaves the previous state as it was, so afterwards current
  // and previous are both IdleState. A second call therefore re-enters IdleState and does not
  // toggle back to MoveState.
  machine.BackToPrevState();
  EXPECT_EQ(bot.calls, (Calls{"B.exit", "A.enter"}));
  EXPECT_EQ(machine.CurrentState(), machine.GetState<IdleState>());
  EXPECT_EQ(machine.PrevState(), machine.GetState<IdleState>());
  EXPECT_EQ(machine.CurrentStateName(), "statetest.MoveState");  // only ChangeState names

  bot.calls.clear();
  machine.BackToPrevState();
  EXPECT_EQ(bot.calls, (Calls{"A.exit", "A.enter"}));
  EXPECT_EQ(machine.CurrentState(), machine.GetState<IdleState>());
}

struct LogicCase {
  int interval;
  int frames;
  std::vector<int> logicFrames;  // 1-based FrameUpdate calls that run HandleLogic
};

class StateMachineLogic : public ::testing::TestWithParam<LogicCase> {};

TEST_P(StateMachineLogic, RunsEveryIntervalPlusOneFramesAfterFrameUpdate) {
  const LogicCase& c = GetParam();
  Bot bot;
  StateMachine<Bot> machine(&bot, c.interval);
  machine.ChangeState<IdleState>();
  bot.calls.clear();

  std::vector<int> logicFrames;
  for (int frame = 1; frame <= c.frames; ++frame) {
    const std::size_t before = bot.calls.size();
    machine.FrameUpdate();
    ASSERT_EQ(bot.calls[before], "A.frame");
    // Every frame adds "A.frame"; a second new entry means that logic ran in the same frame, after
    // it.
    if (bot.calls.size() - before == 2) {
      EXPECT_EQ(bot.calls[before + 1], "A.logic");
      logicFrames.push_back(frame);
    }
  }
  EXPECT_EQ(logicFrames, c.logicFrames);
}

// Logic runs once the counter exceeds the interval, then counting restarts. With 3, frames 1 to 3
// only count and frame 4 runs logic, then frame 8. Intervals 0 and -1 are exceeded on the first
// count, so logic runs each frame.
INSTANTIATE_TEST_SUITE_P(Intervals, StateMachineLogic,
                         ::testing::Values(LogicCase{15, 32, {16, 32}}, LogicCase{0, 4, {1, 2, 3, 4}},
                                           LogicCase{3, 10, {4, 8}}, LogicCase{-1, 3, {1, 2, 3}}),
                         [](const ::testing::TestParamInfo<LogicCase>& p) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the index is used; an interval of -1 would bring in a minus
                           // sign.
                           return "Interval" + std::to_string(p.index);
                         });

TEST(StateMachine, ChangeDuringFrameUpdateTakesEffectBeforeLogic) {
  Bot bot;
  StateMachine<Bot> machine(&bot, 0);
  machine.ChangeState<statetest::RestlessState>();
  bot.calls.clear();

  // With interval 0, logic is due in this very frame and goes to MoveState, the state current by
  // then. MoveState gets no frame update until the next call.
  machine.FrameUpdate();

  EXPECT_EQ(bot.calls, (Calls{"R.frame", "R.exit", "B.created", "B.enter", "B.logic"}));
  EXPECT_EQ(machine.CurrentStateName(), "statetest.MoveState");
  EXPECT_EQ(machine.PrevState(), machine.GetState<statetest::RestlessState>());
}

TEST(StateMachine, FrameCountCarriesAcrossStateChanges) {
  Bot bot;
  StateMachine<Bot> machine(&bot, 3);
  machine.ChangeState<IdleState>();
  machine.FrameUpdate();
  machine.FrameUpdate();
  machine.ChangeState<MoveState>();
  // The two frames spent in IdleState still count. MoveState's first frame brings the counter to
  // 3, its second passes the interval, runs logic and resets the counter to 0.
  EXPECT_EQ(machine.frameCount(), 2);
  bot.calls.clear();

  machine.FrameUpdate();
  machine.FrameUpdate();

  EXPECT_EQ(bot.calls, (Calls{"B.frame", "B.frame", "B.logic"}));
  EXPECT_EQ(machine.frameCount(), 0);
}

}  // namespace
