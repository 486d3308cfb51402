// Construction, reset and release of bottles and their events.
#include "bottle.h"

// The list gets releaseEvent because appendEvent creates its events with new; reset empties texts,
// date and events, while the numbers come from their initialisers.
Bottle::Bottle() : events(releaseEvent, nullptr) { reset(); }

void Bottle::reset() {
  for (TextString* text : {&appellation, &wineType, &capacity, &region, &rating, &blend,
                           &classification, &producer, &grapeVariety, &purchasePlace, &price,
                           &rack, &note}) {
    text->clear();
  }
  purchaseDate.clear();
  events.clear();
}

void Bottle::appendEvent(const char* text) {
  auto* added = new BottleEvent;
  added->note.assign(text);
  events.add(added);
}

// The pointer arrives untyped, so the cast restores the type whose destructor must run.
void releaseBottle(void* item) { delete static_cast<Bottle*>(item); }

void releaseEvent(void* item) { delete static_cast<BottleEvent*>(item); }
