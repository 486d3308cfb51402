// The word lists and the dice behind the made-up cellars.
#include "cellar_generator.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

// splitmix64: the same numbers on every platform, unlike the standard
// distributions.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  // Each call adds the same odd constant to the state, modulo 2^64, so the state runs through all
  // 64-bit values before one repeats. The shifts and multiplications work on the copy in z, and
  // the state itself keeps only the running sum.
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // A number from low to high, both included.
  int32_t between(int32_t low, int32_t high) {
    // The remainder has high - low + 1 possible values: for 1 to 28 it is 0 to 27, then low shifts
    // it to 1 to 28. low must not exceed high, since high = low - 1 would divide by zero. Equal
    // bounds return that number but still use up a draw.
    return low + static_cast<int32_t>(next() % static_cast<uint64_t>(high - low + 1));
  }
  // Takes one draw: with 12, the numbers 1 to 12 out of 100 give true. 0 is never true and 100
  // always is.
  bool chance(int32_t percent) { return between(1, 100) <= percent; }
  template <size_t N>
  const char* pick(const char* const (&items)[N]) {
    // N is deduced from the array, so a list can grow with no count to update. Adding, removing or
    // moving an entry changes the cellar a given seed makes.
    return items[next() % N];
  }

 private:
  uint64_t state_;
};

// Windows-1252 bytes: \xE9 e acute, \xE8 e grave, \xE2 a circumflex,
// \xF4 o circumflex, \xE7 c cedilla, \xFC u diaeresis, \xEE i circumflex.
constexpr const char* kPlaces[] = {
    "Pauillac", "Saint-\xC9milion", "Margaux", "Pessac-L\xE9ognan", "Ch\xE2teauneuf-du-Pape",
    "C\xF4te-R\xF4tie", "Hermitage", "Meursault", "Puligny-Montrachet", "Gevrey-Chambertin",
    "Vosne-Roman\351e", "Chablis", "Sancerre", "Vouvray", "Gigondas", "Cahors", "Madiran",
    "Bandol", "Riesling Grand Cru Schlossberg", "Cr\xE9mant d'Alsace", "Champagne",
    "Banyuls", "Jur\xE7on", "Savenni\xE8res"};
constexpr const char* kRegions[] = {"Bordeaux", "Bourgogne", "Rh\xF4ne", "Loire", "Alsace",
                                    "Languedoc", "Provence", "Sud-Ouest", "Champagne", "Jura"};
constexpr const char* kTypes[] = {"Rouge", "Blanc", "Ros\xE9", "Blanc moelleux", "Effervescent"};
// A repeated entry is a weight: 75cl fills three of the six slots, so about half the bottles get
// it.
constexpr const char* kCapacities[] = {"75cl", "75cl", "75cl", "150cl", "37,5cl", "50cl"};
// The e grave is written in octal because a hex escape takes in all the hex digits after it: \xE8
// followed by "dre" would read the d as part of the number. An octal escape ends after three
// digits.
constexpr const char* kGrapes[] = {"Cabernet Sauvignon", "Merlot", "Pinot Noir", "Syrah",
                                   "Grenache", "Chardonnay", "Chenin", "Sauvignon",
                                   "Gew\xFCrztraminer", "Mourv\350dre", "Malbec", "Tannat"};
constexpr const char* kProducerFirst[] = {"Ch\xE2teau", "Domaine", "Clos", "Maison", "Mas",
                                          "Cave coop\xE9rative"};
constexpr const char* kProducerLast[] = {"Lafleur", "des Ormes", "Saint-Jean", "du Tertre",
                                         "Beaus\xE9jour", "de la Ma\xEEtresse", "Roche Noire",
                                         "Bel-Air", "Fonbadet", "les Cailloux", "du Pr\xE9 Vert"};
constexpr const char* kClasses[] = {"", "", "Grand Cru Class\xE9", "1er Cru", "Cru Bourgeois",
                                    "AOC", "Village"};
