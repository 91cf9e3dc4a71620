// The line editor driven by scripted keys. The editor reads a grabbed mouse once per pass of its
// loop, so a scripted mouse reader presses each key of the script when its tic has come.
#include "video/lineinput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "input/controls.h"
#include "input/in_input.h"
#include "shell/settings.h"
#include "shell/ticclock.h"
#include "support/input_script.h"

namespace {

struct Step {
  std::uint32_t tic;  // tics after the editor opened
  std::function<void()> action;
};

class LineInputTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    GrabInput();
    mouseenabled = true;
    IN_SetMouseStateReader(ReadMouse);
    steps.clear();
    changes.clear();
  }
  void TearDown() override {
    mouseenabled = false;
    InputTest::TearDown();
  }
  // Runs the steps that are due, then reads the scripted mouse.
  static Uint8 ReadMouse(int* x, int* y) {
    while (!steps.empty() && GetTimeCount() - start >= steps.front().tic) {
      const auto action = steps.front().action;
      steps.erase(steps.begin());
      action();
    }
    return script::ReadMouse(x, y);
  }
  static void Update(int) { changes.push_back(GetTimeCount() - start); }
  static std::function<void()> Tap(SDLKey key) {
    return [key] {
      script::PushKey(key, true);
      script::PushKey(key, false);
    };
  }
  static std::function<void()> Press(SDLKey key, bool down = true) {
    return [key, down] { script::PushKey(key, down); };
  }
  // A direction is read from the keys held, so it is held for two tics from `tic`.
  static void Hold(std::vector<Step>& script, std::uint32_t tic, SDLKey key) {
    script.push_back({tic, Press(key)});
    script.push_back({tic + 2, Press(key, false)});
  }
  // Runs the editor on `initial` with the keys of the script, one every two tics unless timed.
  bool Edit(const char* initial, std::vector<Step> script, bool escok = true, int maxchars = 0,
            int maxwidth = 0) {
    steps = std::move(script);
    start = GetTimeCount();
    std::strcpy(result, "unchanged");
    return US_LineInput(10, 10, result, initial, escok, maxchars, maxwidth, Update);
  }
  static std::vector<Step> Keys(std::initializer_list<SDLKey> keys) {
    std::vector<Step> script;
    std::uint32_t tic = 1;
    for (SDLKey key : keys) script.push_back({tic += 2, Tap(key)});
    return script;
  }
  static inline std::vector<Step> steps;
  static inline std::vector<std::uint32_t> changes;  // tics of the redraws, the opening one first
  static inline std::uint32_t start = 0;
  char result[MaxString];
};

TEST(LineInputDial, LettersFollowTheDialOrder) {
  struct Case {
    char from;
    int step;
    char to;
  };
  const Case cases[] = {{'Z', 1, '.'}, {'9', 1, ' '},  {' ', -1, '9'}, {'a', 1, 'A'},
                        {'#', 1, 'A'}, {'A', -1, ' '}, {'?', 1, '0'},  {'.', -1, 'Z'}};
  for (const Case& c : cases) EXPECT_EQ(USL_DialLetter(c.from, c.step), c.to) << c.from;
}

TEST_F(LineInputTest, TypingAndEditingKeysChangeTheText) {
  struct Case {
    const char* initial;
    std::initializer_list<SDLKey> keys;
    const char* expected;
  };
  const Case cases[] = {
      {"x", {SDLK_a, SDLK_b, SDLK_BACKSPACE, SDLK_c, SDLK_RETURN}, "xac"},
      {"xyz", {SDLK_HOME, SDLK_DELETE, SDLK_a, SDLK_END, SDLK_b, SDLK_RETURN}, "ayzb"},
      {"xyz", {SDLK_LEFT, SDLK_LEFT, SDLK_BACKSPACE, SDLK_q, SDLK_RETURN}, "qyz"},
      {"ab", {SDLK_INSERT, SDLK_PAGEUP, SDLK_KP5, SDLK_1, SDLK_RETURN}, "ab1"},
      {nullptr, {SDLK_SPACE, SDLK_RETURN}, " "},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Edit(c.initial, Keys(c.keys))) << c.expected;
    EXPECT_STREQ(result, c.expected);
  }
}

