// Tests of the cellar: a new bottle's values, texts cut at their first NUL, kept in the source or copied, events kept per bottle.
#include "model/cellar.h"

#include <gtest/gtest.h>

#if defined(__unix__)
#include <sys/mman.h>
#endif

#include <cstddef>
#include <cstring>
#include <cstdint>
#include <memory>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Exercises the cellar's storage of bottles, texts and events. Texts go in through storeText,
// which returns a span, and come back through text; bytes lying in the source set by setSource
// stay there, others are copied. Events go into one list shared by the bottles, and addEvent gives
// each to the bottle added last, so a bottle must be added before its events. Two helpers support
// the checks: one collects a bottle's notes, the other compares addresses to tell a text in place
// from a copy.
std::vector<std::string> notesOf(const Cellar& cellar, const Bottle& bottle) {
  std::vector<std::string> notes;
  for (const Event& event : cellar.eventsOf(bottle)) notes.emplace_back(cellar.text(event.note));
  return notes;
}

// Compares addresses, not characters: equal text in another buffer gives false. An empty inner
// view at the very end of outer counts as inside.
bool liesIn(std::string_view inner, std::string_view outer) {
  return inner.data() >= outer.data() && inner.data() + inner.size() <= outer.data() + outer.size();
}

TEST(Cellar, NewBottleHoldsWhatEmptyCellsGive) {
  Cellar cellar;
  cellar.addBottle();
  const Bottle& b = cellar.bottles().back();
  for (TextField field : kTextFields) EXPECT_EQ(cellar.text(b, field), "") << static_cast<int>(field);
  EXPECT_TRUE(b.purchaseDate.isZero());
  EXPECT_EQ(b.eventCount, 0u);
  EXPECT_TRUE(cellar.eventsOf(b).empty());
  EXPECT_EQ(b.quantity, 0);
  EXPECT_EQ(b.vintage, 1900);
  EXPECT_EQ(b.drinkFrom, 0);
  EXPECT_EQ(b.drinkTo, 0);

  const Event event;
  EXPECT_TRUE(event.date.isZero());
  EXPECT_EQ(cellar.text(event.note), "");
}

TEST(Cellar, TextsEndAtTheirFirstNul) {
  // Strings with a NUL inside are built with an explicit length, because construction from a plain
  // literal would stop at the NUL and the case would test nothing.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"Margaux", "Margaux"},
      {std::string("Mar\0gaux", 8), "Mar"},
      {std::string("\0tail", 5), ""},
      {std::string("end\0", 4), "end"},
      {"C\xF4te R\xF4tie \x80\xFF", "C\xF4te R\xF4tie \x80\xFF"},
  };
  Cellar cellar;
  std::vector<TextSpan> spans;
  for (const auto& [bytes, kept] : cases) {
    EXPECT_EQ(upToNul(bytes), kept);
    spans.push_back(cellar.storeText(bytes));
  }
  // Each text stays what it was while later ones are stored.
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cellar.text(spans[i]), cases[i].second) << i;
    // The span's size is the length after the cut: "Mar\0gaux" has 8 bytes, but its span has 3.
    EXPECT_EQ(spans[i].size, cases[i].second.size()) << i;
  }
}

TEST(Cellar, TextsOfTheSourceStayInPlaceOthersAreCopied) {
  const SharedBytes source = SharedBytes::copyOf(std::string("Margaux\0Pauillac", 16) + "Pomerol");
  const std::string_view view = source.view();
  std::string outside = "Graves";
  Cellar cellar(source);

  const TextSpan first = cellar.storeText(view.substr(0, 16));  // cut at the NUL
  const TextSpan middle = cellar.storeText(view.substr(8, 8));
  const TextSpan last = cellar.storeText(view.substr(16));      // up to the source's end
  const TextSpan copied = cellar.storeText(outside);
  // One byte past the source's end: not all of it lies in the source.
  const std::string longer = std::string(view) + "!";
  const TextSpan straddling = cellar.storeText(std::string_view(longer).substr(16));

  EXPECT_EQ(cellar.text(first), "Margaux");
  EXPECT_EQ(cellar.text(middle), "Pauillac");
  EXPECT_EQ(cellar.text(last), "Pomerol");
  EXPECT_EQ(cellar.text(copied), "Graves");
  EXPECT_EQ(cellar.text(straddling), "Pomerol!");
  for (TextSpan span : {first, middle, last}) {
    EXPECT_TRUE(liesIn(cellar.text(span), view)) << cellar.text(span);
  }
  EXPECT_EQ(cellar.text(first).data(), view.data());
  EXPECT_EQ(cellar.text(middle).data(), view.data() + 8);
  EXPECT_FALSE(liesIn(cellar.text(straddling), view));

  // The copy does not follow its original.
  outside = "Sauternes";
  EXPECT_EQ(cellar.text(copied), "Graves");
  EXPECT_FALSE(liesIn(cellar.text(copied), outside));

  // Without a source every text is copied.
  Cellar noSource;
  const TextSpan span = noSource.storeText(view.substr(8, 8));
  EXPECT_EQ(noSource.text(span), "Pauillac");
  EXPECT_FALSE(liesIn(noSource.text(span), view));
}

