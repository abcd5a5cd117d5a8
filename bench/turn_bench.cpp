// The human's roll and the rotation of the computer seats, each through the whole game (input,
// routines, glides, labels, one frame after another on the virtual clock) and as bare
// arithmetic on a copy of the match state, the floor it is measured against.
#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "floors.h"
#include "replay_random.h"
#include "turn_arithmetic.h"
#include "screen/board_places.h"

namespace souk::bench {

namespace {

constexpr int kHumanDie = 4;            // from the start to the first free city: the city dialog
constexpr int kWarmUpRotations = 4;     // rotations played before the measured one: a board with owners
constexpr std::uint32_t kRotationSeed = 7;
constexpr int kMaxTurnFrames = 1000;

bool arrived(const Element& token, Vec2 target) {
  const Vec2 at = token.token()->position;
  return at.x == target.x && at.y == target.y;
}

// Every token back on its seat's square in `state`, the match state as it was, nothing pending.
void restore(BenchApp& b, const GameManager& state) {
  b.game() = state;
  for (int seat = 0; seat < kSeats; ++seat) b.scene()->move(seat, state.player_pos[seat]);
  b.settle();
}

bool play_rotations(BenchApp& b, int count) {
  for (int i = 0; i < count; ++i) {
    b.scene()->Pass_the_turn();
    if (!b.run_until_human_turn()) return false;
  }
  return true;
}

// --- the human's roll ---

void BM_HumanRoll(benchmark::State& state) {
  BenchApp b;
  if (!b.start_match()) return state.SkipWithError("the match did not start");
  Element* token = b.element("Players[0]");
  Element* dialog = b.element("CountryDialogPanel");
  if (!token || !token->token() || !dialog) return state.SkipWithError("no human token or city dialog");
  const GameManager start = b.game();
  const Vec2 target = square_place(0, start.player_pos[0] + kHumanDie)->at;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    dialog->hide();
    restore(b, start);
    b.random.queue(kHumanDie);
    state.ResumeTiming();
    if (!b.press("btn_play")) {
      state.SkipWithError("btn_play could not be pressed");
      break;
    }
    frames = 1;
    for (; !arrived(*token, target) && frames < kMaxTurnFrames; ++frames) b.frames(1);
  }
  if (!dialog->shown()) state.SkipWithError("the roll did not end in the city dialog");
  state.counters["frames"] = frames;
}
BENCHMARK(BM_HumanRoll);

void BM_HumanRollArithmetic(benchmark::State& state) {
  BenchApp b;
  if (!b.start_match()) return state.SkipWithError("the match did not start");
  const GameManager start = b.game();
  ReplayRandom dice({kHumanDie});
  for (auto _ : state) {
    GameManager gm = start;
    dice.rewind();
    human_roll_arithmetic(gm, dice);
    benchmark::DoNotOptimize(gm);
  }
}
BENCHMARK(BM_HumanRollArithmetic);

// --- the rotation ---

// A match some rotations in, where the seats own cities and pay rent.
bool reach_mid_game(BenchApp& b) { return b.start_match() && play_rotations(b, kWarmUpRotations); }

void BM_Rotation(benchmark::State& state) {
  BenchApp b;
  if (!reach_mid_game(b)) return state.SkipWithError("the warm-up rotations did not come back");
  const GameManager mid = b.game();

  // The floor must play this very rotation: same draws, same state afterwards.
  GameManager expected = mid;
  ScriptedRandom seeded(kRotationSeed);
  rotation_arithmetic(expected, seeded);
  b.random.reseed(kRotationSeed);
  if (!play_rotations(b, 1)) return state.SkipWithError("the rotation did not come back");
  if (!same_turn_state(b.game(), expected))
    return state.SkipWithError("the arithmetic floor does not play the same rotation");

  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    restore(b, mid);
    b.random.reseed(kRotationSeed);
    const auto before = b.app().clock().frame;
    state.ResumeTiming();
    b.scene()->Pass_the_turn();
    if (!b.run_until_human_turn()) {
      state.SkipWithError("the rotation did not come back");
      break;
    }
    frames = static_cast<int>(b.app().clock().frame - before);
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_Rotation);

void BM_RotationArithmetic(benchmark::State& state) {
  BenchApp b;
  if (!reach_mid_game(b)) return state.SkipWithError("the warm-up rotations did not come back");
  const GameManager mid = b.game();
  ScriptedRandom seeded(kRotationSeed);
  RecordingRandom recorder(seeded);
  GameManager probe = mid;
  rotation_arithmetic(probe, recorder);
  ReplayRandom dice(recorder.draws);
  for (auto _ : state) {
    GameManager gm = mid;
    dice.rewind();
    rotation_arithmetic(gm, dice);
    benchmark::DoNotOptimize(gm);
  }
}
BENCHMARK(BM_RotationArithmetic);

// What a frame of the game screen costs when nothing happens in it: the part of a rotation's
// cost that its frames bring whatever the seats do.
void BM_QuietGameFrame(benchmark::State& state) {
  BenchApp b;
  if (!b.start_match()) return state.SkipWithError("the match did not start");
  b.settle();
  for (auto _ : state) b.frames(1);
}
BENCHMARK(BM_QuietGameFrame);

[[maybe_unused]] const bool registered = register_floor("BM_HumanRoll", "BM_HumanRollArithmetic") &&
                        register_floor("BM_Rotation", "BM_RotationArithmetic", 10);

}  // namespace

}  // namespace souk::bench
