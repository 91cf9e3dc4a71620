/*
 * Checks how the program ends with a message, how the log file grows and how the virtual clock
 * counts. Quit arrives here as a QuitCalled exception carrying the formatted message, so a test
 * can look at it and go on.
 */
#include <fstream>
#include <sstream>

#include "support/fixtures.h"

class QuitTest : public EngineTest {};

TEST_F(QuitTest, MessagesAndExitCodes) {
  // Before the graphics tables exist every end is a failure, even an empty message.
  EXPECT_QUITS_WITH(Quit(nullptr), 1, "");
  EXPECT_QUITS_WITH(Quit("Out of memory at %s:%i", "pm", 12), 1, "Out of memory at pm:12");
  EXPECT_QUITS_WITH(CA_CannotOpen("vswap.kzt"), 1, "Can't open vswap.kzt!\n");
}

TEST_F(QuitTest, LongMessagesAreCutTo255Characters) {
  const std::string longText(400, 'x');
  try {
    Quit("%s", longText.c_str());
  } catch (const QuitCalled& quit) {
    EXPECT_EQ(quit.message, std::string(255, 'x'));
  }
}

TEST_F(QuitTest, WriteLogAppendsRecordsEndingInAnEmptyLine) {
  ScratchDir dir;
  writeLog("VL_Bar", "destination outside the screen");
  writeLog("VL_Hlin", "second");
  std::ifstream log("log.txt");
  std::stringstream text;
  text << log.rdbuf();
  const std::string content = text.str();
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  ASSERT_EQ(content.rfind("VL_Bar: destination outside the screen ", 0), 0u);
  EXPECT_NE(content.find("\n\nVL_Hlin: second "), std::string::npos);
  EXPECT_EQ(content.substr(content.size() - 2), "\n\n");
}

TEST_F(QuitTest, VirtualClockMovesOnlyWhenAdvancedOrSleeping) {
  EXPECT_EQ(GetTimeCount(), 0u);
  AdvanceVirtualClock(1000);
  EXPECT_EQ(GetTimeCount(), 70u);
  DelayMilliseconds(15);
  EXPECT_EQ(GetMilliseconds(), 1015u);
  // The clock counts 70 ticks a second and drops the fraction: 1015 ms give 71.05, so 71.
  EXPECT_EQ(GetTimeCount(), 71u);
}
