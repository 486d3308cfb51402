// The window's remembered settings through their stored texts, and a damaged store.
#include "app/remembered_settings.h"

#include <gtest/gtest.h>

namespace {

// Sends settings through their stored texts and back, the way a store would hand them over: one
// name and text at a time, into an object that starts with the defaults. A setting whose text is
// absent or refused therefore shows up as its default. The second test uses takeSettingText alone,
// to see that a bad text leaves the value already there.
RememberedSettings throughTexts(const RememberedSettings& stored) {
  RememberedSettings read;
  for (const auto& [name, text] : settingTexts(stored)) takeSettingText(name, text, read);
  return read;
}

TEST(RememberedSettings, EverySettingComesBackFromItsText) {
  RememberedSettings stored;
  // The options below all differ from the defaults (French, false, comma), so one that got lost on
  // the way can't pass unnoticed.
  stored.pdbPath = "C:\\Caves été\\cellar.pdb";
  stored.csvPath = "/home/me/cellar;1.csv";
  stored.language = English;
  stored.utf8Csv = true;
  stored.csvSeparator = ';';
  const RememberedSettings read = throughTexts(stored);
  EXPECT_EQ(read.pdbPath, stored.pdbPath);
  EXPECT_EQ(read.csvPath, stored.csvPath);
  EXPECT_EQ(read.language, English);
  EXPECT_TRUE(read.utf8Csv);
  EXPECT_EQ(read.csvSeparator, ';');

  const RememberedSettings defaults = throughTexts(RememberedSettings{});
  EXPECT_EQ(defaults.language, French);
  EXPECT_FALSE(defaults.utf8Csv);
  EXPECT_EQ(defaults.csvSeparator, ',');
}

TEST(RememberedSettings, ADamagedValueCostsOnlyItsSetting) {
  RememberedSettings settings;
  // Starts from values other than the defaults: if "de" reset the language instead of being
  // ignored, French would appear here.
  settings.language = English;
  settings.utf8Csv = true;
  settings.csvSeparator = ';';
  const struct {
    const char* name;
    const char* text;
  } damaged[] = {{"options/language", "de"}, {"options/language", ""},
                 {"options/utf8", "yes"},     {"options/utf8", "1"},
                 {"options/separator", ""},   {"options/separator", "|"},
                 {"options/separator", ";;"}, {"options/unknown", "x"}};
  for (const auto& d : damaged) takeSettingText(d.name, d.text, settings);
  EXPECT_EQ(settings.language, English);
  EXPECT_TRUE(settings.utf8Csv);
  EXPECT_EQ(settings.csvSeparator, ';');
  // A good text after the bad ones is still taken, so the refusals above are not a reader that
  // accepts nothing.
  takeSettingText("options/separator", "\t", settings);
  EXPECT_EQ(settings.csvSeparator, '\t');
}

}  // namespace