TEST(Cellar, EventsStayInOrderWithTheirBottle) {
  Cellar cellar;
  cellar.addBottle();
  cellar.addEvent(PackedDate(), cellar.storeText(""));
  cellar.addEvent(PackedDate(), cellar.storeText(""));
  cellar.addBottle();  // no events
  cellar.addBottle();
  for (int i = 2; i < 25; ++i) {
    cellar.addEvent(PackedDate(static_cast<uint16_t>(0x8000 + i)),
                    cellar.storeText("event " + std::to_string(i)));
  }
  cellar.addBottle();
  cellar.addEvent(PackedDate(7), cellar.storeText("last"));

  const Bottle& first = cellar.bottles()[0];
  ASSERT_EQ(cellar.eventsOf(first).size(), 2u);
  for (const Event& event : cellar.eventsOf(first)) {
    EXPECT_EQ(cellar.text(event.note), "");
    EXPECT_TRUE(event.date.isZero());
  }
  EXPECT_TRUE(cellar.eventsOf(cellar.bottles()[1]).empty());

  const Bottle& third = cellar.bottles()[2];
  std::vector<std::string> expected;
  for (int i = 2; i < 25; ++i) expected.push_back("event " + std::to_string(i));
  EXPECT_EQ(notesOf(cellar, third), expected);
  const auto events = cellar.eventsOf(third);
  for (size_t j = 0; j < events.size(); ++j) EXPECT_EQ(events[j].date.bits(), 0x8002 + j);

  // Each bottle's range is its own part of the one list, in the order added.
  const Bottle& fourth = cellar.bottles()[3];
  EXPECT_EQ(notesOf(cellar, fourth), std::vector<std::string>{"last"});
  EXPECT_EQ(cellar.eventsOf(fourth)[0].date.bits(), 7);
  EXPECT_EQ(cellar.events().size(), 26u);
  EXPECT_EQ(cellar.eventsOf(first).data(), cellar.events().data());
  EXPECT_EQ(cellar.eventsOf(third).data(), cellar.events().data() + 2);
  EXPECT_EQ(cellar.eventsOf(fourth).data(), cellar.events().data() + 25);
}

TEST(Cellar, KeepsItsSourceAliveInEveryCopy) {
  Cellar kept;
  TextSpan inSource;
  TextSpan copied;
  {
    const SharedBytes bytes = SharedBytes::adopt(std::string(200, 'x') + "Pauillac");
    Cellar cellar(bytes);
    inSource = cellar.storeText(bytes.view().substr(200));
    ASSERT_EQ(cellar.text(inSource).data(), bytes.view().data() + 200);
    copied = cellar.storeText("Graves");
    kept = cellar;
  }
  // The caller's handle and the first cellar are gone; the copy still reads both.
  EXPECT_EQ(kept.text(inSource), "Pauillac");
  EXPECT_EQ(kept.text(copied), "Graves");
}

// Spans are 32-bit offsets: a text far into a source of more than 4 GB (a
// huge CSV file of empty lines, say) must still read as itself, and so must
// the texts copied beside it.
TEST(Cellar, TextsFarIntoAHugeSourceReadAsThemselves) {
#if defined(__unix__) && UINTPTR_MAX > 0xFFFFFFFFu
  constexpr size_t kSize = size_t{5} << 30;
  void* pages = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (pages == MAP_FAILED) GTEST_SKIP() << "no room for 5 GB of address space";
  const std::shared_ptr<char> owner(static_cast<char*>(pages), [](char* p) { munmap(p, kSize); });
  const std::string_view view(owner.get(), kSize);
  const size_t offsets[] = {0, (size_t{1} << 31) - 8, size_t{1} << 31, size_t{9} << 29, kSize - 8};
  for (const size_t at : offsets) std::memcpy(owner.get() + at, "Pauillac", 8);

  Cellar cellar(SharedBytes::heldBy(owner, view));
  std::vector<TextSpan> spans;
  for (const size_t at : offsets) {
    spans.push_back(cellar.storeText(view.substr(at, 8)));
    spans.push_back(cellar.storeText("Graves " + std::to_string(at)));
  }
  for (size_t i = 0; i < std::size(offsets); ++i) {
    EXPECT_EQ(cellar.text(spans[2 * i]), "Pauillac") << offsets[i];
    EXPECT_EQ(cellar.text(spans[2 * i + 1]), "Graves " + std::to_string(offsets[i]));
  }
  // Those in the first 2 GB stay in place.
  EXPECT_EQ(cellar.text(spans[0]).data(), owner.get());
  EXPECT_EQ(cellar.text(spans[2]).data(), owner.get() + offsets[1]);
#else
  GTEST_SKIP() << "needs a 64-bit POSIX system";
#endif
}

TEST(Cellar, ClearForgetsEverything) {
  const SharedBytes shared = SharedBytes::copyOf("in the source");
  const std::string_view source = shared.view();
  Cellar cellar(shared);
  cellar.addBottle();
  cellar.bottles().back().texts[0] = cellar.storeText("old");
  cellar.addEvent(PackedDate(1), cellar.storeText("old event"));
  cellar.clear();
  EXPECT_TRUE(cellar.bottles().empty());
  EXPECT_TRUE(cellar.events().empty());

  cellar.addBottle();
  cellar.addEvent(PackedDate(), cellar.storeText("again"));
  EXPECT_EQ(notesOf(cellar, cellar.bottles().back()), std::vector<std::string>{"again"});
  // The source is forgotten too: its bytes are copied from now on.
  const TextSpan span = cellar.storeText(source.substr(7));
  EXPECT_EQ(cellar.text(span), "source");
  EXPECT_FALSE(liesIn(cellar.text(span), source));
}

}  // namespace