constexpr const char* kRatings[] = {"", "*", "**", "***", "16/20", "17,5/20", "92"};
constexpr const char* kShops[] = {"Caviste du coin", "Salon des vins", "Propri\xE9t\xE9",
                                  "Foire aux vins", "Cadeau", "Vente aux ench\xE8res"};
constexpr const char* kWords[] = {
    "fruit", "rouge", "noir", "cassis", "cerise", "bois\xE9", "tanins", "souples", "fermes",
    "belle", "longueur", "min\xE9ral", "\xE9pic\xE9", "r\xE9glisse", "tabac", "cuir", "fleurs",
    "blanches", "agrumes", "beurr\xE9", "grill\xE9", "encore", "jeune", "\xE0", "attendre",
    "apog\351e", "carafer", "deux", "heures", "avant", "servir", "avec", "gibier", "fromage",
    "parfait", "d\xE9\xE7u", "superbe", "bouchon", "un peu", "fatigu\xE9", "magnifique"};

// Words until the text is about `length` bytes long, now and then a comma or
// a word between double quotes, as tasters cite a label or a friend.
std::string sentence(Random& random, int32_t length) {
  std::string text;
  // The length is tested before each word, so the last word may pass it: for 4, "noir" is enough
  // and the result is "Noir.", five bytes with the full stop.
  while (static_cast<int32_t>(text.size()) < length) {
    if (!text.empty()) text += random.chance(12) ? ", " : " ";
    if (random.chance(4)) {
      text += '"';
      text += random.pick(kWords);
      text += '"';
    } else {
      text += random.pick(kWords);
    }
  }
  // The cast keeps bytes above 127 from reaching toupper as negative numbers, which is undefined.
  // A text that opens with a double quote keeps its first word in lower case.
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text + ".";
}

// A note of about `length` bytes; one in eight is typed over two to four lines,
// as a tasting note often is ("Nez : ...", "Bouche : ...").
std::string note(Random& random, int32_t length) {
  if (!random.chance(12)) return sentence(random, length);
  const int32_t lines = random.between(2, 4);
  std::string text;
  for (int32_t i = 0; i < lines; ++i) {
    if (i > 0) text += '\n';
    // The length is shared among the lines, with a floor of 8 bytes each: 300 over three lines
    // asks for 100 apiece, while 10 over four would give 2 and is raised to 8.
    text += sentence(random, std::max(length / lines, 8));
  }
  return text;
}

// A date within the handheld's years, day and month in range.
PackedDate someDate(Random& random, int32_t firstYear, int32_t lastYear) {
  PackedDate date;
  // Day and month are drawn in separate statements because the operands of | may be evaluated in
  // either order, which would let two compilers make different dates from one seed. Stopping at 28
  // makes the day valid in every month.
  const auto day = static_cast<uint32_t>(random.between(1, 28));
  const auto month = static_cast<uint32_t>(random.between(1, 12));
  // The day takes the low five bits and the month the bits above: 15 June is 15 | 6 << 5 = 207.
  date.setBits(static_cast<uint16_t>(day | month << 5));
  date.setYear(static_cast<int16_t>(random.between(firstYear, lastYear)));
  return date;
}

// The bottle keeps only what storeText returns, so pass the cellar the bottle was added to.
void setText(Cellar& cellar, Bottle& bottle, TextField field, std::string_view text) {
  bottle.texts[static_cast<size_t>(field)] = cellar.storeText(text);
}