TEST_F(LineInputTest, EscapeCancelsOnlyWhenAllowed) {
  EXPECT_FALSE(Edit("name", Keys({SDLK_a, SDLK_ESCAPE})));
  EXPECT_STREQ(result, "unchanged");
  EXPECT_TRUE(Edit("nam", Keys({SDLK_ESCAPE, SDLK_e, SDLK_RETURN}), false));
  EXPECT_STREQ(result, "name");
}

TEST_F(LineInputTest, AHeldDirectionStepsOnceThenRepeatsAfterAWait) {
  EXPECT_TRUE(Edit("", {{0, Press(SDLK_UP)}, {40, Press(SDLK_UP, false)}, {45, Tap(SDLK_RETURN)}}));
  EXPECT_STREQ(result, "D");  // a space begun at the end, dialled up four times
  ASSERT_EQ(changes.size(), 5u);
  EXPECT_EQ(changes[2] - changes[1], 18u);
  EXPECT_EQ(changes[3] - changes[2], 9u);
  EXPECT_EQ(changes[4] - changes[3], 9u);

  // Down dials backwards; east steps on, at the end beginning a space; west steps back, taking a
  // trailing space under the cursor away.
  std::vector<Step> script;
  std::uint32_t tic = 0;
  for (SDLKey key : {SDLK_DOWN, SDLK_RIGHT, SDLK_DOWN, SDLK_RIGHT, SDLK_LEFT, SDLK_LEFT})
    Hold(script, tic += 10, key);
  script.push_back({tic + 10, Tap(SDLK_RETURN)});
  EXPECT_TRUE(Edit("A", script));
  EXPECT_STREQ(result, "A99");
}

TEST_F(LineInputTest, ButtonsWaitThirtyFourTicsButKeysDoNot) {
  EXPECT_TRUE(Edit("ok", {{0, Press(SDLK_LCTRL)}}));  // button 0 held from the start
  EXPECT_EQ(GetTimeCount() - start, 35u);
  EXPECT_STREQ(result, "ok");
  script::PushKey(SDLK_LCTRL, false);

  EXPECT_TRUE(Edit("ok", {{0, Tap(SDLK_RETURN)}}));
  EXPECT_LE(GetTimeCount() - start, 1u);
}

TEST_F(LineInputTest, TheLengthLimitsStopTyping) {
  struct Case {
    std::string initial;
    int maxchars, maxwidth;
    std::string expected;
  };
  const Case cases[] = {
      {std::string(127, 'A'), 0, 0, std::string(127, 'A')},  // the buffer is full
      {"AB", 2, 0, "AB"},
      {"ABC", 2, 0, "ABC"},                     // longer than the limit already
      {"WWWWWWWWWWW", 0, 100, "WWWWWWWWWWWw"},  // 99 wide takes one more, 108 wide no more
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Edit(c.initial.c_str(), Keys({SDLK_w, SDLK_w, SDLK_RETURN}), true, c.maxchars, c.maxwidth));
    EXPECT_EQ(result, c.expected);
    // Dialling at the end is held to the same limits.
    std::vector<Step> dial;
    Hold(dial, 0, SDLK_UP);
    dial.push_back({30, Tap(SDLK_RETURN)});
    EXPECT_TRUE(Edit(c.initial.c_str(), dial, true, c.maxchars, c.maxwidth));
    EXPECT_EQ(result, c.expected == c.initial ? c.initial : c.initial + "A");
  }
}

TEST_F(LineInputTest, AGrabbedMouseDialsAndItsButtonsAcceptAndCancel) {
  const int centre = script::mouseY;
  EXPECT_TRUE(Edit("", {{0, [] { script::mouseY -= 61; }},
                        {1, [centre] { script::mouseY = centre; }},
                        {5, [] { script::mouseButtons = 1; }}}));
  EXPECT_STREQ(result, "A");  // moved up past 60 pixels, then re-centred by the editor
  script::mouseButtons = 0;
  MousePresent = true;
  EXPECT_FALSE(Edit("", {{0, [] { script::mouseButtons = 4; }}}));  // the right button cancels
  script::mouseButtons = 0;
}

}  // namespace
