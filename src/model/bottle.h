// One line of the cellar list: a kind of wine held, its 18 column values and its dated notes.
#pragma once

#include <cstdint>

#include "foundation/pointer_list.h"
#include "foundation/text_string.h"
#include "model/packed_date.h"

// A dated note of a bottle; owns its note.
class BottleEvent {
 public:
  TextString note;
  PackedDate date;
};

// Owns its texts and, through releaseEvent, every BottleEvent in `events`
// (in the order they were added). A new bottle has empty texts, no purchase
// date, no events, quantity 0, vintage 1900 and drink years 0: what empty
// CSV cells give.
class Bottle {
 public:
  Bottle();
  Bottle(const Bottle&) = delete;
  Bottle& operator=(const Bottle&) = delete;

  // Empties the texts, the purchase date and the events; the four numbers stay.
  void reset();
  // Adds an event with the given note and the zero date at the end.
  void appendEvent(const char* note);
  BottleEvent* event(int32_t index) const {
    return static_cast<BottleEvent*>(events.get(index));
  }

  int8_t quantity = 0;
  int16_t vintage = kNoYear;
  TextString appellation;
  TextString wineType;
  TextString capacity;
  TextString region;
  TextString rating;
  TextString blend;
  TextString classification;
  int16_t drinkFrom = 0;
  int16_t drinkTo = 0;
  TextString producer;
  TextString grapeVariety;
  PackedDate purchaseDate;
  TextString purchasePlace;
  TextString price;
  TextString rack;
  TextString note;
  PointerList events;

  // Years of 1900 and below count as none.
  static constexpr int16_t kNoYear = 1900;
};

// Release callbacks; both accept null.
void releaseBottle(void* item);
void releaseEvent(void* item);
