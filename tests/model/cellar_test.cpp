// Tests of Bottle and BottleEvent: construction, events, reset and release.
#include "model/bottle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<const TextString*> texts(const Bottle& b) {
  return {&b.appellation, &b.wineType, &b.capacity, &b.region,        &b.rating,
          &b.blend,       &b.classification, &b.producer, &b.grapeVariety, &b.purchasePlace,
          &b.price,       &b.rack,    &b.note};
}

void fill(Bottle& b) {
  int i = 0;
  for (const TextString* text : texts(b)) {
    const_cast<TextString*>(text)->assign(("text " + std::to_string(i++)).c_str());
  }
  b.quantity = -3;
  b.vintage = 1998;
  b.drinkFrom = 2005;
  b.drinkTo = 2020;
  b.purchaseDate.setBits(0x1234);
  for (const char* note : {"first", "second", "third"}) b.appendEvent(note);
}

TEST(Bottle, NewBottleHoldsWhatEmptyCellsGive) {
  const Bottle b;
  for (const TextString* text : texts(b)) EXPECT_STREQ(text->chars(), "");
  EXPECT_TRUE(b.purchaseDate.isZero());
  EXPECT_EQ(b.events.count(), 0);
  EXPECT_EQ(b.events.get(0), nullptr);
  EXPECT_EQ(b.events.allocated(), 20);
  EXPECT_EQ(b.quantity, 0);
  EXPECT_EQ(b.vintage, 1900);
  EXPECT_EQ(b.drinkFrom, 0);
  EXPECT_EQ(b.drinkTo, 0);

  const BottleEvent event;
  EXPECT_STREQ(event.note.chars(), "");
  EXPECT_TRUE(event.date.isZero());
}

TEST(Bottle, AppendEventAddsAtTheEndWithTheZeroDate) {
  Bottle b;
  b.appendEvent("");
  b.appendEvent("");
  ASSERT_EQ(b.events.count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    ASSERT_NE(b.event(i), nullptr);
    EXPECT_STREQ(b.event(i)->note.chars(), "");
    EXPECT_TRUE(b.event(i)->date.isZero());
  }
  EXPECT_NE(b.event(0), b.event(1));

  for (int i = 2; i < 25; ++i) b.appendEvent(("event " + std::to_string(i)).c_str());
  ASSERT_EQ(b.events.count(), 25);
  for (int32_t i = 2; i < 25; ++i) {
    EXPECT_EQ(b.event(i)->note.str(), "event " + std::to_string(i));
  }
  EXPECT_EQ(b.event(24)->note.str(), "event 24");
  EXPECT_EQ(b.event(25), nullptr);
}

// Each former event being released exactly once is checked by the sanitizer
// build (leaks and double frees).
TEST(Bottle, ResetEmptiesTextsDateAndEventsButKeepsNumbers) {
  Bottle b;
  fill(b);
  b.reset();
  for (const TextString* text : texts(b)) EXPECT_STREQ(text->chars(), "");
  EXPECT_TRUE(b.purchaseDate.isZero());
  EXPECT_EQ(b.events.count(), 0);
  EXPECT_EQ(b.event(0), nullptr);
  EXPECT_EQ(b.quantity, -3);
  EXPECT_EQ(b.vintage, 1998);
  EXPECT_EQ(b.drinkFrom, 2005);
  EXPECT_EQ(b.drinkTo, 2020);

  b.appendEvent("again");
  EXPECT_EQ(b.events.count(), 1);
  EXPECT_EQ(b.event(0)->note.str(), "again");
}

TEST(Bottle, ReleaseDestroysBottlesWithTheirEvents) {
  releaseBottle(nullptr);
  releaseEvent(nullptr);

  auto* single = new Bottle;
  fill(*single);
  releaseBottle(single);

  PointerList bottles(releaseBottle, nullptr);
  for (int i = 0; i < 3; ++i) {
    auto* b = new Bottle;
    fill(*b);
    bottles.add(b);
  }
  bottles.add(nullptr);
  bottles.clear();
  EXPECT_EQ(bottles.count(), 0);
}

}  // namespace