// Every draw comes from the one generator, so adding, dropping or moving a draw changes the rest
// of this bottle and all those after it. addEvent is given no bottle, so a bottle's events are
// added before the next call to addBottle.
void addBottle(Random& random, Cellar& cellar, int32_t datedNotes) {
  Bottle& bottle = cellar.addBottle();
  bottle.quantity = static_cast<int8_t>(random.between(0, 24));
  const int32_t vintage = random.between(1955, 2023);
  bottle.vintage = static_cast<int16_t>(vintage);
  // Names of 10 to 40 bytes, as in a real list.
  std::string appellation = random.pick(kPlaces);
  // "Cahors", 6 bytes, becomes "Cahors Villages", 15 bytes. The draw is made for short names only.
  if (appellation.size() < 10) appellation += random.chance(50) ? " Villages" : " Premier Cru";
  setText(cellar, bottle, TextField::Appellation, appellation);
  setText(cellar, bottle, TextField::WineType, random.pick(kTypes));
  setText(cellar, bottle, TextField::Capacity, random.pick(kCapacities));
  setText(cellar, bottle, TextField::Region, random.pick(kRegions));
  setText(cellar, bottle, TextField::Rating, random.pick(kRatings));
  if (random.chance(40)) setText(cellar, bottle, TextField::Blend, random.pick(kGrapes));
  setText(cellar, bottle, TextField::Classification, random.pick(kClasses));
  if (random.chance(80)) {
    // The end is counted from the start, so it always falls at least three years later: a 2000
    // vintage may run from 2002 to 2005 at the earliest, or from 2008 to 2028 at the latest.
    bottle.drinkFrom = static_cast<int16_t>(vintage + random.between(2, 8));
    bottle.drinkTo = static_cast<int16_t>(bottle.drinkFrom + random.between(3, 20));
  }
  std::string producer = std::string(random.pick(kProducerFirst)) + " " + random.pick(kProducerLast);
  if (producer.size() < 10) producer += " & Fils";
  setText(cellar, bottle, TextField::Producer, producer);
  setText(cellar, bottle, TextField::GrapeVariety, random.pick(kGrapes));
  if (random.chance(70)) bottle.purchaseDate = someDate(random, std::min(vintage + 1, 2024), 2024);
  setText(cellar, bottle, TextField::PurchasePlace, random.pick(kShops));
  const int32_t euros = random.between(5, 180);
  // Integer division drops the last digit: 47 becomes 40, and 7 becomes 0, which needs the extra
  // zero below to give "12,00".
  const int32_t cents = random.between(0, 99) / 10 * 10;
  setText(cellar, bottle, TextField::Price,
          std::to_string(euros) + (cents < 10 ? ",0" : ",") + std::to_string(cents));
  const int32_t rackRow = random.between(0, 7);
  const int32_t rackColumn = random.between(1, 12);
  // The sum is an int, and the cast turns it back into a letter that can be joined to the string:
  // row 2 and column 7 give "C7".
  setText(cellar, bottle, TextField::Rack,
          static_cast<char>('A' + rackRow) + std::to_string(rackColumn));
  if (random.chance(75)) setText(cellar, bottle, TextField::Note, note(random, random.between(10, 300)));
  if (datedNotes != kLifelikeNotes) {
    for (int32_t i = 0; i < datedNotes; ++i) {
      // sentence, unlike note, never breaks the line, so these stay short and on one line. The
      // text is drawn before its date, in a statement of its own, which fixes the order of the
      // draws.
      const TextSpan text = cellar.storeText(sentence(random, random.between(4, 16)));
      cellar.addEvent(someDate(random, std::min(vintage + 2, 2024), 2025), text);
    }
    return;
  }
  // Most bottles carry one to five dated tasting notes.
  if (random.chance(85)) {
    const int32_t events = random.between(1, 5);
    for (int32_t i = 0; i < events; ++i) {
      const TextSpan text = cellar.storeText(note(random, random.between(8, 120)));
      // Each date is drawn on its own, so a bottle's events may be out of date order. The cap
      // matters for a 2023 vintage, whose notes then fall in 2024 or 2025.
      cellar.addEvent(someDate(random, std::min(vintage + 2, 2024), 2025), text);
    }
  }
}

}  // namespace

void makeCellar(Cellar& cellar, int32_t count, uint64_t seed, int32_t datedNotes) {
  Random random(seed);
  // Counts the bottles already there, since new ones are added to them. count must not be
  // negative: the cast would turn it into a huge size.
  cellar.reserve(cellar.bottles().size() + static_cast<size_t>(count), 0);
  // With the same seed and datedNotes, a smaller count gives the first bottles of a larger one.
  for (int32_t i = 0; i < count; ++i) addBottle(random, cellar, datedNotes);
}
