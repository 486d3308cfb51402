// The arguments of an entry in its pattern's order, and the filling of numbered patterns that every front end uses.
#include "foundation/message_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

TEST(MessagePattern, ArgumentsComeInThePatternsOrderAndTheRecordIsTheOneGivenAsRecord) {
  struct Case {
    const char* label;
    LogEntry entry;
    Texts arguments;
    int record;
  };
  const Case cases[] = {
      {"none", makeLogEntry(Message::PdbStored), {}, -1},
      {"numbers", makeLogEntry(Message::WrongValueCount, size_t{3}, Record{12}, 18), {"3", "12", "18"}, 1},
      // The other numbers equal the record but are not it.
      {"same number elsewhere", makeLogEntry(Message::WrongValueCount, 12, Record{12}, 12), {"12", "12", "12"}, 1},
      {"text then record", makeLogEntry(Message::DateNotValid, std::string_view("\xE9t\xE9\0x", 5), Record{1}),
       {std::string("\xE9t\xE9\0x", 5), "1"}, 1},
      {"no record", makeLogEntry(Message::WrongRecordCount, int16_t{-32768}), {"-32768"}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(argumentTexts(c.entry), c.arguments) << c.label;
    EXPECT_EQ(c.entry.recordArgument, c.record) << c.label;
  }
  EXPECT_EQ(argumentsInUtf8(cases[3].entry), (Texts{std::string("\xC3\xA9t\xC3\xA9\0x", 7), "1"}));
  // A file's name and the system's reason are shown as given, never decoded.
  const LogEntry opened = makeLogEntry(Message::FileNotOpened, SystemText{"absent_\xC3\xA9.csv"},
                                       SystemText{"No such file or directory"});
  EXPECT_EQ(argumentsInUtf8(opened), (Texts{"absent_\xC3\xA9.csv", "No such file or directory"}));
  const LogEntry mixed = makeLogEntry(Message::LinkUnusable, SystemText{"l\xC3\xA9"}, "\xE9");
  EXPECT_EQ(argumentsInUtf8(mixed), (Texts{"l\xC3\xA9", "\xC3\xA9"}));
}

TEST(MessagePattern, EnglishPatternsAreNumberedAsTheTranslationsWriteThem) {
  EXPECT_EQ(numberedPattern("There is %d values for the records #%d while waiting for %d"),
            "There is %1 values for the records #%2 while waiting for %3");
  EXPECT_EQ(numberedPattern("%s at 100%% of %d"), "%1 at 100% of %2");
  EXPECT_EQ(numberedPattern("OK, all right."), "OK, all right.");
}

TEST(MessagePattern, FillingPutsEachNumberedArgumentOnceInOnePass) {
  struct Case {
    const char* pattern;
    Texts arguments;
    std::string filled;
  };
  const Case cases[] = {
      {"La date '%1' de la fiche #%2", {"x", "7"}, "La date 'x' de la fiche #7"},
      {"%2 avant %1", {"a", "b"}, "b avant a"},
      // An argument's own "%1" or "%2" is not filled again.
      {"'%1' et '%2'", {"%2", "%1"}, "'%2' et '%1'"},
      {"%0, %3 et 100%", {"a", "b"}, "%0, %3 et 100%"},
      {"%1%1", {"\xC3\xA9"}, "\xC3\xA9\xC3\xA9"},
  };
  for (const Case& c : cases) EXPECT_EQ(fillPattern(c.pattern, c.arguments), c.filled) << c.pattern;
}

}  // namespace
